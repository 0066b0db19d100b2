// CFixedDpiLayout: lays the launcher dialog out again from its template 102
// with a font sized for a fixed DPI, so that its controls land on the same
// pixels whatever the system's DPI setting and stay on the skin's artwork.
//
// The arithmetic (font height, base units, dialog units to pixels) and the
// pairing of template items with child windows are portable
// (dialog/fixed_dpi_arithmetic.h, dialog/template_control_match.h); this
// class measures the base units on the dialog's paint DC, enumerates the
// children and moves the windows. The template is the one the dialog was
// created from, read once at start-up.
//
// Use, in the dialog's OnInitDialog after the base initialisation:
//   m_layout.Apply(template 102, this, 96.0);
// and in the dialog's destructor, while its window still exists:
//   m_layout.Restore();
// Restore gives the controls their previous font back before the layout font
// is deleted, so no control is left holding a deleted font.
#pragma once

#include <windows.h>

#include <vector>

#include "base/dialog_template.h"
#include "framework/gdi_win.h"

class CWnd;

class CFixedDpiLayout {
 public:
  CFixedDpiLayout() = default;
  CFixedDpiLayout(const CFixedDpiLayout&) = delete;
  CFixedDpiLayout& operator=(const CFixedDpiLayout&) = delete;
  // Restores a layout still in force.
  ~CFixedDpiLayout();

  // Lays `dialog` out from `dialogTemplate` (the template it was created
  // from) with the template's font sized for `dpi`: the dialog gets the
  // client area of the template's size, every control its template rectangle
  // (except those with window style 0x800, which keep their own), and the
  // dialog and every control the layout font. A layout in force is restored
  // first. False when nothing was applied (no dialog window, no font) or when
  // the base units could not be measured (the font is then in force and
  // Restore takes it back).
  bool Apply(const DialogTemplate& dialogTemplate, CWnd* dialog, double dpi);

  // Gives the dialog and the controls that Apply gave the layout font their
  // previous font back and deletes the layout font. Positions stay as Apply
  // left them. Nothing when no layout is in force.
  void Restore();

  // The dialog laid out; null while no layout is in force.
  HWND DialogWindow() const { return m_dialog; }
  HFONT LayoutFont() const { return m_layoutFont.GetSafeHandle(); }
  HFONT PreviousFont() const { return m_previousFont; }

 private:
  HWND m_dialog = nullptr;
  CFont m_layoutFont;
  HFONT m_previousFont = nullptr;
  std::vector<HWND> m_controls;  // the controls given the layout font
};
