// The properties file over arbitrary contents: load it, save it back, and the
// saved file must give the same values again.
#include <cstdint>
#include <cstdlib>

#include "config/launcher_properties.h"
#include "fuzz_temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzScratchFolder scratch;
  scratch.Write("Launcher.Properties", data, size);
  const std::string folder = scratch.path().string();

  LauncherProperties first;
  if (!LoadLauncherProperties(folder, first)) abort();
  if (!SaveLauncherProperties(first)) abort();

  LauncherProperties second;
  if (!LoadLauncherProperties(folder, second)) abort();
  if (second.remember != first.remember || GetRememberedId(second) != GetRememberedId(first)) abort();
  return 0;
}
