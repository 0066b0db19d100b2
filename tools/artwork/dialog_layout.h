// Where the launcher dialog's controls lie on the skin, in skin pixels. The
// dialog sits on the skin's top-left corner and is laid out at 96 DPI, where
// its font gives dialog base units of 6 across and 13 down; picture buttons
// and the two progress pictures then take the size of their pictures.
#pragma once

#include <vector>

#include "geometry.h"
#include "resources/resource.h"

namespace artwork {

// The start button has the dialog's default-button id (IDOK).
constexpr int kStartButton = 1;

struct DialogItem {
  int id;
  const char* name;
  int x, y, cx, cy;            // dialog units, as in the dialog template
  int picture_w, picture_h;    // pixels, 0 when the control keeps its template size
};

struct ControlPlace {
  int id;
  const char* name;
  Rect pixels;
};

// The template's controls, in template order.
const std::vector<DialogItem>& DialogItems();
// Every control of the dialog that the skin has to make room for.
const std::vector<ControlPlace>& DialogControls();
// The rectangle of one control; an unknown id gives an empty rectangle.
Rect ControlRect(int id);

}  // namespace artwork
