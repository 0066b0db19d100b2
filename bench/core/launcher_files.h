// The small files a game installation holds for the launcher, as the updater
// and the launcher write them: the server list, the game version and the
// launcher's properties.
#pragma once

#include "bench_files.h"

namespace bench {

inline constexpr char kServerListXml[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<VersionList>\n"
    "  <ServerGroup>7</ServerGroup>\n"
    "  <LoginURL>http://127.0.0.1:8790/login.aspx</LoginURL>\n"
    "  <NoticeURL>http://127.0.0.1:8790/banner.aspx</NoticeURL>\n"
    "  <NoticeURL2>http://127.0.0.1:8790/news.aspx</NoticeURL2>\n"
    "  <NoticeURL3>http://127.0.0.1:8790/banner.aspx?from=266666</NoticeURL3>\n"
    "</VersionList>\n";

inline constexpr char kGameVersionXml[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<GameVersion>\n"
    "  <version>1.0.11470</version>\n"
    "</GameVersion>\n";

inline constexpr char kPropertiesXml[] =
    "<?xml version=\"1.0\"?>\n"
    "<LauncherProperties>\n"
    "\t<Remember>1</Remember>\n"
    "\t<Id>player</Id>\n"
    "</LauncherProperties>\n";

// An installation in a fresh temporary folder: Bin/ (the launcher's folder),
// System/VersionList.xml, System/Launcher.Properties and GameVersion.xml.
struct GameFolder {
  GameFolder() {
    folder.Write("Bin/.keep", "");
    folder.Write("System/VersionList.xml", kServerListXml);
    folder.Write("System/Launcher.Properties", kPropertiesXml);
    folder.Write("GameVersion.xml", kGameVersionXml);
  }
  std::filesystem::path Bin() const { return folder.path() / "Bin"; }
  std::filesystem::path System() const { return folder.path() / "System"; }
  std::filesystem::path ServerList() const { return System() / "VersionList.xml"; }
  std::filesystem::path GameVersion() const { return folder.path() / "GameVersion.xml"; }

  test_support::TempFolder folder;
};

}  // namespace bench
