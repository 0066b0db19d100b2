/*
 * Checks crash_reporter::FormatWide against literal expected text, one table of cases per topic:
 * conversions, layout and unknown input. Format turns a call with variable arguments into the
 * va_list that FormatWide takes, and the tests go through it. Each table is built in full before
 * its loop compares anything, so a call that crashes stops the test before a row is reported. The
 * last tests cover the 1023-character limit and a null format without a table.
 */
#include "crash_reporter/wide_format.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "platform/text_encoding.h"

namespace {

// The compiler's promotions apply to the variable arguments: 'n' arrives as an int, as does the
// 65535 that "%hd" must cut to 16 bits to give -1. The format is a plain pointer because va_start
// needs a last named parameter that is neither a reference nor a promoted type.
std::wstring Format(const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring text = crash_reporter::FormatWide(format, args);
  va_end(args);
  return text;
}

// Rows are filled by position, so the expected text comes before the actual one; swapped, they
// would still compile but mislabel a failure.
struct Case {
  const char* what;
  std::wstring expected;
  std::wstring actual;
};

TEST(WideFormat, ConversionsFollowTheWindowsConventions) {
  const Case cases[] = {
      {"%s is wide text", L"[page]", Format(L"[%s]", L"page")},
      {"%ls is wide text", L"page", Format(L"%ls", L"page")},
      {"%hs is narrow text", L"narrow", Format(L"%hs", "narrow")},
      {"%S is narrow text", L"narrow", Format(L"%S", "narrow")},
      // In the ANSI code page: UTF-8 natively, Windows-1252 under Wine.
      {"narrow text is converted", L"Gr\u00fc\u00dfe", Format(L"%hs", platform::WideToAnsi(L"Gr\u00fc\u00dfe").c_str())},
      {"null text", L"(null)", Format(L"%s", static_cast<const wchar_t*>(nullptr))},
      {"%c is a wide character", L"W", Format(L"%c", L'W')},
      {"%hc is a narrow character", L"n", Format(L"%hc", 'n')},
      {"%d", L"-42", Format(L"%d", -42)},
      {"%i", L"17", Format(L"%i", 17)},
      {"%u", L"4294967295", Format(L"%u", 4294967295u)},
      {"%x", L"ff", Format(L"%x", 255u)},
      {"%X", L"FF", Format(L"%X", 255u)},
      {"%#x", L"0xff", Format(L"%#x", 255u)},
      {"%#x of zero has no prefix", L"0", Format(L"%#x", 0u)},
      {"%ld", L"-7", Format(L"%ld", -7L)},
      {"%lu", L"7", Format(L"%lu", 7UL)},
      {"%hd is a short", L"-1", Format(L"%hd", 65535)},
      {"%hu is an unsigned short", L"1", Format(L"%hu", 65537)},
      {"%%", L"100%", Format(L"%d%%", 100)},
      {"literal text only", L"plain text", Format(L"plain text")},
  };
  // EXPECT rather than ASSERT, so one failing row doesn't hide the later ones; the streamed name
  // tells which row it was.
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Width counts the whole field, sign and prefix included: -42 in "%05d" gives "-0042", five
// characters. Precision counts digits alone: -7 in "%.3d" gives "-007", four characters.
TEST(WideFormat, WidthPrecisionAndFlags) {
  const Case cases[] = {
      {"width pads on the left", L"[   42]", Format(L"[%5d]", 42)},
      {"'-' pads on the right", L"[42   ]", Format(L"[%-5d]", 42)},
      {"'0' pads with zeros", L"00042", Format(L"%05d", 42)},
      {"zeros go after the sign", L"-0042", Format(L"%05d", -42)},
      {"zeros go after the 0x", L"0x001f", Format(L"%#06x", 0x1Fu)},
      {"'-' beats '0'", L"[42   ]", Format(L"[%-05d]", 42)},
      {"precision of a number", L"007", Format(L"%.3d", 7)},
      {"precision of a negative number", L"-007", Format(L"%.3d", -7)},
      {"precision cuts text", L"ab", Format(L"%.2s", L"abcdef")},
      {"text is padded with blanks", L"[  ab]", Format(L"[%04s]", L"ab")},
      {"text left-aligned", L"[ab  ]", Format(L"[%-4s]", L"ab")},
      {"width smaller than the value", L"12345", Format(L"%2d", 12345)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// In "%q %d" the 5 must reach %d; had %q taken it, %d would read an argument that was never
// passed.
TEST(WideFormat, UnknownConversionsAreCopiedAndTakeNoArgument) {
  const Case cases[] = {
      {"unknown letter", L"%q 5", Format(L"%q %d", 5)},
      {"unknown with flags and width", L"%-5q 5", Format(L"%-5q %d", 5)},
      {"'+' is not a flag here", L"%+d", Format(L"%+d", 5)},
      {"'*' is not a width here", L"%*d", Format(L"%*d", 5)},
      {"a lone % at the end", L"50%", Format(L"50%")},
      {"a cut-off conversion at the end", L"x %-", Format(L"x %-")},
      {"a cut-off size prefix at the end", L"x %h", Format(L"x %h")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(WideFormat, OutputStopsAt1023Characters) {
  std::wstring long_text(2000, L'a');
  EXPECT_EQ(Format(L"%s", long_text.c_str()), std::wstring(1023, L'a'));
  // Uncut this would be 5 + 2000 + 5 characters, so the limit holds for the whole output, not for
  // each conversion.
  EXPECT_EQ(Format(L"head %s tail", long_text.c_str()).size(), 1023u);

  std::wstring exact(1023, L'b');
  EXPECT_EQ(Format(L"%s", exact.c_str()), exact);

  // A width or precision far beyond the limit neither allocates it nor
  // overflows while it is read.
  std::wstring wide_pad = Format(L"%99999999999999999999999d", 1);
  EXPECT_EQ(wide_pad.size(), 1023u);
  // The digit must survive at the end, after 1022 characters of padding: cutting an overlong field
  // from the right would lose it.
  EXPECT_EQ(wide_pad.back(), L'1');
  EXPECT_EQ(Format(L"%.99999999999999999999999d", 1).size(), 1023u);
}

TEST(WideFormat, NullFormatGivesEmptyText) {
  EXPECT_EQ(Format(nullptr), L"");
}

}  // namespace
