// The program icon: the crest at 16, 32, 48 and 256 pixels.
#pragma once

#include <vector>

#include "image_files.h"

namespace artwork {

std::vector<IconImage> PaintIconImages();

}  // namespace artwork
