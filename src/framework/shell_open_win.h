// Opening a link (a web page, a folder) as the player would from the
// desktop. A program that runs elevated and calls ShellExecute starts the
// browser elevated too, and for a standard user who typed an administrator's
// password, as that administrator. The desktop's shell (Explorer) runs in
// the player's own session, unelevated: the link is handed to it, through
// the automation object of its folder view (IShellWindows, then
// IShellDispatch2::ShellExecute), and opened in this process only where the
// desktop has no shell to take it.
#pragma once

#include <windows.h>

namespace framework {

struct ShellOpenResult {
  // The desktop's shell took the link; otherwise ShellExecuteW here did.
  bool through_desktop = false;
  // The desktop path's answer: S_OK when taken, else the first failing
  // step's (why the fallback was taken).
  HRESULT desktop_result = E_FAIL;
};

// Opens `target` with the verb "open" and SW_SHOWNORMAL, no parameters and
// no working folder. COM is started for the call on a thread without it.
ShellOpenResult OpenThroughDesktopShell(const wchar_t* target);

}  // namespace framework
