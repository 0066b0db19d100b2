/*
 * Finds a setting's string by its script name through a table of member pointers, matching case
 * exactly. The parser uses the lookup to check names, the runner to store values; the pointer
 * lives only as long as `settings`.
 */
#include "updater/updater_settings.h"

namespace updater {

std::string* FindSetting(UpdaterSettings& settings, std::string_view key) {
  struct Entry {
    std::string_view key;
    std::string UpdaterSettings::*field;
  };
  static constexpr Entry kEntries[] = {
      {"launcher_folder", &UpdaterSettings::launcher_folder},
      {"server_group", &UpdaterSettings::server_group},
      {"login_url", &UpdaterSettings::login_url},
      {"notice_url", &UpdaterSettings::notice_url},
      {"notice_url2", &UpdaterSettings::notice_url2},
      {"notice_url3", &UpdaterSettings::notice_url3},
      {"game_version", &UpdaterSettings::game_version},
  };
  for (const Entry& entry : kEntries) {
    if (entry.key == key) return &(settings.*entry.field);
  }
  return nullptr;
}

}  // namespace updater
