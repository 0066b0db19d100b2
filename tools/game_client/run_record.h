// What the stand-in game client writes about how it was started, so that the
// tests can check the launcher's process creation to the character.
//
// zuclient-run.txt (in the client's own folder, or the file named by the
// environment variable ZUCLIENT_RECORD_FILE): UTF-8 without a byte-order mark,
// LF line ends, one field per line as name=value (the name ends at the first
// '='), in this order:
//   application_name=<GetModuleFileNameW of the client>
//   command_line=<GetCommandLineW, exactly, leading spaces included>
//   working_folder=<GetCurrentDirectoryW>
//   process_id=<decimal>
//   argument_count=<what CommandLineToArgvW counted>
//   argument_0=<first argument>      ... up to argument_<count-1>
// A carriage return or line feed inside a value is written as \r or \n.
// The file is written whole and then moved into place, so a reader never sees
// half of it.
#pragma once

#include <string>
#include <vector>

namespace game_client {

struct RunRecord {
  std::wstring application_name;
  std::wstring command_line;
  std::wstring working_folder;
  unsigned long process_id = 0;
  std::vector<std::wstring> arguments;
};

// The record's text, in UTF-8.
std::string FormatRunRecord(const RunRecord& record);

}  // namespace game_client
