// Control bars: their place in the dock site and the idle update message.
#include "platform/classlib/ControlBar.h"

#include "platform/classlib/FrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::~CControlBar() {
  // A bar object that goes away while it still has a dock site is taken out of that frame here.
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
}

void CControlBar::EnableDocking(DWORD alignments) {
  m_dwDockStyle = alignments & CBRS_ALIGN_ANY;
  if (m_dwDockStyle && !m_pDockContext) m_pDockContext = std::make_unique<CDockContext>(this);
  // With no side left to dock on, a drag is cancelled while its context still exists, and then the
  // context goes.
  if (!m_dwDockStyle && m_pDockContext) {
    m_pDockContext->CancelDrag();
    m_pDockContext.reset();
  }
}

BOOL CControlBar::IsVisible() const {
  if (!IsWindow(m_hWnd) || !(GetStyle() & WS_VISIBLE)) return FALSE;
  // A docked bar's own style settles it. A floating bar also needs a visible parent window, and
  // without a parent it counts as hidden.
  if (!IsFloating()) return TRUE;
  const CWnd* holder = GetParent();
  return holder && (holder->GetStyle() & WS_VISIBLE) ? TRUE : FALSE;
}

// Ignores both arguments: unless a derived bar overrides this, it keeps its present window size.
CSize CControlBar::CalcFixedLayout(BOOL, BOOL) {
  CRect r;
  GetWindowRect(&r);
  return r.Size();
}

CSize CControlBar::CalcFloatLayout() { return CalcFixedLayout(FALSE, TRUE); }

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IDLEUPDATECMDUI) {
    // The target is null for a bar that has joined no frame, so overrides must allow for that.
    OnUpdateCmdUI(m_pDockSite, static_cast<BOOL>(wParam));
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CControlBar::JoinDockSite(CFrameWnd* frame) {
  if (frame) frame->AddControlBar(this);
}

void CControlBar::OnDestroy() {
  if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
  CWnd::OnDestroy();
}
