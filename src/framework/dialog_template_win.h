// Dialog templates as data: read from the classic (DLGTEMPLATE) or extended
// (DLGTEMPLATEEX) resource form, written in the extended form. The control
// container rewrites templates through this; tests build their dialogs with
// it instead of a resource script.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace framework {

// A string-or-ordinal field: an ordinal when ordinal is non-zero, else the
// text (possibly empty).
struct NameOrOrdinal {
  WORD ordinal = 0;
  std::wstring name;

  NameOrOrdinal() = default;
  NameOrOrdinal(const wchar_t* text) : name(text ? text : L"") {}
  NameOrOrdinal(std::wstring text) : name(std::move(text)) {}
  static NameOrOrdinal Ordinal(WORD value) {
    NameOrOrdinal field;
    field.ordinal = value;
    return field;
  }
  bool IsOrdinal() const { return ordinal != 0; }
};

// The predefined control classes, by their template ordinals.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr WORD kListBoxClass = 0x0083;
constexpr WORD kScrollBarClass = 0x0084;
constexpr WORD kComboBoxClass = 0x0085;

struct DialogTemplateItem {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = WS_CHILD | WS_VISIBLE;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  DWORD id = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal title;
  std::vector<BYTE> extraData;  // creation data handed to the control
};

struct DialogTemplate {
  bool extended = true;  // the form it was read in
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;
  short x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::wstring title;
  // The font, used when the style has DS_SETFONT (DS_SHELLFONT).
  WORD pointSize = 8;
  WORD weight = FW_NORMAL;
  BYTE italic = 0;
  BYTE charset = DEFAULT_CHARSET;
  std::wstring faceName = L"MS Shell Dlg";
  std::vector<DialogTemplateItem> items;
};

// Reads a template of either form from size bytes; false when it is cut short
// or malformed.
bool ReadDialogTemplate(const void* bytes, size_t size, DialogTemplate* result);

// The template in the extended form, DWORD-aligned as the dialog manager
// requires; pass data() to CreateDialogIndirectParam as a DLGTEMPLATE*.
std::vector<DWORD> WriteDialogTemplate(const DialogTemplate& dialogTemplate);

inline const DLGTEMPLATE* AsDialogTemplate(const std::vector<DWORD>& written) {
  return reinterpret_cast<const DLGTEMPLATE*>(written.data());
}

}  // namespace framework
