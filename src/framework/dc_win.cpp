/*
 * Fills rectangles and ties window DCs to an object's lifetime: the constructor obtains the DC
 * from the window, the destructor gives it back by the matching call.
 */
#include "framework/dc_win.h"

#include "framework/wnd_win.h"

void CDC::FillSolidRect(const RECT& rect, COLORREF colour) {
  // ETO_OPAQUE paints the rectangle in the background colour, without a brush; the caller's colour
  // is then restored.
  const COLORREF previous = ::SetBkColor(m_hDC, colour);
  ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  ::SetBkColor(m_hDC, previous);
}

CPaintDC::CPaintDC(CWnd* window) : CPaintDC(window ? window->GetSafeHwnd() : nullptr) {}

CPaintDC::CPaintDC(HWND window) : m_hWnd(window) {
  if (m_hWnd != nullptr) m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
  if (m_hWnd != nullptr) ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* window) : CClientDC(window ? window->GetSafeHwnd() : nullptr) {}

CClientDC::CClientDC(HWND window) : m_hWnd(window) { m_hDC = ::GetDC(m_hWnd); }

CClientDC::~CClientDC() {
  if (m_hDC != nullptr) ::ReleaseDC(m_hWnd, m_hDC);
}
