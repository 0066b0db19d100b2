// The remembered ID put back into the dialog at its initialisation.
#pragma once

#include "config/launcher_properties.h"
#include "dialog/launcher_view.h"

// With a loaded properties record whose `remember` is set: ticks the
// "remember me" box and puts the remembered ID into the login ID box.
// Otherwise both are left as they are (empty, clear). `properties` may be null.
// True when the box now holds a remembered ID (not an empty one): the caret
// then starts in the password box, so that typing does not add to the ID.
bool RestoreRememberedId(LauncherView& view, const LauncherProperties* properties);
