// The marker file beside the game whose presence selects the alternative
// banner page.
#pragma once

#include <filesystem>

// Its contents are never read.
inline constexpr char kMarkerFile[] = "..\\VavuzOvo.dat";

// Whether `file` opens for reading (text mode); it is closed at once.
bool ProbeMarkerFile(const std::filesystem::path& file = kMarkerFile);
