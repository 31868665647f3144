// The docking-bar kit: non-client area (border, sizing edge, gripper), edge dragging, sizes per
// orientation, and the translation of mouse input over the non-client area into non-client
// messages.
#include "platform/classlib/SizingControlBar.h"

#include <algorithm>

#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/SCBMiniDockFrameWnd.h"

// Keeps one size each for horizontal docking, vertical docking and floating, with m_nDockBarID
// telling which applies. RecalcNcArea derives m_rcClient, in the bar's own coordinates, from the
// window size and the sizing edges, and both hit testing and border painting work from it.
// WindowProc turns client mouse input into edge presses, which Track follows until release, or
// into docking drags handled by the dock context. The floating frame at the end resizes its bar
// along with itself.
IMPLEMENT_DYNAMIC(CSizingControlBar, CControlBar)
IMPLEMENT_DYNCREATE(CSCBMiniDockFrameWnd, CMiniDockFrameWnd)

namespace {
constexpr int kBorder = 2;  // pixels of plain border on a side without a sizing edge
constexpr int kEdge = 5;    // pixels of a sizing edge

// The first matching side wins, in the order top, bottom, left, right. With no side the result is
// 0, which counts as neither horizontal nor vertical and gets no default sizing edge.
UINT DockBarOfStyle(DWORD style) {
  if (style & CBRS_ALIGN_TOP) return AFX_IDW_DOCKBAR_TOP;
  if (style & CBRS_ALIGN_BOTTOM) return AFX_IDW_DOCKBAR_BOTTOM;
  if (style & CBRS_ALIGN_LEFT) return AFX_IDW_DOCKBAR_LEFT;
  if (style & CBRS_ALIGN_RIGHT) return AFX_IDW_DOCKBAR_RIGHT;
  return 0;
}

// Edges named in the style replace the default, which is the single edge facing the middle of the
// frame: a bar docked left is sized by its right edge. The floating test comes first, so even
// named edges are dropped there.
DWORD EdgesFor(DWORD scbStyle, UINT dockBarId) {
  if (dockBarId == AFX_IDW_DOCKBAR_FLOAT) return 0;  // the floating frame does the sizing
  if (scbStyle & SCBS_EDGEALL) return scbStyle & SCBS_EDGEALL;
  switch (dockBarId) {
    case AFX_IDW_DOCKBAR_LEFT: return SCBS_EDGERIGHT;
    case AFX_IDW_DOCKBAR_RIGHT: return SCBS_EDGELEFT;
    case AFX_IDW_DOCKBAR_TOP: return SCBS_EDGEBOTTOM;
    case AFX_IDW_DOCKBAR_BOTTOM: return SCBS_EDGETOP;
    default: return 0;
  }
}
}  // namespace

CSizingControlBar::CSizingControlBar() = default;
CSizingControlBar::~CSizingControlBar() = default;

// Fails without a parent or when the bar already has a window. A parent that is not a CFrameWnd is
// accepted, but the bar then joins no dock site and Track sizes it directly.
BOOL CSizingControlBar::Create(LPCTSTR title, CWnd* parent, CSize sizeDefault, BOOL gripper, UINT id, DWORD style) {
  if (!parent || m_hWnd) return FALSE;
  m_szHorz = m_szVert = m_szFloat = sizeDefault;
  m_bGripper = gripper;
  m_dwStyle = style & CBRS_ALL;
  m_nDockBarID = DockBarOfStyle(m_dwStyle);
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, GetSysColorBrush(COLOR_BTNFACE));
  // The CBRS bits are kept in m_dwStyle and must not reach the window style, where the same bits
  // could mean something else.
  DWORD windowStyle = (style & ~CBRS_ALL) | WS_CHILD | WS_CLIPCHILDREN;
  if (!CWnd::Create(cls, title, windowStyle, CRect(0, 0, sizeDefault.cx, sizeDefault.cy), parent, id)) return FALSE;
  if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
    JoinDockSite(frame);
    frame->RecalcLayout();
  }
  RecalcNcArea();
  return TRUE;
}

BOOL CSizingControlBar::Create(LPCTSTR title, CWnd* parent, UINT id, DWORD style) {
  return Create(title, parent, CSize(200, 200), TRUE, id, style);
}

BOOL CSizingControlBar::IsHorzDocked() const {
  return m_nDockBarID == AFX_IDW_DOCKBAR_TOP || m_nDockBarID == AFX_IDW_DOCKBAR_BOTTOM;
}

BOOL CSizingControlBar::IsVertDocked() const {
  return m_nDockBarID == AFX_IDW_DOCKBAR_LEFT || m_nDockBarID == AFX_IDW_DOCKBAR_RIGHT;
}

// Only the orientation matters; the sizes are those set at creation or by the last edge drag.
CSize CSizingControlBar::CalcFixedLayout(BOOL, BOOL horz) { return horz ? m_szHorz : m_szVert; }

void CSizingControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CSizingControlBar::OnBarPlaced() { RecalcNcArea(); }

DWORD CSizingControlBar::SizingEdges() const { return EdgesFor(m_dwSCBStyle, m_nDockBarID); }

// Shrinks the window rectangle by its borders in screen coordinates, then shifts it to the bar's
// own origin. A 200 by 200 bar docked left with default edges gets the client area (2, 2, 195,
// 198).
void CSizingControlBar::RecalcNcArea() {
  if (!m_hWnd) return;
  CRect window;
  GetWindowRect(&window);
  CRect rc = window;
  NcCalcClient(&rc, m_nDockBarID);
  rc.OffsetRect(-window.left, -window.top);
  // A bar smaller than its borders would give an inverted rectangle: at width 4, docked left,
  // right would be -1 and left 2. Clamping makes it empty instead.
  rc.right = std::max(rc.right, rc.left);
  rc.bottom = std::max(rc.bottom, rc.top);
  m_rcClient = rc;
  // Every child gets the whole client area, not a share of it.
  if (m_dwSCBStyle & SCBS_SIZECHILD)
    for (HWND child = GetWindow(m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (CWnd* w = CWnd::FromHandle(child)) w->MoveWindow(&m_rcClient);
  Invalidate();
}

void CSizingControlBar::NcCalcClient(LPRECT rc, UINT nDockBarID) {
  const DWORD edges = EdgesFor(m_dwSCBStyle, nDockBarID);
  rc->left += (edges & SCBS_EDGELEFT) ? kEdge : kBorder;
  rc->right -= (edges & SCBS_EDGERIGHT) ? kEdge : kBorder;
  rc->top += (edges & SCBS_EDGETOP) ? kEdge : kBorder;
  rc->bottom -= (edges & SCBS_EDGEBOTTOM) ? kEdge : kBorder;
}

// Draws nothing, so a bar with m_bGripper set shows plain face here.
void CSizingControlBar::NcPaintGripper(CDC*, CRect) {}

// Takes screen coordinates. Left and right are tested before top and bottom, so a corner shared by
// two sizing edges sizes the width. In a bar 200 wide the right edge covers x from 195 to 199.
UINT CSizingControlBar::OnNcHitTest(CPoint screen) {
  CRect window;
  GetWindowRect(&window);
  CPoint p(screen.x - window.left, screen.y - window.top);
  if (m_rcClient.PtInRect(p)) return HTCLIENT;
  const DWORD edges = SizingEdges();
  if ((edges & SCBS_EDGELEFT) && p.x < kEdge) return HTLEFT;
  if ((edges & SCBS_EDGERIGHT) && p.x >= window.Width() - kEdge) return HTRIGHT;
  if ((edges & SCBS_EDGETOP) && p.y < kEdge) return HTTOP;
  if ((edges & SCBS_EDGEBOTTOM) && p.y >= window.Height() - kEdge) return HTBOTTOM;
  return HTCLIENT;  // the rest of the border and the gripper belong to the bar's body
}

void CSizingControlBar::OnNcPaint() {
  if (!m_hWnd) return;
  classlib::EnsureSurface(m_hWnd);
  CDC dc(&m_hWnd->surface);
  CRect window;
  GetWindowRect(&window);
  const int w = window.Width(), h = window.Height();
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const CRect& c = m_rcClient;
  // Four strips surround the client area without touching it: top and bottom run the full width,
  // the sides fill the height between them.
  dc.FillSolidRect(CRect(0, 0, w, c.top), face);
  dc.FillSolidRect(CRect(0, c.bottom, w, h), face);
  dc.FillSolidRect(CRect(0, c.top, c.left, c.bottom), face);
  dc.FillSolidRect(CRect(c.right, c.top, w, c.bottom), face);
  const DWORD edges = SizingEdges();
  const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
  if (edges & SCBS_EDGELEFT) dc.Draw3dRect(CRect(0, 0, kEdge, h), hi, sh);
  if (edges & SCBS_EDGERIGHT) dc.Draw3dRect(CRect(w - kEdge, 0, w, h), hi, sh);
  if (edges & SCBS_EDGETOP) dc.Draw3dRect(CRect(0, 0, w, kEdge), hi, sh);
  if (edges & SCBS_EDGEBOTTOM) dc.Draw3dRect(CRect(0, h - kEdge, w, h), hi, sh);
  if (m_bGripper) NcPaintGripper(&dc, m_rcClient);
}

// Records the starting point and size; Track measures from these and not from the previous move,
// so stopping at the minimum size causes no drift.
void CSizingControlBar::OnNcLButtonDown(UINT hitTest, CPoint screen) {
  if (hitTest != HTLEFT && hitTest != HTRIGHT && hitTest != HTTOP && hitTest != HTBOTTOM) return;
  CRect window;
  GetWindowRect(&window);
  m_nTrackEdge = hitTest;
  m_ptTrackStart = screen;
  m_szTrackStart = window.Size();
}

// Nothing to do: a release during an edge drag is taken by WindowProc, which ends the drag there.
void CSizingControlBar::OnNcLButtonUp(UINT, CPoint) {}

// Dragging a left or top edge outwards gives a negative difference, hence the subtraction: from
// width 200, moving the left edge 30 pixels left gives dx = -30 and width 230.
void CSizingControlBar::Track(CPoint screen) {
  const int dx = screen.x - m_ptTrackStart.x, dy = screen.y - m_ptTrackStart.y;
  CSize s = m_szTrackStart;
  switch (m_nTrackEdge) {
    case HTLEFT: s.cx -= dx; break;
    case HTRIGHT: s.cx += dx; break;
    case HTTOP: s.cy -= dy; break;
    default: s.cy += dy; break;
  }
  s.cx = std::max(s.cx, m_szMin.cx);
  s.cy = std::max(s.cy, m_szMin.cy);
  if (IsHorzDocked()) m_szHorz = s;
  else if (IsVertDocked()) m_szVert = s;
  else m_szFloat = s;
  // The size is stored before the layout runs, so that CalcFixedLayout already returns the new
  // one. A floating bar, or one without a dock site, sets its own window size.
  if (m_pDockSite && !IsFloating()) m_pDockSite->RecalcLayout();
  else SetWindowPos(nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER);
}

LRESULT CSizingControlBar::OnSetText(WPARAM, LPARAM lParam) {
  LRESULT result = Default();
  // A floating bar's title is shown by the frame around it, so that frame gets the new text too.
  if (IsFloating())
    if (CWnd* holder = GetParent()) holder->SetWindowText(reinterpret_cast<LPCTSTR>(lParam));
  return result;
}

// The border shares the surface with the client area, so it is drawn after the background, which
// could otherwise cover it.
void CSizingControlBar::OnPaint() {
  Default();  // the client area's background
  OnNcPaint();
}

CSize CSizingControlBar::CalcFloatLayout() {
  // Until it has floated, a docked bar floats at the size it has where it stands.
  if (!m_bFloatSized && m_hWnd) {
    CRect window;
    GetWindowRect(&window);
    // A bar with no extent yet falls through to m_szFloat.
    if (!window.IsRectEmpty()) return window.Size();
  }
  return m_szFloat;
}

void CSizingControlBar::OnSize(UINT type, int cx, int cy) {
  CControlBar::OnSize(type, cx, cy);
  if (IsFloating()) {
    // Remembered after the bar docks again, so the next float returns to this size and not to the
    // docked one.
    m_szFloat = CSize(cx, cy);
    m_bFloatSized = TRUE;
  }
  RecalcNcArea();
}

LRESULT CSizingControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_NCHITTEST: return OnNcHitTest(at);
    case WM_NCPAINT: {
      HWND self = m_hWnd;
      OnNcPaint();
      if (IsWindow(self)) self->widget->update();
      return 0;
    }
    case WM_NCLBUTTONDOWN: OnNcLButtonDown(static_cast<UINT>(wParam), at); return 0;
    case WM_NCLBUTTONUP: OnNcLButtonUp(static_cast<UINT>(wParam), at); return 0;
    case WM_NCMOUSEMOVE: return 0;
    case WM_SETTEXT: return OnSetText(wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: {
      CPoint screen = at;
      ClientToScreen(&screen);
      // An edge drag takes all four mouse messages before any hit test, since the pointer may have
      // left the edge. The release applies its own position before the drag ends.
      if (m_nTrackEdge) {
        if (message == WM_MOUSEMOVE || message == WM_LBUTTONUP) Track(screen);
        if (message == WM_LBUTTONUP) m_nTrackEdge = 0;
        return 0;
      }
      CDockContext* drag = GetDockContext();
      if (drag && drag->IsTracking()) {
        if (message == WM_MOUSEMOVE) drag->Move(screen);
        else if (message == WM_LBUTTONUP) drag->EndDrag(screen);
        return 0;
      }
      // Input over the non-client area arrives as its non-client message, as on the platform.
      const UINT hit = static_cast<UINT>(SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
      if (hit != HTCLIENT) {
        // A double click is sent as a plain press, so on a sizing edge it starts edge tracking.
        const UINT nc = message == WM_MOUSEMOVE ? WM_NCMOUSEMOVE : message == WM_LBUTTONUP ? WM_NCLBUTTONUP : WM_NCLBUTTONDOWN;
        SendMessage(nc, hit, MAKELPARAM(screen.x, screen.y));
        return 0;
      }
      // The bar's own face outside its client area is the gripper and the border: a press there
      // moves the bar, a double click floats or docks it.
      CRect window;
      GetWindowRect(&window);
      // Plain border reports HTCLIENT too, so being outside m_rcClient is what tells it from the
      // client area. Without a dock site there is nothing to dock to, and the press goes to the
      // base class.
      const bool onGripper = drag && m_pDockSite && !m_rcClient.PtInRect(CPoint(screen.x - window.left, screen.y - window.top));
      if (onGripper && message == WM_LBUTTONDOWN) {
        drag->StartDrag(screen);
        return 0;
      }
      if (onGripper && message == WM_LBUTTONDBLCLK) {
        drag->ToggleDocking();
        return 0;
      }
      break;
    }
    case WM_KEYDOWN:
      // Escape is consumed only while a docking drag runs; otherwise it goes on to the base class.
      if (wParam == VK_ESCAPE && GetDockContext() && GetDockContext()->IsTracking()) {
        GetDockContext()->CancelDrag();
        return 0;
      }
      break;
    case WM_CANCELMODE:
      if (GetDockContext()) GetDockContext()->CancelDrag();
      // Ends an edge drag but keeps the size Track has already applied.
      m_nTrackEdge = 0;
      break;
    default: break;
  }
  return CControlBar::WindowProc(message, wParam, lParam);
}

// The bar fills the frame, and its own OnSize then records the floating size. m_pBar is null
// before Create has taken the bar in and after ReleaseBar.
void CSCBMiniDockFrameWnd::OnSize(UINT type, int cx, int cy) {
  CMiniDockFrameWnd::OnSize(type, cx, cy);
  if (m_pBar) m_pBar->MoveWindow(0, 0, cx, cy);
}
