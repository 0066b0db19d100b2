// Dialog templates for the dialog manager. The records and their codec are
// the base library's (base/dialog_template.h); this adds the DWORD-aligned
// storage that CreateDialogIndirectParam wants and the font of the
// framework's own templates.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "base/dialog_init.h"
#include "base/dialog_template.h"

namespace framework {

// A dialog resource read once: its RT_DIALOG template and its RT_DLGINIT
// records (none when it has no such resource).
struct DialogResource {
  DialogTemplate dialogTemplate;
  std::vector<DialogInitRecord> init;
};

// Reads the module's dialog resource of this name; false when the template is
// missing or not a whole template, or the initialisation data is cut short.
bool LoadDialogResource(HINSTANCE module, const wchar_t* name, DialogResource& resource);

// The template written into DWORD-aligned storage; empty when the record
// cannot be written (WriteDialogTemplate says when).
std::vector<DWORD> WriteAlignedTemplate(const DialogTemplate& dialogTemplate);

inline const DLGTEMPLATE* AsDialogTemplate(const std::vector<DWORD>& written) {
  return reinterpret_cast<const DLGTEMPLATE*>(written.data());
}

// "MS Shell Dlg", 8 points, normal weight: the font of a template built in
// code that sets DS_SETFONT.
DialogTemplateFont ShellDialogFont();

// Template texts are UTF-16, as wchar_t is on Windows.
inline std::wstring WideText(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string TemplateText(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }

}  // namespace framework
