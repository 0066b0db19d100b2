#include "game_client/run_record.h"

#include "platform/text_encoding.h"

namespace game_client {
namespace {

// One line of UTF-8: CR and LF become \r and \n; a lone surrogate becomes
// U+FFFD, as the system's conversion makes it.
std::string FieldValue(const std::wstring& text) {
  std::wstring escaped;
  escaped.reserve(text.size());
  for (wchar_t c : text) {
    if (c == L'\r') {
      escaped += L"\\r";
    } else if (c == L'\n') {
      escaped += L"\\n";
    } else {
      escaped += c;
    }
  }
  return platform::WideToUtf8(escaped);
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
