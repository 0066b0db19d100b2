// Sets one value in a patch bridge, as the updater would:
//   bridge_value.exe <path of kv.dll> <key> <value>
// The end-to-end tests use it to step a scripted updater that waits for a
// value ("await" in its script) at the moment the test chooses.
#include <windows.h>

#include <cstdio>

#include "platform/text_encoding.h"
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
  // In the ANSI code page, as the updater and the launcher speak to the bridge.
  set_value(platform::WideToAnsi(argv[2]).c_str(), platform::WideToAnsi(argv[3]).c_str());
  return 0;
}
