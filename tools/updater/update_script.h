// The demo updater's script: which steps it walks through, how long each
// takes, and which failure it plays. ZuUpdate.exe reads ZuUpdate.script from
// its own folder (or the file named by its first argument); without one it
// plays a built-in demo of about ten seconds (demo_script.cpp).
//
// Format: UTF-8 text, one command per line, run from top to bottom. Blank
// lines and lines starting with '#' are ignored; leading and trailing white
// space of a line is dropped. A line is a command word, then its arguments
// separated by white space. Arguments:
//   N      a whole number (32-bit; durations and time-outs in milliseconds, >= 0)
//   WORD   one word, taken as written (keys, file paths; '\' is an ordinary
//          character here)
//   TEXT   the rest of the line, possibly empty, with the escapes \\ \n \r \t
//          \s (a space, for leading or trailing spaces) and \xHH (one byte)
//
//   set WORD TEXT         a setting (below), used by later commands
//   total N               SetTotalPatchState(N)
//   state N               SetCurrentPatchState(N); later items count on from N
//   percent N             SetCurrentPatchPercentage(N) (any value, even out of 0..100)
//   message TEXT          SetPatchStateMessage(TEXT), in the ANSI code page
//   error TEXT            SetPatchErrorMessage(TEXT)
//   ramp N1 N2 N3         percentage from N1 to N2 over N3 ms, a step each 100 ms
//   item N TEXT           one patch step: message TEXT, percentage 0 to 100 over
//                         N ms, then the current state one higher
//   wait N                sleep N ms
//   value WORD TEXT       SetValue(WORD, TEXT)
//   ready                 SetValue("0", "1"): the server list is ready
//   await WORD1 WORD2 [N] wait until GetValue(WORD1) is WORD2 (polled every
//                         50 ms; at most N ms, default 60000, then go on)
//   done N                SetPatchIsDone(N)
//   write_server_list     System\VersionList.xml from the settings
//   write_game_version    GameVersion.xml from the settings
//   write_file WORD TEXT  the file WORD (relative to the game folder) holds TEXT
//   delete_file WORD      removes the file WORD (relative to the game folder)
//   log TEXT              a line in ZuUpdate.log
//   exit [N]              ends the updater at once with exit code N (default 0)
//   crash                 ends the updater with an unhandled access violation
//   hang                  never goes on (the updater stays until it is killed)
// After the last command the updater ends with exit code 0.
//
// Settings (set WORD TEXT) and their defaults:
//   launcher_folder  Bin      folder beside the updater that holds kv.dll
//   server_group     1
//   login_url        http://127.0.0.1:8790/login.aspx
//   notice_url       http://127.0.0.1:8790/banner.aspx
//   notice_url2      http://127.0.0.1:8790/news.aspx
//   notice_url3      http://127.0.0.1:8790/banner.aspx?from=266666
//   game_version     1.0.11470
//
// Example, a configuration that never becomes ready:
//   total 2
//   item 1000 Checking files
//   message Waiting for the patch server
//   hang
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace updater {

enum class Op {
  kSet,
  kTotal,
  kState,
  kPercent,
  kMessage,
  kError,
  kRamp,
  kItem,
  kWait,
  kValue,
  kReady,
  kAwait,
  kDone,
  kWriteServerList,
  kWriteGameVersion,
  kWriteFile,
  kDeleteFile,
  kLog,
  kExit,
  kCrash,
  kHang,
};

struct Command {
  Op op = Op::kLog;
  int line = 0;
  std::string source;  // the line as written, for the updater's log
  std::string word;   // the first WORD argument
  std::string word2;  // the second WORD argument (await)
  std::string text;   // the TEXT argument, escapes resolved
  std::vector<int> numbers;
};

struct ParsedScript {
  bool ok = false;
  std::vector<Command> commands;
  std::string error;  // "line N: ..." when not ok
};

ParsedScript ParseUpdateScript(std::string_view script);

}  // namespace updater
