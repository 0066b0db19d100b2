// The values that the updater's script can set, with their defaults: where
// kv.dll lies and what goes into the server list and the version file.
#pragma once

#include <string>
#include <string_view>

namespace updater {

struct UpdaterSettings {
  std::string launcher_folder = "Bin";
  std::string server_group = "1";
  std::string login_url = "http://127.0.0.1:8790/login.aspx";
  std::string notice_url = "http://127.0.0.1:8790/banner.aspx";
  std::string notice_url2 = "http://127.0.0.1:8790/news.aspx";
  std::string notice_url3 = "http://127.0.0.1:8790/banner.aspx?from=266666";
  std::string game_version = "1.0.11470";
};

// The setting named `key`, or null when there is none of that name.
std::string* FindSetting(UpdaterSettings& settings, std::string_view key);

}  // namespace updater
