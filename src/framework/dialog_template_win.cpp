#include "framework/dialog_template_win.h"

#include <cstdint>
#include <cstring>

namespace framework {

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
