// The bitmap button of the stand-in class library.
#include "platform/classlib/BitmapButton.h"

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled) {
  m_bitmap.DeleteObject();
  m_bitmapSel.DeleteObject();
  m_bitmapFocus.DeleteObject();
  m_bitmapDisabled.DeleteObject();
  if (!m_bitmap.LoadBitmap(up)) return FALSE;
  BOOL ok = TRUE;
  if (down && !m_bitmapSel.LoadBitmap(down)) ok = FALSE;
  if (focus && !m_bitmapFocus.LoadBitmap(focus)) ok = FALSE;
  if (disabled && !m_bitmapDisabled.LoadBitmap(disabled)) ok = FALSE;
  return ok;
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CBitmap* shown = &m_bitmap;
  UINT state = dis->itemState;
  if ((state & ODS_SELECTED) && m_bitmapSel.GetSafeHandle()) shown = &m_bitmapSel;
  else if ((state & ODS_FOCUS) && m_bitmapFocus.GetSafeHandle()) shown = &m_bitmapFocus;
  else if ((state & ODS_DISABLED) && m_bitmapDisabled.GetSafeHandle()) shown = &m_bitmapDisabled;
  if (!shown->GetSafeHandle()) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap* old = memory.SelectObject(shown);
  CRect item(dis->rcItem);
  dc->BitBlt(item.left, item.top, item.Width(), item.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
  memory.DeleteDC();
}
