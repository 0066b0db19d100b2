// Points, sizes and rectangles: the Win32 records with constructors and the
// few operations that window code uses.
#pragma once

#include <windows.h>

// Adds no fields or virtual functions, so it keeps the memory layout of POINT.
class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x0, int y0) : POINT{x0, y0} {}
  CPoint(POINT point) : POINT(point) {}
  // The packed client coordinates of a mouse message's lParam.
  explicit CPoint(LPARAM packed)
      : POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))} {}

  bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
  bool operator!=(const POINT& other) const { return !(*this == other); }
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
  CSize(SIZE size) : SIZE(size) {}

  bool operator==(const SIZE& other) const { return cx == other.cx && cy == other.cy; }
  bool operator!=(const SIZE& other) const { return !(*this == other); }
};

// Right and bottom lie just outside the rectangle: {10, 10, 30, 20} is 20 wide and 10 high.
class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& rect) : RECT(rect) {}
  CRect(POINT topLeft, SIZE size)
      : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}

  // Negative when the edges are swapped; nothing here normalises them.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Halves round toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  bool IsRectEmpty() const { return ::IsRectEmpty(this) != FALSE; }
  // Points on the left and top edges count as inside, those on the right and bottom edges do not.
  bool PtInRect(POINT point) const { return ::PtInRect(this, point) != FALSE; }
  void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
  // Keeps the size: with left 10 and right 30, an x of 50 shifts both by 40, to 50 and 70.
  void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }

  // Lets Win32 calls take a CRect by name, without the address operator.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  bool operator==(const RECT& other) const { return ::EqualRect(this, &other) != FALSE; }
  bool operator!=(const RECT& other) const { return !(*this == other); }
};
