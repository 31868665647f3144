// The docking bar with a gripper and a close button.
#include "controls/CoolBar.h"

IMPLEMENT_DYNAMIC(CCoolBar, CSizingControlBar)

namespace {
// Must equal m_cyGripper: NcCalcClient takes that much from the client area, and NcPaintGripper
// steps back by this much to draw in it.
constexpr int kGripper = 12;

int FaceFound(LPCTSTR, LPARAM found) {
  *reinterpret_cast<BOOL*>(found) = TRUE;
  // Zero ends the enumeration; one call is enough to prove that the face exists.
  return 0;
}
}  // namespace

CCoolBar::CCoolBar() {
  m_dwSCBStyle &= ~static_cast<DWORD>(0x0F);
  m_dwSCBStyle |= SCBS_SIZECHILD;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  BOOL found = FALSE;
  EnumFontFamilies(&dc, "宋体", FaceFound, reinterpret_cast<LPARAM>(&found));
  m_strFaceName = found ? "宋体" : "Tahoma";
}

CCoolBar::~CCoolBar() = default;

BOOL CCoolBar::Create(LPCTSTR title, CWnd* parent, CSize size, BOOL gripper, UINT id, DWORD style) {
  // Set before the base creates the window, so that notifications sent during creation already
  // have a target.
  m_hNotifyWnd = parent ? parent->GetSafeHwnd() : nullptr;
  return CSizingControlBar::Create(title, parent, size, gripper, id, style);
}

BOOL CCoolBar::Create(LPCTSTR title, CWnd* parent, UINT id, DWORD style) {
  m_hNotifyWnd = parent ? parent->GetSafeHwnd() : nullptr;
  return CSizingControlBar::Create(title, parent, id, style);
}

// Reserves the gripper's space and places the close button in it, in screen coordinates until the
// last two lines make it window-relative. With the window at (100, 50) and a base client area of
// right 300 and top 55, a side-docked bar gets top 67 and the button at (188, 3).
void CCoolBar::NcCalcClient(LPRECT rc, UINT nDockBarID) {
  CRect window;
  GetWindowRect(&window);
  CSizingControlBar::NcCalcClient(rc, nDockBarID);
  if (!HasGripper()) return;
  if (nDockBarID == AFX_IDW_DOCKBAR_TOP || nDockBarID == AFX_IDW_DOCKBAR_BOTTOM) {
    rc->left += m_cyGripper;
    m_biHide.x = rc->left - 14;
    m_biHide.y = rc->top;
  } else {
    rc->top += m_cyGripper;
    m_biHide.x = rc->right - 12;
    m_biHide.y = rc->top - 14;
  }
  m_biHide.x -= window.left;
  m_biHide.y -= window.top;
}

void CCoolBar::NcPaintGripper(CDC* dc, CRect rcClient) {
  if (!HasGripper()) return;
  CRect grip = rcClient;
  grip.DeflateRect(1, 1);
  CRect strip;
  CPoint across;
  // The strips run beside the client area here and above it otherwise, stopping 3 pixels short of
  // the 13-pixel button. With rcClient.left at 12 they cover x 1 to 4 and 4 to 7.
  if (IsHorzDocked()) {
    strip.SetRect(grip.left - kGripper, m_biHide.y + 16, grip.left - kGripper + 3, grip.bottom);
    across = CPoint(3, 0);
  } else {
    strip.SetRect(grip.left, grip.top - kGripper, m_biHide.x - 3, grip.top - kGripper + 3);
    across = CPoint(0, 3);
  }
  const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
  dc->Draw3dRect(&strip, hi, sh);
  strip.OffsetRect(across);
  dc->Draw3dRect(&strip, hi, sh);
  DrawCloseButton(dc);
}

void CCoolBar::DrawCloseButton(CDC* dc) const {
  CRect r(m_biHide.x, m_biHide.y, m_biHide.x + kCloseSize, m_biHide.y + kCloseSize);
  const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
  if (m_biHide.bPushed) dc->Draw3dRect(&r, sh, hi);
  else if (m_biHide.bRaised) dc->Draw3dRect(&r, hi, sh);

  // The glyph "r" of the symbol font is the close cross; a 6-point font at the screen's
  // resolution.
  const int tenths = 60 * 96 / dc->GetDeviceCaps(LOGPIXELSX);
  QFont marlett(QStringLiteral("Marlett"));
  // At 96 dpi this is 60 * 96 / 720 = 8 pixels; at 192 dpi tenths is 30 and the result is 8 again,
  // so the cross keeps fitting the fixed-size button.
  marlett.setPixelSize(std::max(1, tenths * dc->GetDeviceCaps(LOGPIXELSY) / 720));
  marlett.setStyleStrategy(QFont::NoAntialias);
  CFont font;
  font.CreateFontIndirect(marlett);
  CFont* oldFont = dc->SelectObject(&font);
  const COLORREF oldColor = dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->TextOut(m_biHide.x + 3, m_biHide.y + 3, "r");
  // The old font goes back before the local one is destroyed at the end of the scope.
  dc->SelectObject(oldFont);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

UINT CCoolBar::OnNcHitTest(CPoint screen) {
  const UINT hit = CSizingControlBar::OnNcHitTest(screen);
  // A base answer other than HTCLIENT wins over the button.
  if (hit != HTCLIENT) return hit;
  CRect window;
  GetWindowRect(&window);
  CRect button(m_biHide.x + window.left, m_biHide.y + window.top, m_biHide.x + window.left + kCloseSize,
               m_biHide.y + window.top + kCloseSize);
  return button.PtInRect(screen) ? HTCLOSE : hit;
}

void CCoolBar::OnNcLButtonUp(UINT hitTest, CPoint screen) {
  if (hitTest == HTCLOSE) {
    if (m_pDockSite) m_pDockSite->ShowControlBar(this, FALSE, FALSE);
    else ShowWindow(SW_HIDE);
  }
  CSizingControlBar::OnNcLButtonUp(hitTest, screen);
}

LRESULT CCoolBar::OnSetText(WPARAM wParam, LPARAM lParam) {
  LRESULT result = CSizingControlBar::OnSetText(wParam, lParam);
  SendMessage(WM_NCPAINT);
  return result;
}

// Reports the notification as handled, so the child gets 0 whatever the target answers.
BOOL CCoolBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  ::SendMessage(m_hNotifyWnd, WM_NOTIFY, wParam, lParam);
  if (result) *result = 0;
  return TRUE;
}

void CCoolBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {
  if (!IsWindowVisible()) return;
  CPoint pt;
  ::GetCursorPos(&pt);
  // Asking through WM_NCHITTEST reaches OnNcHitTest, so the look of the button and its click use
  // the same rectangle.
  const BOOL hit = static_cast<UINT>(SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y))) == HTCLOSE;
  const BOOL down = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
  BOOL needPaint = FALSE;
  const BOOL pushed = hit && down, raised = hit && !down;
  // Repainting only on a change keeps repeated idle updates from redrawing the frame each time.
  if (pushed != m_biHide.bPushed || raised != m_biHide.bRaised) {
    m_biHide.bPushed = pushed;
    m_biHide.bRaised = raised;
    needPaint = TRUE;
  }
  const BOOL active = ::IsChild(m_hWnd, ::GetFocus());
  if (active != m_bActive) {
    m_bActive = active;
    needPaint = TRUE;
  }
  if (needPaint) SendMessage(WM_NCPAINT);
}
