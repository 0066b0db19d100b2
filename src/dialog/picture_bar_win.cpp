#include "dialog/picture_bar_win.h"

#include <algorithm>

#include "dialog/picture_bar.h"

int PictureBarFullWidth(const CPictureEx& control) {
  CRect window;
  control.GetWindowRect(&window);
  return window.Width();
}

void ResizePictureBar(CPictureEx& control, int width) {
  // A negative width such as -5 becomes 0.
  width = std::max(width, 0);
  CRect window;
  control.GetWindowRect(&window);
  // Screen to the parent's client coordinates (mirrored parents included).
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control.GetSafeHwnd()), reinterpret_cast<POINT*>(&window), 2);
  const int height = window.Height();
  control.MoveWindow(window.left, window.top, width, height, TRUE);
  control.SetShownRect(CRect(0, 0, width, height));
}

bool CPictureBar::Prepare(UINT animation) {
  if (!m_picture.LoadGifResource(animation)) return false;
  m_picture.Play();
  m_fullWidth = PictureBarFullWidth(m_picture);
  return true;
}

void CPictureBar::Cut(float fraction) {
  if (m_picture.GetSafeHwnd() == nullptr) return;
  ResizePictureBar(m_picture, PictureBarWidth(m_fullWidth, fraction));
}
