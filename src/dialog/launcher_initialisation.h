// The parts of the launcher dialog's initialisation that decide something;
// the window calls around them stay in the dialog.
#pragma once

#include <filesystem>

#include "config/launcher_properties.h"
#include "dialog/launcher_view.h"

// Its presence selects the alternative banner page; its contents are never read.
inline constexpr char kMarkerFile[] = "..\\VavuzOvo.dat";

// Whether `file` opens for reading (text mode); it is closed at once.
bool ProbeMarkerFile(const std::filesystem::path& file = kMarkerFile);

// With a loaded properties record whose `remember` is set: ticks the
// "remember me" box and puts the remembered ID into the login ID box.
// Otherwise both are left as they are (empty, clear). `properties` may be null.
// True when the box now holds a remembered ID (not an empty one): the caret
// then starts in the password box, so that typing does not add to the ID.
bool RestoreRememberedId(LauncherView& view, const LauncherProperties* properties);
