// The frame's dock sides, bar layout, showing and floating of bars, and the idle pass.
#include "platform/classlib/FrameWnd.h"

#include <algorithm>

#include "platform/classlib/MiniDockFrameWnd.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

namespace {
DWORD AlignmentOf(UINT dockBarId) {
  switch (dockBarId) {
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    default: return 0;
  }
}
}  // namespace

CFrameWnd::CFrameWnd() : m_pFloatingFrameClass(RUNTIME_CLASS(CMiniDockFrameWnd)) {}

CFrameWnd::~CFrameWnd() {
  for (BarEntry& e : m_bars) e.bar->m_pDockSite = nullptr;
  m_bars.clear();
}

void CFrameWnd::EnableDocking(DWORD alignments) { m_dwDockSides = alignments & CBRS_ALIGN_ANY; }

void CFrameWnd::AddControlBar(CControlBar* bar) {
  for (const BarEntry& e : m_bars)
    if (e.bar == bar) return;
  m_bars.push_back(BarEntry{bar, -1});
  bar->m_pDockSite = this;
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
  EndFloating(bar);
  m_bars.erase(std::remove_if(m_bars.begin(), m_bars.end(), [bar](const BarEntry& e) { return e.bar == bar; }),
               m_bars.end());
  bar->m_pDockSite = nullptr;
  bar->m_nDockBarID = 0;
}

void CFrameWnd::EndFloating(CControlBar* bar) {
  if (!bar->IsFloating()) return;
  CWnd* holder = bar->GetParent();
  if (bar->m_hWnd) ::SetParent(bar->m_hWnd, m_hWnd);
  if (auto* mini = dynamic_cast<CMiniDockFrameWnd*>(holder)) {
    mini->ReleaseBar();
    mini->DestroyWindow();
    delete mini;
  }
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId) {
  if (!bar || !bar->m_hWnd) return;
  if (dockBarId == 0) {
    for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
      if (bar->m_dwDockStyle & m_dwDockSides & AlignmentOf(id)) {
        dockBarId = id;
        break;
      }
  }
  const DWORD side = AlignmentOf(dockBarId);
  if (!side || !(bar->m_dwDockStyle & side) || !(m_dwDockSides & side)) return;
  AddControlBar(bar);
  EndFloating(bar);
  bar->m_nDockBarID = dockBarId;
  RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint screen) {
  if (!bar || !bar->m_hWnd || !m_pFloatingFrameClass) return;
  AddControlBar(bar);
  if (bar->IsFloating()) {
    bar->GetParent()->SetWindowPos(nullptr, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return;
  }
  CWnd* made = m_pFloatingFrameClass->CreateObject();
  auto* mini = dynamic_cast<CMiniDockFrameWnd*>(made);
  if (!mini) {
    delete made;
    return;
  }
  bar->m_nDockBarID = AFX_IDW_DOCKBAR_FLOAT;
  if (!mini->Create(this, bar, screen)) {
    bar->m_nDockBarID = 0;
    delete mini;
    return;
  }
  bar->OnBarPlaced();
  RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay) {
  if (!bar || !bar->m_hWnd) return;
  for (BarEntry& e : m_bars) {
    if (e.bar != bar) continue;
    if (delay) {
      e.pendingShow = show ? 1 : 0;
      return;
    }
    e.pendingShow = -1;
  }
  bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (bar->IsFloating())
    if (CWnd* holder = bar->GetParent()) holder->ShowWindow(show ? SW_SHOW : SW_HIDE);
  RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL) {
  if (!m_hWnd) return;
  CRect rest;
  GetClientRect(&rest);
  for (UINT side : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
    for (const BarEntry& e : std::vector<BarEntry>(m_bars)) {
      CControlBar* bar = e.bar;
      if (bar->m_nDockBarID != side || !bar->IsWindowVisible()) continue;
      const BOOL horz = side == AFX_IDW_DOCKBAR_TOP || side == AFX_IDW_DOCKBAR_BOTTOM;
      CSize size = bar->CalcFixedLayout(FALSE, horz);
      CRect place;
      switch (side) {
        case AFX_IDW_DOCKBAR_TOP: place = CRect(rest.left, rest.top, rest.right, rest.top + size.cy); rest.top = place.bottom; break;
        case AFX_IDW_DOCKBAR_BOTTOM: place = CRect(rest.left, rest.bottom - size.cy, rest.right, rest.bottom); rest.bottom = place.top; break;
        case AFX_IDW_DOCKBAR_LEFT: place = CRect(rest.left, rest.top, rest.left + size.cx, rest.bottom); rest.left = place.right; break;
        default: place = CRect(rest.right - size.cx, rest.top, rest.right, rest.bottom); rest.right = place.left; break;
      }
      bar->MoveWindow(&place);
      bar->OnBarPlaced();
    }
  }
  if (rest.right < rest.left) rest.right = rest.left;
  if (rest.bottom < rest.top) rest.bottom = rest.top;
  m_rectPane = rest;
  if (CWnd* pane = GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST))) pane->MoveWindow(&rest);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  bool changed = false;
  for (BarEntry& e : m_bars) {
    if (e.pendingShow < 0) continue;
    const int show = e.pendingShow;
    e.pendingShow = -1;
    e.bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (e.bar->IsFloating())
      if (CWnd* holder = e.bar->GetParent()) holder->ShowWindow(show ? SW_SHOW : SW_HIDE);
    changed = true;
  }
  if (changed) RecalcLayout();
  for (const BarEntry& e : std::vector<BarEntry>(m_bars))
    if (IsWindow(e.bar->m_hWnd)) e.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  RecalcLayout();
}

void CFrameWnd::OnDestroy() {
  // Floating bars live in top-level frames of their own; they go with this frame.
  for (const BarEntry& e : std::vector<BarEntry>(m_bars)) EndFloating(e.bar);
  CWnd::OnDestroy();
}
