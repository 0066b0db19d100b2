// The start button is disabled in two places (the start command once the
// login was accepted, the poll when patching is no longer done), and the
// control that has the keyboard focus must never simply be disabled: the
// focus would then be on no window at all, and every key the player typed
// would go nowhere until a click.
#pragma once

#include "dialog/launcher_view.h"

// The box the player types in next: the password box when the ID box holds
// text, else the ID box.
LauncherControl NextTypingBox(const LauncherView& view);

// Disables the start button; when it has the keyboard focus, the focus
// first moves to NextTypingBox, the way the dialog manager moves it.
void DisableStartButton(LauncherView& view);
