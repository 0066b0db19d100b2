// A stand-in for a library that someone planted next to a shortcut's working
// folder. When any process loads it, it writes "planted-library-loaded.txt"
// into the current directory; the launcher must never load it.
#include <windows.h>

#include "base/owners_win.h"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    const UniqueHandle file(CreateFileW(L"planted-library-loaded.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  return TRUE;
}
