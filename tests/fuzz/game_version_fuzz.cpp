// The game version reader over arbitrary file contents.
#include <cstdint>
#include <cstdlib>

#include "config/launcher_config.h"
#include "fuzz_temp_file.h"

// Reads the input back from a scratch file: an accepted version must stay within
// kMaxConfigValueBytes wide characters, and a refused one must leave the caller's string
// unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzScratchFolder folder;
  std::filesystem::path file = folder.Write("GameVersion.xml", data, size);
  std::wstring version = L"untouched";
  if (ReadGameVersion(version, file)) {
    if (version.size() > kMaxConfigValueBytes) abort();
  } else if (version != L"untouched") {
    abort();
  }
  return 0;
}
