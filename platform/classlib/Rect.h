// Point, size and rectangle values with the helpers the windows use. A rectangle covers the
// pixels from left to right - 1 and from top to bottom - 1.
#pragma once

#include <algorithm>

#include "platform/classlib/WinUser.h"

// Adds construction, comparison and arithmetic to the plain POINT, SIZE and RECT structures, and
// converts from them implicitly, so both kinds mix freely in calls. CRect builds on the other two
// for its corners and extent. Its right and bottom edges are exclusive, and the emptiness, hit and
// intersection tests all rely on that.
class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x0, int y0) : POINT{x0, y0} {}
  CPoint(POINT p) : POINT(p) {}
  CPoint operator+(POINT o) const { return {x + o.x, y + o.y}; }
  CPoint operator-(POINT o) const { return {x - o.x, y - o.y}; }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
};

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
  CSize(SIZE s) : SIZE(s) {}
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& r) : RECT(r) {}
  // Dereferences the pointer at once, so it must not be null.
  CRect(const RECT* r) : RECT(*r) {}
  CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return {Width(), Height()}; }
  CPoint TopLeft() const { return {left, top}; }
  CPoint BottomRight() const { return {right, bottom}; }
  // Integer division drops the half: left 0 and right 5 give 2.
  CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  // Moves both sides, so the width grows by 2 * dx; negative values shrink the rectangle and can
  // invert it.
  void InflateRect(int dx, int dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // The arguments are worked out before any field is written, so a or b may be this rectangle.
  // (0,0,10,10) with (5,5,20,20) gives (5,5,10,10); with (10,0,20,10) the edges merely touch, so
  // the result is all zeros and FALSE.
  BOOL IntersectRect(const RECT& a, const RECT& b) {
    SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    if (IsRectEmpty()) { SetRectEmpty(); return FALSE; }
    return TRUE;
  }
  bool operator==(const RECT& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
};
