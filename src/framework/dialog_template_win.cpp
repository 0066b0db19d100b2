/*
 * Reads a dialog's template and initialisation records from a module's resources, and writes a
 * template back into the aligned memory that the dialog manager reads.
 */
#include "framework/dialog_template_win.h"

#include <cstdint>
#include <cstring>

#include "framework/dialog_init_win.h"
#include "framework/resource_bytes_win.h"

namespace framework {

bool LoadDialogResource(HINSTANCE module, const wchar_t* name, DialogResource& resource) {
  const ResourceBytes bytes = FindResourceBytes(module, name, RT_DIALOG);
  if (!bytes) return false;
  // Both parts are read into a local first, so that a failure leaves the caller's resource
  // untouched.
  DialogResource read;
  if (!ReadDialogTemplate(bytes.data, bytes.size, read.dialogTemplate)) return false;
  const std::vector<BYTE> dialogInit = LoadDialogInitResource(module, name);
  if (!ReadDialogInit(dialogInit.data(), dialogInit.size(), read.init)) return false;
  resource = std::move(read);
  return true;
}

std::vector<DWORD> WriteAlignedTemplate(const DialogTemplate& dialogTemplate) {
  std::vector<uint8_t> bytes;
  if (!WriteDialogTemplate(dialogTemplate, bytes)) return {};
  // Rounds up to whole DWORDs, padded with zeros: 45 bytes take (45 + 3) / 4 = 12 of them.
  std::vector<DWORD> words((bytes.size() + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  return words;
}

DialogTemplateFont ShellDialogFont() {
  DialogTemplateFont font;
  font.point_size = 8;
  font.weight = FW_NORMAL;
  font.charset = DEFAULT_CHARSET;
  font.face = u"MS Shell Dlg";
  return font;
}

}  // namespace framework
