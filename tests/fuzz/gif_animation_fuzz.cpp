// Hostile bytes through the animation decoder and its frame composition.
#include "picture_ex/gif_animation.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  picture_ex::GifAnimation animation;
  if (picture_ex::DecodeGifAnimation(data, size, animation)) {
    const size_t expected = static_cast<size_t>(animation.width) * animation.height * 4;
    for (const picture_ex::GifFrame& frame : animation.frames) {
      if (frame.pixels.size() != expected) __builtin_trap();
    }
  }
  return 0;
}
