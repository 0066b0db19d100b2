// A control of a dialog template that a Windows test builds: a visible child
// of its dialog, placed in dialog units.
#pragma once

#include <windows.h>

#include <utility>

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

}  // namespace win_test
