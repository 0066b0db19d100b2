// Feeds arbitrary bytes to the dialog-template codec: whatever reads must
// write, read back as the same record and write the same bytes again. Then
// the layout arithmetic runs over it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/dialog_template.h"
#include "dialog/fixed_dpi_arithmetic.h"
#include "dialog/template_control_match.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DialogTemplate dialog;
  if (!ReadDialogTemplate(data, size, dialog)) return 0;

  std::vector<uint8_t> written;
  if (!WriteDialogTemplate(dialog, written)) std::abort();
  if (written.size() > size) std::abort();  // nothing is added, padding and trailing bytes go
  DialogTemplate reread;
  if (!ReadDialogTemplate(written.data(), written.size(), reread) || reread != dialog) std::abort();
  std::vector<uint8_t> rewritten;
  if (!WriteDialogTemplate(reread, rewritten) || rewritten != written) std::abort();

  const fixed_dpi::BaseUnits units = fixed_dpi::BaseUnitsFromMetrics(13, 312);
  fixed_dpi::ClientSizeFor(dialog, units);
  fixed_dpi::LayoutFontFor(dialog, 144.0);
  std::vector<uint32_t> child_ids;
  for (const DialogItemTemplate& item : dialog.items) {
    fixed_dpi::ItemRectFor(item, units);
    child_ids.insert(child_ids.begin(), item.id);
  }
  const std::vector<int> matches = fixed_dpi::MatchItemsToChildren(dialog.items, child_ids);
  for (size_t i = 0; i < matches.size(); ++i) {
    // Every item has a child with its id, so each must find one.
    if (matches[i] < 0 || child_ids[static_cast<size_t>(matches[i])] != dialog.items[i].id) std::abort();
  }
  return 0;
}
