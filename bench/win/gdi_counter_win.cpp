// Loaded into a measured process by process_probe.exe, which runs
// CountGdiObjects there on a thread of its own and reads the count from the
// thread's exit code. GDI handles belong to their process, so only code in
// that process can test them.
#include <windows.h>

// GetGuiResources where it answers; Wine's says 0 for every process. Wine's
// handle table then answers GetObjectType for a bare table index, so the
// live objects are counted by index.
extern "C" __declspec(dllexport) DWORD WINAPI CountGdiObjects(void*) {
  if (DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return count;
  DWORD count = 0;
  for (UINT_PTR index = 1; index <= 0xFFFF; ++index) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++count;
  }
  return count;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }
