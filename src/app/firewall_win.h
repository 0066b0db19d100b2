// Registers the launcher and the game client as authorized programs in the
// Windows Firewall, so that neither is blocked when it opens connections.
#pragma once

#include <windows.h>

// "Marrowkick Launcher" for the launcher itself and "Marrowkick" for
// zuclient.exe in the launcher's folder. Failures are ignored; always true.
bool RegisterFirewallExceptions();

// Adds one authorized application; the COM result of the first failing step.
HRESULT AddFirewallApplication(const wchar_t* program_path, const wchar_t* display_name);
