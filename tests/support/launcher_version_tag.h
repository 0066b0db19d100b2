// The application version the launcher hands its crash reporter, "<build>",
// made from the version header that the build generates from project(), so
// that a new version needs no test changed.
#pragma once

#include <string>

#include "launcher_version.h"

namespace test_support {

inline std::string LauncherVersionTag() { return "<" + std::to_string(LAUNCHER_BUILD_NUMBER) + ">"; }
inline std::wstring LauncherVersionTagWide() { return L"<" + std::to_wstring(LAUNCHER_BUILD_NUMBER) + L">"; }

}  // namespace test_support
