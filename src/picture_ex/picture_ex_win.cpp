#include "picture_ex/picture_ex_win.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "base/owners_win.h"
#include "framework/app_win.h"
#include "framework/dc_win.h"
#include "framework/gdi_win.h"
#include "framework/resource_bytes_win.h"
#include "picture_ex/gif_animation.h"
#include "skin/picture_win.h"

namespace {

// Viewers show frames that ask for almost no time (most often a delay of 0,
// "as fast as possible") for a tenth of a second; so does this control.
constexpr int32_t kLongestIgnoredDelayMs = 10;
constexpr int32_t kDelayForShortFramesMs = 100;

uint32_t ShownDelay(int32_t delay_ms) {
  return static_cast<uint32_t>(delay_ms <= kLongestIgnoredDelayMs ? kDelayForShortFramesMs : delay_ms);
}

constexpr int kHimetricPerInch = 2540;

// True for a GIF of more than one frame; a GIF of one frame is a still
// picture, and so is anything else.
bool LoadAnimation(const void* data, std::size_t size, picture_ex::GifAnimation& animation) {
  return picture_ex::DecodeGifAnimation(static_cast<const uint8_t*>(data), size, animation) &&
         animation.frames.size() > 1;
}

// Screen pixels, rounded to nearest, from the picture service's HIMETRIC
// units (hundredths of a millimetre).
CSize PixelsFromHimetric(OLE_XSIZE_HIMETRIC width, OLE_YSIZE_HIMETRIC height) {
  CClientDC screen(static_cast<HWND>(nullptr));
  return CSize(::MulDiv(width, screen.GetDeviceCaps(LOGPIXELSX), kHimetricPerInch),
               ::MulDiv(height, screen.GetDeviceCaps(LOGPIXELSY), kHimetricPerInch));
}

}  // namespace

// The loaded picture. Used only on the window's thread.
struct CPictureEx::Picture {
  CSize size;
  // Composed frames of an animation; empty for a still picture, which was
  // rendered into the off-screen image once.
  picture_ex::GifAnimation animation;
  // The off-screen image: a top-down 32-bit DIB section selected into a
  // memory DC. Declared in this order so that the selection ends first,
  // then the bitmap goes, then the DC.
  CMemoryDC dc;
  CBitmap image;
  uint8_t* pixels = nullptr;
  std::unique_ptr<CScopedSelect> selection;
  // The frame whose pixels the off-screen image holds; -1 for none.
  int copiedFrame = -1;

  // Makes the off-screen image, cleared to black.
  bool CreateImage(CSize imageSize) {
    if (imageSize.cx <= 0 || imageSize.cy <= 0) return false;
    size = imageSize;
    void* bits = nullptr;
    if (!dc.CreateCompatibleDC(nullptr) || !image.CreateDibSection32(size.cx, size.cy, &bits)) return false;
    pixels = static_cast<uint8_t*>(bits);
    selection = std::make_unique<CScopedSelect>(dc, image.GetSafeHandle());
    return selection->Selected();
  }

  // Brings frame `index` of the animation into the off-screen image.
  void CopyFrame(int index) {
    if (animation.frames.empty() || index == copiedFrame) return;
    const std::vector<uint8_t>& frame = animation.frames[static_cast<std::size_t>(index)].pixels;
    ::GdiFlush();  // GDI may still be writing to the DIB section
    const std::size_t imageBytes = static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy) * 4;
    std::memcpy(pixels, frame.data(), std::min(frame.size(), imageBytes));
    copiedFrame = index;
  }

  bool FramesLookAlike(int first, int second) const {
    if (first == second) return true;
    const std::vector<uint8_t>& a = animation.frames[static_cast<std::size_t>(first)].pixels;
    const std::vector<uint8_t>& b = animation.frames[static_cast<std::size_t>(second)].pixels;
    return a == b;
  }
};

BEGIN_MESSAGE_MAP(CPictureEx, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_PRINTCLIENT, &CPictureEx::OnPrintClient)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_WINDOWPOSCHANGED, &CPictureEx::OnWindowPosChanged)
END_MESSAGE_MAP()

CPictureEx::CPictureEx() = default;

CPictureEx::~CPictureEx() { UnLoad(); }

bool CPictureEx::LoadGifResource(UINT id) {
  const framework::ResourceBytes bytes =
      framework::FindResourceBytes(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), L"GIF");
  if (!bytes) {
    UnLoad();
    return false;
  }
  return LoadGif(bytes.data, bytes.size);
}

bool CPictureEx::LoadGif(const void* data, std::size_t size) {
  UnLoad();
  if (data == nullptr || size == 0) return false;

  auto picture = std::make_unique<Picture>();
  if (LoadAnimation(data, size, picture->animation)) {
    if (!picture->CreateImage(CSize(picture->animation.width, picture->animation.height))) return false;
    picture->CopyFrame(0);
  } else {
    picture->animation = picture_ex::GifAnimation();  // a still picture has no frames of its own
    // The picture service wants COM on this thread (the launcher's UI
    // thread has it once the control container started OLE).
    ComApartment apartment;
    CPicture still;
    if (size > static_cast<std::size_t>(INT_MAX) ||
        !still.LoadFromBytes(static_cast<const BYTE*>(data), static_cast<int>(size)) || !still.HasPicture()) {
      return false;
    }
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    if (FAILED(still.m_pPicture->get_Width(&width)) || FAILED(still.m_pPicture->get_Height(&height))) return false;
    if (!picture->CreateImage(PixelsFromHimetric(width, height))) return false;
    if (!still.Draw(&picture->dc, CRect(0, 0, picture->size.cx, picture->size.cy))) return false;
  }

  m_picture = std::move(picture);
  m_frame = 0;
  if (m_hWnd != nullptr) {
    SetWindowPos(nullptr, 0, 0, m_picture->size.cx, m_picture->size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
  }
  return true;
}

bool CPictureEx::Play() {
  if (m_picture == nullptr || m_hWnd == nullptr) return false;
  if (!IsAnimated()) {
    Invalidate(FALSE);
    UpdateWindow();
    return true;
  }
  if (IsPlaying()) return true;

  std::vector<uint32_t> delays;
  for (const picture_ex::GifFrame& frame : m_picture->animation.frames) delays.push_back(ShownDelay(frame.delay_ms));
  if (m_frame != 0) {
    m_frame = 0;
    RepaintPicture();
  }
  m_animation = picture_ex::AnimationClock::OfThisThread().Start(*this, std::move(delays));
  if (m_animation == 0) return false;
  if (!m_overlay.IsOpen()) m_overlay.Open(m_hWnd, [this](HDC dc) { DrawPicture(dc); });
  return true;
}

void CPictureEx::OnAnimationFrame(int frame) {
  if (m_picture == nullptr || frame == m_frame) return;
  const bool looksDifferent = !m_picture->FramesLookAlike(m_frame, frame);
  m_frame = frame;
  if (!looksDifferent || m_hWnd == nullptr) return;
  const CRect area = PictureArea();
  if (area.IsRectEmpty()) return;
  if (m_overlay.IsOpen()) {
    m_overlay.InvalidateControlRect(area);
  } else {
    ::InvalidateRect(m_hWnd, &area, FALSE);
  }
}

void CPictureEx::Stop() {
  if (m_animation == 0) return;
  picture_ex::AnimationClock::OfThisThread().Stop(m_animation);
  m_animation = 0;
}

void CPictureEx::UnLoad() {
  Stop();
  m_overlay.Close();
  m_picture.reset();
  m_frame = 0;
}

void CPictureEx::SetShownRect(const RECT& rect) {
  if (::EqualRect(&m_shownRect, &rect)) return;
  m_shownRect = rect;
  // The part that shows the picture and the part painted black both move.
  if (m_hWnd != nullptr && m_picture != nullptr) RepaintPicture();
}

void CPictureEx::RepaintPicture() {
  Invalidate(FALSE);
  CRect client;
  GetClientRect(&client);
  m_overlay.InvalidateControlRect(client);
}

CRect CPictureEx::PictureArea() const {
  CRect client;
  GetClientRect(&client);
  const CSize shown = m_shownRect.Width() > 0 ? m_shownRect.Size() : m_picture->size;
  const CRect picture(0, 0, shown.cx, shown.cy);
  CRect area;
  ::IntersectRect(&area, &client, &picture);
  return area;
}

bool CPictureEx::IsAnimated() const { return m_picture != nullptr && m_picture->animation.frames.size() > 1; }

CSize CPictureEx::GetSize() const { return m_picture != nullptr ? m_picture->size : CSize(); }

int CPictureEx::GetFrameCount() const {
  if (m_picture == nullptr) return 0;
  return IsAnimated() ? static_cast<int>(m_picture->animation.frames.size()) : 1;
}

int CPictureEx::GetCurrentFrame() const { return m_picture != nullptr ? m_frame : 0; }

void CPictureEx::DrawPicture(HDC dc) {
  m_picture->CopyFrame(m_frame);
  CRect source(0, 0, m_picture->size.cx, m_picture->size.cy);
  if (m_shownRect.Width() > 0) source = m_shownRect;
  ::BitBlt(dc, 0, 0, source.Width(), source.Height(), m_picture->dc.GetSafeHdc(), source.left, source.top,
           SRCCOPY);

  CRect client;
  GetClientRect(&client);
  HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  const CRect right(std::max(source.Width(), 0), 0, client.right, client.bottom);
  const CRect below(0, std::max(source.Height(), 0), std::min<LONG>(right.left, client.right), client.bottom);
  if (!right.IsRectEmpty()) ::FillRect(dc, &right, black);
  if (!below.IsRectEmpty()) ::FillRect(dc, &below, black);
}

void CPictureEx::OnPaint() {
  if (m_picture == nullptr) {
    Default();
    return;
  }
  CPaintDC dc(this);
  DrawPicture(dc);
}

BOOL CPictureEx::OnEraseBkgnd(CDC* dc) {
  // The picture covers the window; erasing first would only flicker.
  if (m_picture != nullptr) return TRUE;
  return CStatic::OnEraseBkgnd(dc);
}

LRESULT CPictureEx::OnPrintClient(WPARAM dc, LPARAM flags) {
  if (m_picture == nullptr) return Default();
  DrawPicture(reinterpret_cast<HDC>(dc));
  return 0;
}

void CPictureEx::OnDestroy() {
  Stop();
  m_overlay.Destroy();
  CStatic::OnDestroy();
}

LRESULT CPictureEx::OnWindowPosChanged(WPARAM, LPARAM) {
  const LRESULT result = Default();
  // Moved, resized, shown or hidden: the pop-up goes with it.
  m_overlay.Follow();
  return result;
}
