#include "skin/bitmap_view_win.h"

#include "base/owners_win.h"
#include "framework/gdi_win.h"
#include "skin/frame_strip.h"

namespace {

// A 32-bit top-down DIB section selected into a memory DC, so that GDI can
// draw into it and the keyed copy can read and write its pixels.
class PixelCanvas {
 public:
  PixelCanvas(CDC* compatibleWith, int width, int height)
      : m_dc(compatibleWith), m_width(width), m_height(height) {
    void* bits = nullptr;
    if (m_dc.GetSafeHdc() != nullptr && m_bitmap.CreateDibSection32(width, height, &bits)) {
      m_pixels = static_cast<uint8_t*>(bits);
      m_selection = GdiSelection(m_dc.GetSafeHdc(), m_bitmap);
    }
  }
  PixelCanvas(const PixelCanvas&) = delete;
  PixelCanvas& operator=(const PixelCanvas&) = delete;

  bool Ready() const { return m_pixels != nullptr && m_selection.Selected(); }
  CDC* Dc() { return &m_dc; }
  skin::PixelRows Rows() const { return {m_pixels, m_width, m_height, m_width * 4}; }
  skin::ConstPixelRows ConstRows() const { return {m_pixels, m_width, m_height, m_width * 4}; }

 private:
  CMemoryDC m_dc;
  CBitmap m_bitmap;
  int m_width;
  int m_height;
  uint8_t* m_pixels = nullptr;
  // Declared after the DC and the bitmap: the bitmap leaves the DC first.
  GdiSelection m_selection;
};

}  // namespace

CZuBmp::~CZuBmp() { m_picture.FreeImage(); }

void CZuBmp::OnDraw(CDC*) {}

void CZuBmp::DrawFrame(CDC* target, int frame, COLORREF colourKey) {
  const int frameWidth = m_nFrameWidth;
  const int height = m_nImageHeight;
  if (target == nullptr || frameWidth <= 0 || height <= 0 || m_nImageWidth <= 0) return;

  // The whole strip, rendered by the picture service. When it cannot be drawn
  // the strip stays as created (black) and drawing goes on.
  PixelCanvas strip(target, m_nImageWidth, height);
  // What lies under the button now; the frame is keyed onto it.
  PixelCanvas result(target, frameWidth, height);
  if (!strip.Ready() || !result.Ready()) return;

  m_picture.Draw(strip.Dc(), RECT{0, 0, m_nImageWidth, height});
  result.Dc()->BitBlt(0, 0, frameWidth, height, target, 0, 0, SRCCOPY);
  ::GdiFlush();

  if (!skin::DrawKeyedFrame(strip.ConstRows(), frame, colourKey, result.Rows())) return;
  target->BitBlt(0, 0, frameWidth, height, result.Dc(), 0, 0, SRCCOPY);
}
