// The server list loader over arbitrary file contents: it never fails to
// decide, and what it gives is within the launcher's limits.
#include <cstdint>
#include <cstdlib>

#include "config/launcher_config.h"
#include "fuzz_temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzScratchFolder folder;
  std::filesystem::path file = folder.Write("VersionList.xml", data, size);
  LauncherConfig config;
  config.ServerGroup = L"untouched";
  if (LoadLauncherConfig(config, file)) {
    for (const std::wstring* field :
         {&config.ServerGroup, &config.LoginURL, &config.NoticeURL, &config.NoticeURL2, &config.NoticeURL3}) {
      if (field->size() > kMaxConfigValueBytes) abort();
    }
    if (config.loaded) abort();
  } else if (config.ServerGroup != L"untouched" || !config.LoginURL.empty()) {
    abort();
  }
  return 0;
}
