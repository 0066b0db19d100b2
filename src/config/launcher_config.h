// The server list and the game version, two XML files that the game's updater
// keeps beside the game. The launcher only reads them.
#pragma once

#include <filesystem>
#include <string>

// The server list: where the login service and the notice pages are.
struct LauncherConfig {
  // Set by the holder once LoadLauncherConfig returned true; never by the loader.
  bool loaded = false;
  std::wstring ServerGroup;  // passed to the game client
  std::wstring LoginURL;     // the login request is posted here
  std::wstring NoticeURL;    // the banner page without the marker file
  std::wstring NoticeURL2;   // the news page
  std::wstring NoticeURL3;   // the banner page with the marker file
};

// Relative to the launcher's folder, the current directory from start-up on.
inline constexpr char kServerListFile[] = "../System/VersionList.xml";
inline constexpr char kGameVersionFile[] = "../GameVersion.xml";

// The longest value kept from either file, in UTF-8 bytes.
inline constexpr size_t kMaxConfigValueBytes = 259;

// Reads the five values of the server list into `config`, each empty when its
// element is missing, and logs "Launcher Config Loaded". False when the file
// cannot be opened, read or parsed; `config` is then left as it was and
// nothing is logged.
bool LoadLauncherConfig(LauncherConfig& config, const std::filesystem::path& file = kServerListFile);

// Reads the installed game version into `version`, empty when the file holds
// none. False when the file cannot be opened, read or parsed; `version` is
// then left as it was.
bool ReadGameVersion(std::wstring& version, const std::filesystem::path& file = kGameVersionFile);
