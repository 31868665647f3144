// The rounded button of the control form.
#include "controls/RoundRectButton.h"

// Draws the hot face as a filled rectangle while the button is hovered or pressed, and hands the
// idle face to CImageButton.
CRoundRectButton::~CRoundRectButton() = default;

int CRoundRectButton::SetRounded(BOOL rounded, BOOL repaint) {
  m_bRounded = rounded;
  if (repaint) Invalidate();
  return 0;
}

DWORD CRoundRectButton::OnDrawBackground(CDC* dc, CRect* rect) {
  if (!m_bMouseOnButton && !m_bIsPressed) return CImageButton::OnDrawBackground(dc, rect);
  CBrush face(m_crColors[ColorHotBack]);
  CPen outline(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush* oldBrush = dc->SelectObject(&face);
  CPen* oldPen = dc->SelectObject(&outline);
  if (m_bRounded) dc->RoundRect(rect, CPoint(8, 8));
  else dc->Rectangle(rect);
  // Both old objects go back before face and outline are destroyed, since a selected GDI object
  // must not be deleted.
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  return 0;
}

DWORD CRoundRectButton::OnDrawBorder(CDC*, CRect*) { return 0; }
