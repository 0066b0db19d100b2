/*
 * Holds a copy of a decoded picture in a DIB section and lends out a memory DC with that bitmap
 * selected. The DC is made for its first user and destroyed after the last, so each AcquireDc
 * needs its ReleaseDc. Assign and Release end the DC whatever the count, so handles and pixel
 * pointers taken earlier must not be used afterwards.
 */
#include "skin/dib_image_win.h"

#include <cstring>
#include <utility>

namespace skin {

DibImage::~DibImage() { Release(); }

bool DibImage::Assign(const PngImage& picture) {
  Release();
  if (picture.width <= 0 || picture.height <= 0) return false;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // rows run top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(picture.bits_per_pixel);
  info.bmiHeader.biCompression = BI_RGB;
  info.bmiHeader.biSizeImage = static_cast<DWORD>(picture.stride) * static_cast<DWORD>(picture.height);

  void* bits = nullptr;
  UniqueGdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return false;
  // One block copy: the picture's stride must equal the DIB's own row length, which is padded to a
  // multiple of 4 bytes.
  std::memcpy(bits, picture.pixels.data(), picture.pixels.size());

  bitmap_ = std::move(bitmap);
  pixels_ = static_cast<uint8_t*>(bits);
  width_ = picture.width;
  height_ = picture.height;
  bits_per_pixel_ = picture.bits_per_pixel;
  stride_ = picture.stride;
  return true;
}

void DibImage::Release() {
  if (memory_dc_) {
    // The bitmap has to leave the DC first, as GDI does not delete a bitmap that is still
    // selected.
    bitmap_selection_.Reset();
    memory_dc_.Reset();
    dc_uses_ = 0;
  }
  bitmap_.Reset();
  pixels_ = nullptr;
  width_ = height_ = bits_per_pixel_ = stride_ = 0;
}

HDC DibImage::AcquireDc() {
  ++dc_uses_;
  if (!memory_dc_ && bitmap_) {
    memory_dc_.Reset(CreateCompatibleDC(nullptr));
    if (memory_dc_) bitmap_selection_ = GdiSelection(memory_dc_.Get(), bitmap_.Get());
  }
  return memory_dc_.Get();
}

void DibImage::ReleaseDc() {
  if (dc_uses_ > 0) --dc_uses_;
  if (dc_uses_ == 0 && memory_dc_) {
    bitmap_selection_.Reset();
    memory_dc_.Reset();
  }
}

}  // namespace skin
