/*
 * Turns a resource of type "GIF" into an OLE picture object and stretches that into a device
 * context. A load locks the resource, copies its bytes into a global memory block, wraps the block
 * in a stream and has OleLoadPicture read it; the picture's HIMETRIC size then becomes pixels. The
 * picture pointer is the shared state: drawing refuses without it, and releasing it also zeroes
 * the sizes.
 */
#include "skin/picture_win.h"

#include <cstring>

#include "base/owners_win.h"
#include "framework/app_win.h"
#include "framework/wnd_win.h"

namespace {

// The picture service's sizes are in HIMETRIC: hundredths of a millimetre.
constexpr int kHimetricPerInch = 2540;

void ShowPictureError(const wchar_t* text) {
  CWnd* owner = AfxGetMainWnd();
  ::MessageBoxExW(owner ? owner->GetSafeHwnd() : nullptr, text, kPictureErrorCaption,
                  MB_OK | MB_ICONSTOP, MAKELANGID(LANG_ENGLISH, SUBLANG_NEUTRAL));
}

}  // namespace

CPicture::~CPicture() {
  if (m_pPicture) FreeImage();
}

void CPicture::FreeImage() {
  if (!m_pPicture) return;
  m_pPicture.Reset();
  m_nHeight = 0;
  m_nDataSize = 0;
  m_nWidth = 0;
}

// The old picture goes first, so a load that fails early leaves none rather than the former one.
BOOL CPicture::LoadFromResource(UINT resourceId) {
  if (m_pPicture) FreeImage();

  HINSTANCE module = AfxGetResourceHandle();
  HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"GIF");
  if (resource == nullptr) {
    ShowPictureError(L"FindResource() Failed\t");
    return FALSE;
  }
  HGLOBAL loaded = ::LoadResource(module, resource);
  if (loaded == nullptr) {
    ShowPictureError(L"LoadResource() Failed\t");
    return FALSE;
  }
  const void* bytes = ::LockResource(loaded);
  if (bytes == nullptr) {
    ShowPictureError(L"LockResource() Failed\t");
    return FALSE;
  }
  const int size = static_cast<int>(::SizeofResource(module, resource));
  const BOOL result = LoadFromBytes(static_cast<const BYTE*>(bytes), size);
  m_nDataSize = size;

  // The result alone cannot decide: LoadFromBytes gives TRUE for every OleLoadPicture failure but
  // E_NOINTERFACE, so the picture itself is tested.
  if (!m_pPicture) {
    m_nHeight = 0;
    m_nWidth = 0;
    return FALSE;
  }
  OLE_YSIZE_HIMETRIC height = 0;
  OLE_XSIZE_HIMETRIC width = 0;
  m_pPicture->get_Height(&height);
  m_pPicture->get_Width(&width);
  const WindowDc screen;
  const int pixelsPerInchX = ::GetDeviceCaps(screen.Get(), LOGPIXELSX);
  const int pixelsPerInchY = ::GetDeviceCaps(screen.Get(), LOGPIXELSY);
  // At 96 pixels per inch, 1000 HIMETRIC give 1000 * 96 / 2540 = 37.8, which MulDiv rounds to 38
  // where a plain integer division would cut to 37.
  m_nHeight = ::MulDiv(height, pixelsPerInchY, kHimetricPerInch);
  m_nWidth = ::MulDiv(width, pixelsPerInchX, kHimetricPerInch);
  return result;
}

BOOL CPicture::LoadFromBytes(const BYTE* bytes, int length) {
  // CreateStreamOnHGlobal needs a movable block, hence the lock around the copy. A negative length
  // counts as 0.
  UniqueGlobalMemory block(::GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length > 0 ? length : 0)));
  if (block.Get() == nullptr) {
    ShowPictureError(L"Can not allocate enough memory\t");
    return FALSE;
  }
  if (void* copy = ::GlobalLock(block.Get())) {
    if (length > 0) std::memcpy(copy, bytes, static_cast<size_t>(length));
    ::GlobalUnlock(block.Get());
  }

  // The stream frees the block when it is released.
  framework::ComPtr<IStream> stream;
  if (FAILED(::CreateStreamOnHGlobal(block.Get(), TRUE, stream.ReleaseAndGetAddressOf()))) {
    return FALSE;
  }
  // Until here the guard frees the block on a failure; now the stream owns it, and keeping both
  // owners would free it twice.
  block.Detach();

  const HRESULT loaded = ::OleLoadPicture(stream.Get(), length, FALSE, IID_IPicture,
                                          reinterpret_cast<void**>(m_pPicture.ReleaseAndGetAddressOf()));
  if (loaded == E_NOINTERFACE) {
    ShowPictureError(L"IPicture interface is not supported\t");
    return FALSE;
  }
  return TRUE;
}

// The size is read again from the picture because Render takes its source rectangle in HIMETRIC,
// not in the pixels kept in the members.
BOOL CPicture::Draw(CDC* dc, RECT rect) {
  if (dc == nullptr || !m_pPicture) return FALSE;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  m_pPicture->get_Width(&width);
  m_pPicture->get_Height(&height);
  // HIMETRIC runs bottom-up: start at the bottom with a negative height so
  // the picture comes out upright.
  const HRESULT rendered =
      m_pPicture->Render(dc->GetSafeHdc(), rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, 0, height, width, -height, &rect);
  if (SUCCEEDED(rendered)) return TRUE;
  ShowPictureError(L"Can not allocate enough memory\t");
  return FALSE;
}
