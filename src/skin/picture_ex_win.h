// CPictureEx: a static control that shows a picture and plays a GIF89a
// animation in an endless loop.
//
// The frames are decoded and composed once, when the picture is loaded
// (skin/gif_animation.h). Play starts a worker thread of the control's own
// that steps through the frames by their delays: it publishes the number of
// the frame to show and invalidates the window, nothing more. Painting, on
// the window's own thread, copies that frame into the off-screen image (a
// DIB section of the picture's logical screen size) and from there the shown
// rectangle to the window's top-left corner. So the two threads share one
// number and the window handle, and no lock is needed.
//
// Data that is no GIF, or a GIF of one frame, is a still picture: the
// system's OLE picture service renders it once into the off-screen image.
//
// Every call is made on the thread that owns the window. Window destruction
// (and the object's) stops the animation thread.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>

#include "framework/controls_win.h"
#include "framework/geometry_win.h"

class CPictureEx : public CStatic {
 public:
  // How long Stop waits for the animation thread.
  static constexpr DWORD kStopTimeoutMs = 5000;

  // Creates the control's manual-reset exit event.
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

  // Starts the animation thread when the picture has more than one frame,
  // else draws the still picture once. True when it did; false without a
  // picture or a window, or when the thread could not be started. Playing
  // again while the animation runs changes nothing.
  bool Play();
  // Ends the animation thread: sets the exit event, waits for the thread up
  // to kStopTimeoutMs, closes its handle and resets the event. The frame
  // then shown stays on screen.
  void Stop();
  // Stops and releases the picture; the control paints as a plain static
  // control again.
  void UnLoad();

  // The part of the off-screen image that painting copies to the window's
  // top-left corner. While its width is 0 or less the whole picture is
  // copied. It starts empty and loading keeps it.
  void SetShownRect(const RECT& rect);
  CRect GetShownRect() const { return m_shownRect; }

  bool IsLoaded() const { return m_picture != nullptr; }
  bool IsAnimated() const;
  bool IsPlaying() const { return m_thread != nullptr; }
  // The picture's logical screen; 0 x 0 without a picture.
  CSize GetSize() const;
  int GetFrameCount() const;
  // The frame the next paint shows.
  int GetCurrentFrame() const;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  LRESULT OnPrintClient(WPARAM dc, LPARAM flags);
  void OnDestroy();

  DECLARE_MESSAGE_MAP()

 private:
  struct HandleCloser {
    void operator()(HANDLE handle) const;
  };
  using OwnedHandle = std::unique_ptr<void, HandleCloser>;

  struct Picture;       // the frames and the off-screen image
  struct SharedState;   // what the control and its animation thread share
  struct AnimationRun;  // what one animation thread owns
  static DWORD WINAPI AnimationThread(void* run);

  // Copies the shown part of the current frame to `dc`, the rest of the
  // client area black (the black rectangle the control stands for).
  void DrawPicture(HDC dc);

  std::unique_ptr<Picture> m_picture;
  std::shared_ptr<SharedState> m_shared;
  OwnedHandle m_thread;
  CRect m_shownRect;
};
