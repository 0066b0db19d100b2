#include "framework/dialog_template_win.h"

#include <cstdint>
#include <cstring>

#include "framework/dialog_init_win.h"

namespace framework {

bool LoadDialogResource(HINSTANCE module, const wchar_t* name, DialogResource& resource) {
  HRSRC found = ::FindResourceW(module, name, RT_DIALOG);
  if (found == nullptr) return false;
  const DWORD size = ::SizeofResource(module, found);
  HGLOBAL loaded = ::LoadResource(module, found);
  const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
  if (bytes == nullptr || size == 0) return false;
  DialogResource read;
  if (!ReadDialogTemplate(static_cast<const uint8_t*>(bytes), size, read.dialogTemplate)) return false;
  const std::vector<BYTE> dialogInit = LoadDialogInitResource(module, name);
  if (!ReadDialogInit(dialogInit.data(), dialogInit.size(), read.init)) return false;
  resource = std::move(read);
  return true;
}

std::vector<DWORD> WriteAlignedTemplate(const DialogTemplate& dialogTemplate) {
  std::vector<uint8_t> bytes;
  if (!WriteDialogTemplate(dialogTemplate, bytes)) return {};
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
