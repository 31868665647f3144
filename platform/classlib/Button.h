// The class library's button: push buttons, check boxes, radio buttons, group boxes, and
// owner-drawn buttons whose object paints them in DrawItem with the item state (selected while
// pushed, focus, disabled).
#pragma once

#include "platform/classlib/Wnd.h"

class CButton : public CWnd {
 public:
  CButton() = default;
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  int GetCheck() const;
  void SetCheck(int check);
  UINT GetState() const;
  void SetState(BOOL highlight);
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);

 protected:
  void DrawItem(LPDRAWITEMSTRUCT dis) override {}
};

namespace classlib {
// The window procedure of the "Button" window class.
LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace classlib
