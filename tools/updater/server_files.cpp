/*
 * Builds the two XML texts in memory from the updater's settings; writing them to disk is left to
 * the caller. Both pass their values through AppendElement, which escapes them.
 */
#include "updater/server_files.h"

namespace updater {
namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// The name is written as it is, so it must be a valid element name. An empty value still produces
// its element.
void AppendElement(std::string& xml, std::string_view name, std::string_view value) {
  xml += "  <";
  xml += name;
  xml += '>';
  xml += EscapeXmlText(value);
  xml += "</";
  xml += name;
  xml += ">\n";
}

}  // namespace

// Each input character is handled once, so "a&b<c" becomes "a&amp;b&lt;c", and text that is
// already escaped gets escaped again. Quotes stay unchanged, which rules out use in attributes.
std::string EscapeXmlText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string VersionListXml(const UpdaterSettings& settings) {
  std::string xml(kDeclaration);
  xml += "<VersionList>\n";
  AppendElement(xml, "ServerGroup", settings.server_group);
  AppendElement(xml, "LoginURL", settings.login_url);
  AppendElement(xml, "NoticeURL", settings.notice_url);
  AppendElement(xml, "NoticeURL2", settings.notice_url2);
  AppendElement(xml, "NoticeURL3", settings.notice_url3);
  xml += "</VersionList>\n";
  return xml;
}

std::string GameVersionXml(const UpdaterSettings& settings) {
  std::string xml(kDeclaration);
  xml += "<GameVersion>\n";
  AppendElement(xml, "version", settings.game_version);
  xml += "</GameVersion>\n";
  return xml;
}

}  // namespace updater
