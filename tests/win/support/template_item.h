// A control of a dialog template that a Windows test builds: a visible child
// of its dialog, placed in dialog units; and a small dialog of such rows.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

#include "framework/dialog_template_win.h"

namespace win_test {

struct ItemPlace {
  short x;
  short y;
  short cx;
  short cy;
};

inline DialogItemTemplate TemplateItem(NameOrOrdinal window_class, DWORD id, DWORD style, ItemPlace place,
                                       const wchar_t* title = L"") {
  DialogItemTemplate item;
  item.window_class = std::move(window_class);
  item.title = NameOrOrdinal::Name(framework::TemplateText(title));
  item.id = id;
  item.style = WS_CHILD | WS_VISIBLE | style;
  item.x = place.x;
  item.y = place.y;
  item.cx = place.cx;
  item.cy = place.cy;
  return item;
}

// A control of a standard class (kButtonClassOrdinal...) in a column of
// rows, 80 x 12 units at (5, y).
inline DialogItemTemplate RowItem(uint16_t window_class, DWORD id, DWORD style, short y,
                                  const wchar_t* title = L"") {
  return TemplateItem(NameOrOrdinal::Ordinal(window_class), id, style, {5, y, 80, 12}, title);
}

// A visible, bordered pop-up of 120 x 120 units in the shell's dialog font
// holding `items` (a column of RowItem), as the template words to create it from.
inline std::vector<DWORD> RowsDialogTemplate(std::vector<DialogItemTemplate> items) {
  DialogTemplate dialog_template;
  dialog_template.style = WS_POPUP | WS_BORDER | WS_VISIBLE | DS_SETFONT;
  dialog_template.font = framework::ShellDialogFont();
  dialog_template.cx = 120;
  dialog_template.cy = 120;
  dialog_template.items = std::move(items);
  return framework::WriteAlignedTemplate(dialog_template);
}

}  // namespace win_test
