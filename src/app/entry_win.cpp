// The launcher's process entry.
#include <windows.h>

#include "app/launcher_app_win.h"
#include "framework/app_win.h"

namespace {
// Constructed before the entry point runs, destroyed at process exit.
CVeRadOvazezevApp theApp;
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR command_line, int show) {
  // The launcher runs elevated and may be started from any folder: before
  // anything loads a library, restrict the search to the application's and
  // the system's folders so that nothing planted in the working folder loads.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  return FrameworkWinMain(instance, previous, command_line, show);
}
