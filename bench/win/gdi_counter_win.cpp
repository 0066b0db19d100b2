// Loaded into a measured process by process_probe.exe, which runs
// CountGdiObjects there on a thread of its own and reads the count from the
// thread's exit code. GDI handles belong to their process, so only code in
// that process can test them.
#include <windows.h>

#include "support/process_objects_win.h"

extern "C" __declspec(dllexport) DWORD WINAPI CountGdiObjects(void*) { return test_support::GdiObjectsOfThisProcess(); }

BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }
