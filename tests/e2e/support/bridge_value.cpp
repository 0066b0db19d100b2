// Sets one value in a patch bridge, as the updater would:
//   bridge_value.exe <path of kv.dll> <key> <value>
// The end-to-end tests use it to step a scripted updater that waits for a
// value ("await" in its script) at the moment the test chooses.
#include <windows.h>

#include <cstdio>

#include "services/patch_bridge.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bridge_value <kv.dll> <key> <value>\n");
    return 2;
  }
  HMODULE library = LoadLibraryExW(argv[1], nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) return 3;
  auto set_value = reinterpret_cast<patch_bridge::SetValueFn>(GetProcAddress(library, "SetValue"));
  if (!set_value) return 4;
  char key[256] = {};
  char value[256] = {};
  WideCharToMultiByte(CP_ACP, 0, argv[2], -1, key, sizeof key - 1, nullptr, nullptr);
  WideCharToMultiByte(CP_ACP, 0, argv[3], -1, value, sizeof value - 1, nullptr, nullptr);
  set_value(key, value);
  return 0;
}
