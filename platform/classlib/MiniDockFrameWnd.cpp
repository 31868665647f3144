// The floating bar's frame.
#include "platform/classlib/MiniDockFrameWnd.h"

#include "platform/classlib/FrameWnd.h"

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CWnd)

BOOL CMiniDockFrameWnd::Create(CFrameWnd* owner, CControlBar* bar, CPoint screen) {
  if (!owner || !bar || !bar->m_hWnd) return FALSE;
  CSize size = bar->CalcFloatLayout();
  CString title = bar->GetWindowText();
  if (!CWnd::Create(AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_BTNFACE)), title, WS_POPUP | WS_CAPTION,
                    CRect(screen.x, screen.y, screen.x + size.cx, screen.y + size.cy), nullptr, 0))
    return FALSE;
  m_hWnd->widget->setWindowTitle(QString::fromUtf8(title.GetString()));
  m_pOwner = owner;
  m_pBar = bar;
  ::SetParent(bar->m_hWnd, m_hWnd);
  bar->MoveWindow(0, 0, size.cx, size.cy);
  if (bar->IsVisible()) ShowWindow(SW_SHOW);
  return TRUE;
}

void CMiniDockFrameWnd::OnClose() {
  if (m_pOwner && m_pBar) m_pOwner->ShowControlBar(m_pBar, FALSE, FALSE);
  else ShowWindow(SW_HIDE);
}
