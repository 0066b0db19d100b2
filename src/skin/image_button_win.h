// CZuButton: the launcher's picture button. It shows one frame of a strip of
// four (normal, hover, pressed, not available) cut from a picture resource of
// type "GIF", keeps what lies under it where the frame has the colour key, and
// sizes itself to one frame. The launcher dialog binds its owner-drawn buttons
// to it by DDX_Control and then calls SetImage.
//
// Keyboard: the button reached with Tab shows a focus cue over its frame, a
// dotted rectangle just inside its edge, while the window shows keyboard cues
// (not after a click while they are hidden: ODS_NOFOCUSRECT, UISF_HIDEFOCUS);
// Space presses it, unless the "not available" look is set. Its window text
// is never drawn: it is the button's name for screen readers.
#pragma once

#include <windows.h>

#include "framework/controls_win.h"
#include "skin/bitmap_view_win.h"

class CZuButton : public CButton {
 public:
  CZuButton() = default;
  ~CZuButton() override;

  // Loads the strip from resource `resourceId` (type "GIF", a GIF or BMP
  // file), remembers the colour key (0x00BBGGRR) and resizes the button to one
  // frame, keeping its top-left corner. Needs the button's window; may be
  // called again at any time. A picture that cannot be loaded leaves a button
  // of size 0 × 0.
  void SetImage(UINT resourceId, COLORREF colourKey);

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  // 1: the "not available" look (frame 3, whatever else holds); any non-zero
  // value swallows left-button presses. The caller invalidates the button
  // after changing it.
  BOOL m_bDisabledLook = FALSE;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseHover(UINT flags, CPoint point);
  void OnMouseLeave();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  LRESULT OnUpdateUiState(WPARAM wParam, LPARAM lParam);

  CZuBmp m_bmp;
  COLORREF m_crTransparent = 0;
  RECT m_rcPlacement{0, 0, 0, 0};  // in the parent's client coordinates
  BOOL m_bTracking = FALSE;        // a hover/leave tracking request is armed
  BOOL m_bHover = FALSE;           // from the hover notification until leaving

 private:
  // Whether a draw request in this item state shows the focus cue.
  bool ShowsFocusCue(UINT itemState) const;
  // Has the parent repaint what lies under the button: the cue's dots on
  // keyed pixels stay on screen until then.
  void RepaintUnderneath();

  bool m_focusCueShown = false;  // the last draw showed the focus cue

  DECLARE_MESSAGE_MAP()
};
