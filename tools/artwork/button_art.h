// The picture buttons' strips: four frames side by side (normal, pointer
// over, pressed, not available). Pixels of the strip's colour key are left
// undrawn by the launcher, so the outline of each button is cut out with the
// key; the edges are blended into the skin pixels that lie under the button,
// which makes the cut-out seamless.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "palette_quantizer.h"

namespace artwork {

enum class FrameState { kNormal = 0, kHover = 1, kPressed = 2, kUnavailable = 3 };

struct ButtonStrip {
  std::string file_name;    // e.g. "start.gif"; ".bmp" names are written as BMP files
  int control_id = 0;       // the button of the dialog that shows it
  int width = 0;            // whole strip
  int height = 0;
  Rgb8 key;                 // the colour the launcher leaves undrawn
  std::vector<Rgb8> pixels; // width * height, top row first
};

// All strips of the launcher dialog, painted over the parts of `skin` that
// lie under each button.
std::vector<ButtonStrip> PaintButtonStrips(const Canvas& skin);

}  // namespace artwork
