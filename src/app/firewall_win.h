// Registers the launcher and the game client with the Windows Firewall: an
// inbound rule allowing each program on every network profile, so that
// neither is blocked on another network (a private one at home, a public one
// elsewhere) than the one of the day it was registered.
#pragma once

#include <windows.h>
#include <netfw.h>

// "Marrowkick Launcher" for the launcher itself and "Marrowkick" for
// zuclient.exe in the launcher's folder. Failures are ignored; always true.
bool RegisterFirewallExceptions();

// Adds the rule for one program to the firewall's policy (INetFwPolicy2);
// the COM result of the first failing step.
HRESULT AddFirewallApplication(const wchar_t* program_path, const wchar_t* display_name);

// Adds the rule to `rules`, or brings the inbound rule of that name for
// that program up to date when there is one already.
HRESULT AddFirewallRule(INetFwRules* rules, const wchar_t* program_path, const wchar_t* display_name);
