// Feeds arbitrary bytes to the dialog-initialisation codec: whatever reads
// must write, and read back as the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/dialog_init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<DialogInitRecord> records;
  if (!ReadDialogInit(data, size, records)) return 0;
  std::vector<uint8_t> written;
  if (!WriteDialogInit(records, written)) std::abort();
  std::vector<DialogInitRecord> reread;
  if (!ReadDialogInit(written.data(), written.size(), reread) || reread != records) std::abort();
  return 0;
}
