// CPicture: a GIF or BMP file kept in a resource of the custom type "GIF",
// loaded through the system's OLE picture service and rendered into any
// rectangle of a device context. Failures are told to the player in a
// message box captioned "CPicture Error" and reported as FALSE.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include "framework/com_ptr_win.h"
#include "framework/dc_win.h"

class CPicture {
 public:
  CPicture() = default;
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;
  virtual ~CPicture();

  // Releases any picture held, then loads resource `resourceId` of type "GIF"
  // from the application's resource module. TRUE only when a picture object
  // exists afterwards; its size in pixels is then in m_nWidth and m_nHeight.
  BOOL LoadFromResource(UINT resourceId);
  // Makes the picture object from a GIF or BMP file in memory. TRUE also when
  // the picture service refused the bytes (no picture is held then).
  BOOL LoadFromBytes(const BYTE* bytes, int length);
  // Renders the whole picture stretched into `rect`.
  BOOL Draw(CDC* dc, RECT rect);
  // Releases the picture and clears the sizes.
  void FreeImage();

  bool HasPicture() const { return static_cast<bool>(m_pPicture); }

  framework::ComPtr<IPicture> m_pPicture;
  int m_nHeight = 0;    // pixels, after a successful load
  int m_nDataSize = 0;  // bytes of the resource last loaded
  int m_nWidth = 0;     // pixels, after a successful load
};

// The caption of every message box of CPicture.
constexpr const wchar_t* kPictureErrorCaption = L"CPicture Error";
