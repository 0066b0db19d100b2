// The skin picture, decoded and premultiplied on a thread of its own: start-up
// begins it first and goes on with its other steps, and the skin window takes
// the picture when it is ready to show it, so the decode costs the start only
// what is left of it by then.
#pragma once

#include <windows.h>

#include "base/owners_win.h"
#include "skin/png_image.h"

namespace skin {

// The PNG resource 183 of `module`, decoded and premultiplied: false when the
// resource is missing or empty or the picture cannot be decoded.
bool LoadSkinPicture(HINSTANCE module, PngImage& picture);

class SkinPictureDecode {
 public:
  // Starts decoding the skin picture of `module`; without a thread it is
  // decoded when taken.
  explicit SkinPictureDecode(HINSTANCE module);
  // Waits for a decode still running.
  ~SkinPictureDecode();
  SkinPictureDecode(const SkinPictureDecode&) = delete;
  SkinPictureDecode& operator=(const SkinPictureDecode&) = delete;

  // Waits for the decode and moves the picture out: false when it could not
  // be had. The picture is taken once; a second call gives false.
  bool Take(PngImage& picture);

 private:
  static DWORD WINAPI Run(void* self);

  HINSTANCE module_;
  PngImage picture_;
  bool decoded_ = false;
  bool taken_ = false;
  UniqueHandle thread_;
};

}  // namespace skin
