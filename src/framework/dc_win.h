// Device contexts. CDC is a non-owning view of a device context with the
// drawing calls; the classes derived from it own theirs and release it the way
// it was obtained. Each is move-only where moving makes sense.
#pragma once

#include <windows.h>

#include "framework/geometry_win.h"

class CWnd;

// A device context that someone else owns (a message's DC, a draw request's).
class CDC {
 public:
  explicit CDC(HDC dc = nullptr) : m_hDC(dc) {}
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC() = default;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }

  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
  COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }
  BOOL BitBlt(int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, source, sourceX, sourceY, rop);
  }
  BOOL BitBlt(int x, int y, int width, int height, const CDC* source, int sourceX, int sourceY,
              DWORD rop) {
    return BitBlt(x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, rop);
  }
  void FillSolidRect(const RECT& rect, COLORREF colour);
  int FillRect(const RECT& rect, HBRUSH brush) { return ::FillRect(m_hDC, &rect, brush); }
  BOOL TextOut(int x, int y, const wchar_t* text, int length) {
    return ::TextOutW(m_hDC, x, y, text, length);
  }
  int DrawText(const wchar_t* text, int length, RECT* rect, UINT format) {
    return ::DrawTextW(m_hDC, text, length, rect, format);
  }
  BOOL GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

 protected:
  HDC m_hDC;
};

// The paint DC of a WM_PAINT handler: BeginPaint on construction, EndPaint on
// destruction.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  explicit CPaintDC(HWND window);
  ~CPaintDC() override;
  CPaintDC(CPaintDC&&) = delete;

  PAINTSTRUCT m_ps{};

 private:
  HWND m_hWnd;
};

// A window's client-area DC: GetDC on construction, ReleaseDC on destruction.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  explicit CClientDC(HWND window);
  ~CClientDC() override;
  CClientDC(CClientDC&&) = delete;

 private:
  HWND m_hWnd;
};
