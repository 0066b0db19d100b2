// GDI objects that release what they own: fonts, brushes, bitmaps, pens and
// icons; a memory DC; the restore of a selected object. All move-only; Detach()
// hands the handle over without releasing it.
#pragma once

#include <windows.h>

#include <utility>

#include "base/owners_win.h"
#include "framework/dc_win.h"

// One owned GDI object (DeleteObject on destruction).
template <typename Handle>
class CGdiObjectT {
 public:
  CGdiObjectT() = default;
  explicit CGdiObjectT(Handle object) : m_hObject(object) {}
  CGdiObjectT(const CGdiObjectT&) = delete;
  CGdiObjectT& operator=(const CGdiObjectT&) = delete;
  CGdiObjectT(CGdiObjectT&& other) noexcept : m_hObject(other.Detach()) {}
  CGdiObjectT& operator=(CGdiObjectT&& other) noexcept {
    if (this != &other) {
      DeleteObject();
      m_hObject = other.Detach();
    }
    return *this;
  }
  ~CGdiObjectT() { DeleteObject(); }

  Handle GetSafeHandle() const { return m_hObject; }
  operator Handle() const { return m_hObject; }

  // Releases the object now; TRUE when there was one and it was deleted.
  BOOL DeleteObject() {
    if (m_hObject == nullptr) return FALSE;
    const BOOL deleted = ::DeleteObject(m_hObject);
    m_hObject = nullptr;
    return deleted;
  }
  // Takes ownership; releases the object held before.
  void Attach(Handle object) {
    DeleteObject();
    m_hObject = object;
  }
  Handle Detach() {
    Handle object = m_hObject;
    m_hObject = nullptr;
    return object;
  }

 protected:
  // Stores a newly created object; FALSE when creation failed.
  BOOL Take(Handle object) {
    Attach(object);
    return object != nullptr;
  }

  Handle m_hObject = nullptr;
};

class CFont : public CGdiObjectT<HFONT> {
 public:
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                  BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const wchar_t* faceName) {
    return Take(::CreateFontW(height, width, escapement, orientation, weight, italic, underline,
                              strikeOut, charSet, outPrecision, clipPrecision, quality,
                              pitchAndFamily, faceName));
  }
  BOOL CreateFontIndirect(const LOGFONTW* logFont) { return Take(::CreateFontIndirectW(logFont)); }
};

class CBrush : public CGdiObjectT<HBRUSH> {
 public:
  BOOL CreateSolidBrush(COLORREF colour) { return Take(::CreateSolidBrush(colour)); }
};

class CPen : public CGdiObjectT<HPEN> {
 public:
  BOOL CreatePen(int style, int width, COLORREF colour) {
    return Take(::CreatePen(style, width, colour));
  }
};

class CBitmap : public CGdiObjectT<HBITMAP> {
 public:
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Take(::CreateCompatibleBitmap(dc ? dc->GetSafeHdc() : nullptr, width, height));
  }
  BOOL CreateCompatibleBitmap(HDC dc, int width, int height) {
    return Take(::CreateCompatibleBitmap(dc, width, height));
  }
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return Take(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
  }
  // A top-down 32-bit DIB section; *bits receives its pixels (BGRA).
  BOOL CreateDibSection32(int width, int height, void** bits);
  BOOL GetBitmap(BITMAP* info) const {
    return ::GetObjectW(m_hObject, sizeof(BITMAP), info) == sizeof(BITMAP);
  }
};

// An icon or cursor this code created (not a shared one from LoadIcon).
class CIcon {
 public:
  CIcon() = default;
  explicit CIcon(HICON icon) : m_hIcon(icon) {}
  CIcon(const CIcon&) = delete;
  CIcon& operator=(const CIcon&) = delete;
  CIcon(CIcon&& other) noexcept : m_hIcon(other.Detach()) {}
  CIcon& operator=(CIcon&& other) noexcept {
    if (this != &other) Attach(other.Detach());
    return *this;
  }
  ~CIcon() { Destroy(); }

  HICON GetSafeHandle() const { return m_hIcon; }
  operator HICON() const { return m_hIcon; }
  // Loads a private copy of an icon resource at its default size.
  BOOL Load(HINSTANCE module, const wchar_t* name, int width = 0, int height = 0);
  void Destroy() {
    if (m_hIcon != nullptr) ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
  }
  void Attach(HICON icon) {
    Destroy();
    m_hIcon = icon;
  }
  HICON Detach() {
    HICON icon = m_hIcon;
    m_hIcon = nullptr;
    return icon;
  }

 private:
  HICON m_hIcon = nullptr;
};

// A memory DC compatible with another DC (the screen's for null); DeleteDC on
// destruction. Whatever is selected into it must be selected out first
// (CScopedSelect), so declare the selections after the DC.
class CMemoryDC : public CDC {
 public:
  CMemoryDC() = default;
  explicit CMemoryDC(HDC compatibleWith) { m_hDC = ::CreateCompatibleDC(compatibleWith); }
  explicit CMemoryDC(CDC* compatibleWith)
      : CMemoryDC(compatibleWith ? compatibleWith->GetSafeHdc() : nullptr) {}
  CMemoryDC(CMemoryDC&& other) noexcept { m_hDC = std::exchange(other.m_hDC, nullptr); }
  CMemoryDC& operator=(CMemoryDC&& other) noexcept {
    if (this != &other) {
      Delete();
      m_hDC = std::exchange(other.m_hDC, nullptr);
    }
    return *this;
  }
  ~CMemoryDC() override { Delete(); }

  BOOL CreateCompatibleDC(CDC* compatibleWith) {
    Delete();
    m_hDC = ::CreateCompatibleDC(compatibleWith ? compatibleWith->GetSafeHdc() : nullptr);
    return m_hDC != nullptr;
  }
  void Delete() {
    if (m_hDC != nullptr) ::DeleteDC(m_hDC);
    m_hDC = nullptr;
  }
  HDC Detach() { return std::exchange(m_hDC, nullptr); }
};

// Selects an object into a DC and selects the previous one back when the
// scope ends (the base library's GdiSelection, taking a CDC too).
class CScopedSelect : public GdiSelection {
 public:
  using GdiSelection::GdiSelection;
  CScopedSelect(CDC& dc, HGDIOBJ object) : GdiSelection(dc.GetSafeHdc(), object) {}
};
