// ZuUpdate.exe, the demo updater: started by the launcher from the game folder
// (the parent of the launcher's folder), it plays ZuUpdate.script from its own
// folder, or the file named by its first argument, or the built-in demo when
// there is no script. It logs what it does to ZuUpdate.log beside itself.
// Exit codes: 0 at the end of the script, 2 when the script does not parse,
// 3 when something unforeseen failed, or whatever the script's "exit" says.
// It shows no window.
#include <windows.h>
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/owners_win.h"
#include "updater/demo_script.h"
#include "updater/update_runner_win.h"
#include "updater/update_script.h"
#include "updater/updater_log_win.h"

namespace {

constexpr int kScriptErrorExitCode = 2;

std::filesystem::path OwnFolder() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

// The first command-line argument, when there is one.
std::optional<std::filesystem::path> ScriptArgument() {
  int count = 0;
  const UniqueLocalMemory<LPWSTR*> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!arguments) return std::nullopt;
  const wchar_t* first = count >= 2 ? arguments.Get()[1] : nullptr;
  if (first == nullptr || first[0] == L'\0') return std::nullopt;
  return std::filesystem::path(first);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

int RunUpdater() {
  std::filesystem::path folder = OwnFolder();
  updater::UpdaterLog log(folder / L"ZuUpdate.log");

  std::filesystem::path script_path = ScriptArgument().value_or(folder / L"ZuUpdate.script");
  if (script_path.is_relative()) script_path = folder / script_path;
  std::optional<std::string> script = ReadWholeFile(script_path);
  if (script) {
    log.Write("script: " + script_path.u8string());
  } else {
    log.Write("no script at " + script_path.u8string() + "; playing the demo");
    script = std::string(updater::DemoScript());
  }

  updater::ParsedScript parsed = updater::ParseUpdateScript(*script);
  if (!parsed.ok) {
    log.Write("script error, " + parsed.error);
    return kScriptErrorExitCode;
  }
  updater::UpdateRunner runner(folder, log);
  return runner.Run(parsed.commands);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    return RunUpdater();
  } catch (...) {
    return 3;
  }
}
