// GDI objects that release what they own: fonts, brushes, bitmaps, pens and
// icons; a memory DC; the restore of a selected object. All move-only; Detach()
// hands the handle over without releasing it.
#pragma once

#include <windows.h>

#include "base/owners_win.h"
#include "framework/dc_win.h"

// One owned GDI object (DeleteObject on destruction): the base library's
// owner with the framework's names.
template <typename Handle>
class CGdiObjectT {
 public:
  CGdiObjectT() = default;
  explicit CGdiObjectT(Handle object) : m_object(object) {}

  Handle GetSafeHandle() const { return m_object.Get(); }
  operator Handle() const { return m_object.Get(); }

  // Releases the object now; TRUE when there was one and it was deleted.
  BOOL DeleteObject() {
    if (!m_object) return FALSE;
    return ::DeleteObject(m_object.Detach());
  }
  // Takes ownership; releases the object held before.
  void Attach(Handle object) { m_object.Reset(object); }
  Handle Detach() { return m_object.Detach(); }

 protected:
  // Stores a newly created object; FALSE when creation failed.
  BOOL Take(Handle object) {
    Attach(object);
    return object != nullptr;
  }

  UniqueGdiObject<Handle> m_object;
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
    return ::GetObjectW(m_object.Get(), sizeof(BITMAP), info) == sizeof(BITMAP);
  }
};

// An icon or cursor this code created (not a shared one from LoadIcon).
class CIcon {
 public:
  CIcon() = default;
  explicit CIcon(HICON icon) : m_icon(icon) {}

  HICON GetSafeHandle() const { return m_icon.Get(); }
  operator HICON() const { return m_icon.Get(); }
  // Loads a private copy of an icon resource at its default size.
  BOOL Load(HINSTANCE module, const wchar_t* name, int width = 0, int height = 0);
  void Destroy() { m_icon.Reset(); }
  void Attach(HICON icon) { m_icon.Reset(icon); }
  HICON Detach() { return m_icon.Detach(); }

 private:
  UniqueIcon m_icon;
};

// A memory DC compatible with another DC (the screen's for null); DeleteDC on
// destruction. Whatever is selected into it must be selected out first
// (CScopedSelect), so declare the selections after the DC. The base
// library's owner holds the DC; CDC's view of it follows.
class CMemoryDC : public CDC {
 public:
  CMemoryDC() = default;
  explicit CMemoryDC(HDC compatibleWith) { Own(::CreateCompatibleDC(compatibleWith)); }
  explicit CMemoryDC(CDC* compatibleWith)
      : CMemoryDC(compatibleWith ? compatibleWith->GetSafeHdc() : nullptr) {}
  CMemoryDC(CMemoryDC&& other) noexcept { Own(other.Detach()); }
  CMemoryDC& operator=(CMemoryDC&& other) noexcept {
    if (this != &other) Own(other.Detach());
    return *this;
  }

  BOOL CreateCompatibleDC(CDC* compatibleWith) {
    Own(::CreateCompatibleDC(compatibleWith ? compatibleWith->GetSafeHdc() : nullptr));
    return m_hDC != nullptr;
  }
  void Delete() { Own(nullptr); }
  HDC Detach() {
    m_hDC = nullptr;
    return m_owned.Detach();
  }

 private:
  void Own(HDC dc) {
    m_owned.Reset(dc);
    m_hDC = m_owned.Get();
  }

  UniqueDc m_owned;
};

// Selects an object into a DC and selects the previous one back when the
// scope ends (the base library's GdiSelection, taking a CDC too).
class CScopedSelect : public GdiSelection {
 public:
  using GdiSelection::GdiSelection;
  CScopedSelect(CDC& dc, HGDIOBJ object) : GdiSelection(dc.GetSafeHdc(), object) {}
};
