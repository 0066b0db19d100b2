// The framework's own readers over arbitrary bytes, as a dialog template and
// as dialog-initialisation data: whatever reads must write and read back to
// the same values.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/dialog_init_win.h"
#include "framework/dialog_template_win.h"

namespace {

// Puts each input through two separate round trips, first as a dialog template and then as
// dialog-initialisation data; a form the reader refuses is skipped, so refusing one does not stop
// the other from being tried. The Same helpers build on each other, from a name or ordinal through
// an item to the whole template. A failed second read or a differing value calls abort, which the
// fuzzer reports as a crash.
bool SameField(const framework::NameOrOrdinal& a, const framework::NameOrOrdinal& b) {
  return a.ordinal == b.ordinal && a.name == b.name;
}

bool SameItem(const framework::DialogTemplateItem& a, const framework::DialogTemplateItem& b) {
  return a.helpId == b.helpId && a.exStyle == b.exStyle && a.style == b.style && a.x == b.x && a.y == b.y &&
         a.cx == b.cx && a.cy == b.cy && a.id == b.id && SameField(a.windowClass, b.windowClass) &&
         SameField(a.title, b.title) && a.extraData == b.extraData;
}

// Every value but the form it was read in: the writer always writes the
// extended one.
bool SameTemplate(const framework::DialogTemplate& a, const framework::DialogTemplate& b) {
  if (a.items.size() != b.items.size()) return false;
  for (size_t i = 0; i < a.items.size(); ++i) {
    if (!SameItem(a.items[i], b.items[i])) return false;
  }
  // Testing only a's style is enough, because the comparison below also requires equal styles.
  // Without DS_SETFONT a template carries no font data, so the font fields are not compared.
  const bool font = (a.style & DS_SETFONT) != 0;
  return a.helpId == b.helpId && a.exStyle == b.exStyle && a.style == b.style && a.x == b.x && a.y == b.y &&
         a.cx == b.cx && a.cy == b.cy && SameField(a.menu, b.menu) && SameField(a.windowClass, b.windowClass) &&
         a.title == b.title &&
         (!font || (a.pointSize == b.pointSize && a.weight == b.weight && a.italic == b.italic &&
                    a.charset == b.charset && a.faceName == b.faceName));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  framework::DialogTemplate first;
  if (framework::ReadDialogTemplate(data, size, &first)) {
    const std::vector<DWORD> written = framework::WriteDialogTemplate(first);
    framework::DialogTemplate second;
    // The writer returns DWORDs while the reader takes a size in bytes: 10 elements are passed as
    // 40.
    if (!framework::ReadDialogTemplate(written.data(), written.size() * sizeof(DWORD), &second)) abort();
    if (!SameTemplate(first, second)) abort();
  }

  std::vector<framework::DialogInitRecord> records;
  if (framework::ReadDialogInit(data, size, &records)) {
    const std::vector<BYTE> written = framework::WriteDialogInit(records);
    std::vector<framework::DialogInitRecord> again;
    if (!framework::ReadDialogInit(written.data(), written.size(), &again)) abort();
    // Must come before the loop, which indexes both lists by the positions in records.
    if (again.size() != records.size()) abort();
    for (size_t i = 0; i < records.size(); ++i) {
      if (again[i].controlId != records[i].controlId || again[i].message != records[i].message ||
          again[i].data != records[i].data) {
        abort();
      }
    }
  }
  return 0;
}
