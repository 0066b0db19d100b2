// Plays a parsed update script against kv.dll and the game folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "updater/bridge_library_win.h"
#include "updater/update_script.h"
#include "updater/updater_log_win.h"
#include "updater/updater_settings.h"

namespace updater {

class UpdateRunner {
 public:
  // `game_folder` is the updater's own folder: the parent of the launcher's.
  UpdateRunner(std::filesystem::path game_folder, UpdaterLog& log);

  // Runs the commands in order and answers the updater's exit code. "exit",
  // "crash" and "hang" never come back.
  int Run(const std::vector<Command>& commands);

 private:
  void Execute(const Command& command);
  // kv.dll from the launcher's folder, loaded at the first command that needs
  // it; null (and logged once) when it cannot be loaded.
  const BridgeLibrary* Bridge();
  void Ramp(int from, int to, int duration_ms);
  void Await(const std::string& key, const std::string& value, int timeout_ms);
  void WriteGameFile(const std::string& relative_path, const std::string& content);
  void DeleteGameFile(const std::string& relative_path);

  std::filesystem::path game_folder_;
  UpdaterLog& log_;
  UpdaterSettings settings_;
  BridgeLibrary bridge_;
  bool bridge_tried_ = false;
  int current_state_ = 0;
};

}  // namespace updater
