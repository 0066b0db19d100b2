/*
 * Creates a 32-bit bitmap and loads an icon, handing each new handle to its owning object, which
 * releases the one it held before.
 */
#include "framework/gdi_win.h"

BOOL CBitmap::CreateDibSection32(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows run top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  const BOOL created = Take(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
  // The pixels belong to the bitmap and go away when it is deleted.
  if (bits != nullptr) *bits = created ? pixels : nullptr;
  return created;
}

BOOL CIcon::Load(HINSTANCE module, const wchar_t* name, int width, int height) {
  HICON icon = static_cast<HICON>(::LoadImageW(module, name, IMAGE_ICON, width, height,
                                               width == 0 && height == 0 ? LR_DEFAULTSIZE : 0));
  // A failed load attaches null, so the previous icon is gone either way.
  Attach(icon);
  return icon != nullptr;
}
