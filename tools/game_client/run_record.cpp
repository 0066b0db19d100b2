#include "game_client/run_record.h"

namespace game_client {
namespace {

void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// UTF-16 to UTF-8, one line: CR and LF become \r and \n; a lone surrogate
// becomes U+FFFD.
std::string FieldValue(const std::wstring& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t unit = static_cast<char16_t>(text[i]);
    if (unit == U'\r') {
      out += "\\r";
    } else if (unit == U'\n') {
      out += "\\n";
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
               static_cast<char16_t>(text[i + 1]) >= 0xDC00 && static_cast<char16_t>(text[i + 1]) <= 0xDFFF) {
      char32_t low = static_cast<char16_t>(text[++i]);
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

void AppendField(std::string& out, const std::string& name, const std::string& value) {
  out += name;
  out += '=';
  out += value;
  out += '\n';
}

}  // namespace

std::string FormatRunRecord(const RunRecord& record) {
  std::string out;
  AppendField(out, "application_name", FieldValue(record.application_name));
  AppendField(out, "command_line", FieldValue(record.command_line));
  AppendField(out, "working_folder", FieldValue(record.working_folder));
  AppendField(out, "process_id", std::to_string(record.process_id));
  AppendField(out, "argument_count", std::to_string(record.arguments.size()));
  for (size_t i = 0; i < record.arguments.size(); ++i)
    AppendField(out, "argument_" + std::to_string(i), FieldValue(record.arguments[i]));
  return out;
}

}  // namespace game_client
