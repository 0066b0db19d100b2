/*
 * Expands a printf-style format into a wide string. FormatWide copies plain text and parses each
 * conversion in the order flags, width, precision, size prefix and letter, then builds the
 * converted text and has Pad bring it to the width. The size prefix decides which type is taken
 * from the argument list, so a wrong choice there would misread the following arguments too.
 */
#include "crash_reporter/wide_format.h"

#include <cwchar>

#include "platform/text_encoding.h"

namespace crash_reporter {
namespace {

// Widths and precisions beyond the output limit cannot show; capping them
// keeps a hostile format from asking for a huge allocation.
size_t ReadCount(const wchar_t*& p) {
  // Moves the caller's pointer past the digits; none gives 0. Capping after each digit also
  // prevents overflow: 12345 reaches 1234, becomes 1023, then 10235 becomes 1023 again.
  size_t count = 0;
  while (*p >= L'0' && *p <= L'9') {
    count = count * 10 + static_cast<size_t>(*p++ - L'0');
    if (count > kMaxFormattedLength) count = kMaxFormattedLength;
  }
  return count;
}

// Never shortens the text. With zero fill and width 6, "-42" becomes "-00042"; left alignment pads
// with spaces whatever the fill.
std::wstring Pad(std::wstring body, size_t width, bool left, wchar_t fill) {
  if (body.size() >= width) return body;
  std::wstring padding(width - body.size(), fill);
  if (left) return body + std::wstring(width - body.size(), L' ');
  // Zero padding goes after a sign or a hexadecimal prefix.
  if (fill == L'0') {
    size_t prefix = 0;
    if (!body.empty() && body[0] == L'-') prefix = 1;
    else if (body.size() >= 2 && body[0] == L'0' && (body[1] == L'x' || body[1] == L'X')) prefix = 2;
    return body.substr(0, prefix) + padding + body.substr(prefix);
  }
  return padding + body;
}

std::wstring Unsigned(unsigned long long value, unsigned base, bool upper) {
  const wchar_t* digits = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
  std::wstring text;
  // The body runs once even for 0, which gives "0" instead of an empty text.
  do {
    text.insert(text.begin(), digits[value % base]);
    value /= base;
  } while (value);
  return text;
}

}  // namespace

std::wstring FormatWide(const wchar_t* format, va_list args) {
  std::wstring out;
  if (!format) return out;
  va_list list;
  // Arguments are taken from a copy, so the caller's list stays where it was; every path must
  // reach the va_end below.
  va_copy(list, args);
  // The length is tested before a piece is added, so the last piece may overshoot; the final
  // resize cuts it.
  for (const wchar_t* p = format; *p && out.size() < kMaxFormattedLength; ++p) {
    if (*p != L'%') {
      out += *p;
      continue;
    }
    const wchar_t* start = p++;
    bool left = false, zero = false, alternate = false;
    for (;; ++p) {
      if (*p == L'-') left = true;
      else if (*p == L'0') zero = true;
      else if (*p == L'#') alternate = true;
      else break;
    }
    size_t width = ReadCount(p);
    // Tells "%.s", with precision 0 and no text, from "%s", which shows the whole string.
    bool has_precision = false;
    size_t precision = 0;
    if (*p == L'.') {
      has_precision = true;
      ++p;
      precision = ReadCount(p);
    }
    bool narrow = false, wide = false, is_long = false, is_64 = false;
    if (*p == L'h') { narrow = true; ++p; }
    else if (*p == L'l') { is_long = true; wide = true; ++p; }
    else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') { is_64 = true; p += 3; }
    wchar_t fill = zero && !left ? L'0' : L' ';
    std::wstring piece;
    switch (*p) {
      case L'%': piece = L"%"; break;
      case L'c':
      case L'C': {
        int c = va_arg(list, int);
        // The capital letter flips the default: %c is wide unless h is given, %C narrow unless l
        // is given. Strings follow the same rule.
        bool as_narrow = (*p == L'c') ? narrow : !wide;
        piece = as_narrow ? platform::AnsiToWide(std::string(1, static_cast<char>(c))) : std::wstring(1, static_cast<wchar_t>(c));
        break;
      }
      case L's':
      case L'S': {
        bool as_narrow = (*p == L's') ? narrow : !wide;
        if (as_narrow) {
          const char* s = va_arg(list, const char*);
          piece = s ? platform::AnsiToWide(s) : L"(null)";
        } else {
          const wchar_t* s = va_arg(list, const wchar_t*);
          piece = s ? s : L"(null)";
        }
        // The cut comes after the whole string is read, so the argument needs its terminator even
        // with a precision. "%.3s" of "report" gives "rep".
        if (has_precision && piece.size() > precision) piece.resize(precision);
        break;
      }
      case L'd':
      case L'i': {
        long long value = is_64 ? va_arg(list, long long) : is_long ? va_arg(list, long) : va_arg(list, int);
        if (narrow) value = static_cast<short>(value);
        bool negative = value < 0;
        // Negating as unsigned also works for the lowest long long, whose positive value doesn't
        // fit the signed type.
        unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        piece = Unsigned(magnitude, 10, false);
        // Zeros go in before the sign, so the sign isn't counted: "%.3d" of -5 gives "-005".
        if (has_precision && piece.size() < precision) piece.insert(0, precision - piece.size(), L'0');
        if (negative) piece.insert(piece.begin(), L'-');
        break;
      }
      case L'u':
      case L'x':
      case L'X': {
        unsigned long long value = is_64 ? va_arg(list, unsigned long long)
                                   : is_long ? va_arg(list, unsigned long) : va_arg(list, unsigned int);
        if (narrow) value = static_cast<unsigned short>(value);
        unsigned base = *p == L'u' ? 10 : 16;
        piece = Unsigned(value, base, *p == L'X');
        if (has_precision && piece.size() < precision) piece.insert(0, precision - piece.size(), L'0');
        // Added after the precision zeros and not for 0: "%#.4x" of 42 gives "0x002a".
        if (alternate && base == 16 && value) piece.insert(0, *p == L'X' ? L"0X" : L"0x");
        break;
      }
      default:
        // Not a conversion this formatter knows: copy it as it stands.
        if (!*p) --p;
        // When the format ends inside a conversion, p has stepped back from the terminator so the
        // loop's increment lands on it, not past it: "50%" ends with a plain "%".
        piece.assign(start, p + 1);
        out += piece;
        continue;
    }
    out += Pad(piece, width, left, (*p == L's' || *p == L'S' || *p == L'c' || *p == L'C') ? L' ' : fill);
  }
  va_end(list);
  if (out.size() > kMaxFormattedLength) out.resize(kMaxFormattedLength);
  return out;
}

}  // namespace crash_reporter
