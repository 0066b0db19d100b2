// A decoded picture in a top-down DIB section, with a memory DC shared by
// nested users through a use count. Owns the DIB section and the DC.
#pragma once

#include <windows.h>

#include <cstdint>

#include "base/owners_win.h"
#include "skin/png_image.h"

namespace skin {

class DibImage {
 public:
  DibImage() = default;
  ~DibImage();
  DibImage(const DibImage&) = delete;
  DibImage& operator=(const DibImage&) = delete;

  // Copies `picture` into a fresh DIB section; any earlier picture is
  // released first. False when no DIB section could be made.
  bool Assign(const PngImage& picture);
  void Release();

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t BitsPerPixel() const { return bits_per_pixel_; }
  int32_t Stride() const { return stride_; }
  uint8_t* Pixels() const { return pixels_; }
  HBITMAP Bitmap() const { return bitmap_.Get(); }

  // One user of the image's memory DC, which holds the DIB section while
  // anyone uses it.
  class MemoryDcUse {
   public:
    explicit MemoryDcUse(DibImage& image) : image_(image), dc_(image.AcquireDc()) {}
    ~MemoryDcUse() { image_.ReleaseDc(); }
    MemoryDcUse(const MemoryDcUse&) = delete;
    MemoryDcUse& operator=(const MemoryDcUse&) = delete;
    HDC Get() const { return dc_; }

   private:
    DibImage& image_;
    HDC dc_;
  };

  int DcUseCount() const { return dc_uses_; }

 private:
  HDC AcquireDc();
  void ReleaseDc();

  // Let go of in reverse: the selection ends, then the DC and the DIB
  // section go.
  UniqueGdiObject<HBITMAP> bitmap_;
  int32_t stride_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t bits_per_pixel_ = 0;
  uint8_t* pixels_ = nullptr;
  UniqueDc memory_dc_;
  GdiSelection bitmap_selection_;
  int dc_uses_ = 0;
};

}  // namespace skin
