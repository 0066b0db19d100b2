// The two files the updater keeps beside the game for the launcher: the
// server list System\VersionList.xml and the version file GameVersion.xml.
#pragma once

#include <string>
#include <string_view>

#include "updater/updater_settings.h"

namespace updater {

// `text` with &, < and > written as entities, for element content.
std::string EscapeXmlText(std::string_view text);

// <VersionList> with ServerGroup, LoginURL, NoticeURL, NoticeURL2, NoticeURL3.
std::string VersionListXml(const UpdaterSettings& settings);

// <GameVersion> with its <version>.
std::string GameVersionXml(const UpdaterSettings& settings);

}  // namespace updater
