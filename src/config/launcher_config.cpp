#include "config/launcher_config.h"

#include <pugixml.hpp>

#include "config/xml_file.h"
#include "diagnostics/launcher_log.h"
#include "platform/text_encoding.h"

namespace {

// The XPath string value of the first element that `query` selects: all the
// text inside it, untrimmed. Cut to the launcher's buffer size on a character
// boundary, then widened.
std::wstring ReadValue(const pugi::xml_document& document, const char* query) {
  std::string value = pugi::xpath_query(query).evaluate_string(document);
  return platform::Utf8ToWide(platform::TruncateUtf8(value, kMaxConfigValueBytes));
}

}  // namespace

bool LoadLauncherConfig(LauncherConfig& config, const std::filesystem::path& file) {
  pugi::xml_document document;
  if (LoadXmlFile(file, document) != XmlFileStatus::kParsed) return false;

  config.ServerGroup = ReadValue(document, "/VersionList/ServerGroup");
  config.LoginURL = ReadValue(document, "/VersionList/LoginURL");
  config.NoticeURL = ReadValue(document, "/VersionList/NoticeURL");
  config.NoticeURL2 = ReadValue(document, "/VersionList/NoticeURL2");
  config.NoticeURL3 = ReadValue(document, "/VersionList/NoticeURL3");

  LogEntry(kLogInformation, L"Launcher Config Loaded");
  return true;
}

bool ReadGameVersion(std::wstring& version, const std::filesystem::path& file) {
  pugi::xml_document document;
  if (LoadXmlFile(file, document) != XmlFileStatus::kParsed) return false;
  version = ReadValue(document, "/GameVersion/version");
  return true;
}
