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

}  // namespace win_test
