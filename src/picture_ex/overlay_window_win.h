// A window of its own for a child control that repaints often: a small
// top-level pop-up that lies exactly over the visible part of the control
// and paints for it, so that the control's repaints reach the screen without
// touching the surface of the control's top-level window. Under Wine a
// colour-keyed (LWA_COLORKEY) window has its whole surface scanned for its
// shape again on every flush of its drawing; a strip repainted in a window
// of its own costs the tenth of that.
//
// The pop-up is owned by the control's top-level window, so the system keeps
// it above that window in the z-order (it puts itself back there whenever
// that window is raised, as Wine does not always), and a window manager
// keeps it with it (a transient of that window); it has no taskbar button
// (WS_EX_TOOLWINDOW), is never activated (WS_EX_NOACTIVATE, MA_NOACTIVATE),
// and a mouse message on it goes to the window beneath (HTTRANSPARENT), as it
// went to the control's parent. It follows the control: its place and size
// when the control moves, is resized or when its top-level window moves (it
// observes that window's messages through the framework, which must have the
// window bound to an object), and its visibility. While the visible
// part of the control is empty (a bar cut to no width) it stays mapped with
// an empty window region: Wine without a window manager waits 2 s on every
// hide of a window that a window manager would manage. Hiding it with its
// top-level window, and destroying it, still cost those 2 s there.
//
// Every call is made on the thread that owns the control.
#pragma once

#include <windows.h>

#include <functional>

#include "framework/geometry_win.h"
#include "framework/wnd_win.h"

class COverlayWindow : public CWnd, private framework::MessageObserver {
 public:
  // Paints the control's client area, its top-left corner at (0, 0) of `dc`.
  using Painter = std::function<void(HDC dc)>;

  COverlayWindow() = default;
  ~COverlayWindow() override;

  // Has the pop-up show `control` through `painter`, from now on and at once
  // when the control is on screen; the pop-up is made the first time.
  // `control` has a window and keeps it while the overlay shows it. False
  // when the pop-up cannot be made: the control then paints for itself.
  bool Open(HWND control, Painter painter);
  // The pop-up shows nothing from now on and the painter is let go; the
  // window is kept (empty) for a next Open over the same control, since
  // Wine without a window manager takes 2 s to close a shown one.
  void Close();
  // Closes and destroys the pop-up.
  void Destroy();
  // Whether the pop-up shows the control (between Open and Close).
  bool IsOpen() const { return m_hWnd != nullptr && m_painter != nullptr; }

  // Repaints this part of the control's client area.
  void InvalidateControlRect(const RECT& area);
  // Takes the control's place, size and visibility again; the control calls
  // it when it moves, is resized, shown or hidden.
  void Follow();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  // The owner's messages.
  void OnObservedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void Paint();
  void Hide();
  void ShowNothing();
  // Puts the pop-up just above its owner in the z-order, when it is not.
  void KeepAboveOwner();
  void ReleaseOwner();

  HWND m_control = nullptr;
  HWND m_owner = nullptr;  // observed while set
  Painter m_painter;
  // The visible part of the control, in its client coordinates; what the
  // pop-up covers. Empty while the pop-up shows nothing.
  CRect m_shown;
  bool m_regionEmpty = false;  // a window region of nothing is set
};
