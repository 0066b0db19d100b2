// CPictureEx: a static control that shows a picture and plays a GIF89a
// animation in an endless loop.
//
// The frames are decoded and composed once, when the picture is loaded
// (picture_ex/gif_animation.h). Play hands the frame delays to the animation clock
// of the window's thread (picture_ex/animation_clock_win.h), which plays every
// animated picture of that thread: frames of two pictures that come due
// together change in one tick and reach the screen in one repaint, and no
// picture has a thread of its own. When its frame changes, the control
// invalidates only the part that shows the picture, and only when the new
// frame looks different; a control cut to no width invalidates nothing.
// Painting copies that frame into the off-screen image (a DIB section of the
// picture's logical screen size) and from there the shown rectangle to the
// window's top-left corner.
//
// While an animation plays, its frames reach the screen through a small
// pop-up of the control's own that lies exactly over it and paints the same
// pixels (picture_ex/overlay_window_win.h): the frame changes then repaint that
// pop-up only, never the surface of the window the control lies in (under
// Wine a colour-keyed window's whole surface is scanned for its shape on
// every flush). The control itself still paints, with the frame of the
// moment, whenever its own window is repainted (a move, a new shown
// rectangle, WM_PRINTCLIENT), so what lies under the pop-up is the picture
// too. Without the pop-up (it could not be made) the frames repaint the
// control.
//
// Data that is no GIF, or a GIF of one frame, is a still picture: the
// system's OLE picture service renders it once into the off-screen image.
//
// Every call is made on the thread that owns the window. Window destruction
// (and the object's) stops the animation.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>

#include "framework/controls_win.h"
#include "framework/geometry_win.h"
#include "picture_ex/animation_clock_win.h"
#include "picture_ex/overlay_window_win.h"

class CPictureEx : public CStatic, private picture_ex::AnimationClock::Listener {
 public:
  CPictureEx();
  ~CPictureEx() override;

  // Loads the resource of type "GIF" with this id from the application's
  // resource module (AfxGetResourceHandle) through LoadGif.
  bool LoadGifResource(UINT id);
  // Stops and releases any picture held, then loads this one from memory
  // (the bytes are not kept). When the control has a window, it is sized to
  // the picture's logical screen, keeping its position and z-order. False
  // when the data makes no picture; the control is then empty.
  bool LoadGif(const void* data, std::size_t size);

  // Starts the animation from its first frame when the picture has more
  // than one frame, else draws the still picture once. True when it did;
  // false without a picture or a window, or when the clock could not start.
  // Playing again while the animation runs changes nothing.
  bool Play();
  // Ends the animation at once: no frame changes after it returns, and the
  // frame then shown stays on screen. Nothing of the run is left behind to
  // drive a later animation.
  void Stop();
  // Stops and releases the picture; the control paints as a plain static
  // control again.
  void UnLoad();

  // The part of the off-screen image that painting copies to the window's
  // top-left corner. While its width is 0 or less the whole picture is
  // copied. It starts empty and loading keeps it. A change repaints the
  // window.
  void SetShownRect(const RECT& rect);
  CRect GetShownRect() const { return m_shownRect; }

  bool IsLoaded() const { return m_picture != nullptr; }
  bool IsAnimated() const;
  bool IsPlaying() const { return m_animation != 0; }
  // The picture's logical screen; 0 x 0 without a picture.
  CSize GetSize() const;
  int GetFrameCount() const;
  // The frame the next paint shows.
  int GetCurrentFrame() const;
  // The pop-up that shows the playing animation on screen; null when there
  // is none (no animation played yet, or it could not be made).
  HWND GetOverlayWindow() const { return m_overlay.GetSafeHwnd(); }

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  LRESULT OnPrintClient(WPARAM dc, LPARAM flags);
  void OnDestroy();
  LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  struct Picture;  // the frames and the off-screen image

  void OnAnimationFrame(int frame) override;
  // The part of the client area that shows the picture (the rest is black).
  CRect PictureArea() const;
  // Copies the shown part of the current frame to `dc`, the rest of the
  // client area black (the black rectangle the control stands for).
  void DrawPicture(HDC dc);
  // Repaints the whole control, and the pop-up over it.
  void RepaintPicture();

  std::unique_ptr<Picture> m_picture;
  picture_ex::AnimationClock::Id m_animation = 0;  // 0 while not playing
  int m_frame = 0;                           // the frame painting shows
  CRect m_shownRect;
  // Declared last: it goes first, while the picture it paints is still here.
  COverlayWindow m_overlay;
};
