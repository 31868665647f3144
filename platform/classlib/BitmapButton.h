// The class library's bitmap button: an owner-drawn push button that shows a bitmap for its
// state: up, down (while pushed), focused and disabled. A state without its own bitmap shows the
// up bitmap. The button's window must have the owner-draw style.
#pragma once

#include "platform/classlib/Button.h"

class CBitmapButton : public CButton {
 public:
  CBitmapButton() = default;
  // Loads the bitmaps by resource id, 0 for none; the old ones are deleted first. FALSE when a
  // named bitmap cannot be loaded (the up bitmap is required).
  BOOL LoadBitmaps(UINT up, UINT down = 0, UINT focus = 0, UINT disabled = 0);

 protected:
  // Copies the state's bitmap to the item rectangle, at its own size.
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  CBitmap m_bitmap;
  CBitmap m_bitmapSel;
  CBitmap m_bitmapFocus;
  CBitmap m_bitmapDisabled;
};
