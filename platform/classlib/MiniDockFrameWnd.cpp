// The floating bar's frame.
#include "platform/classlib/MiniDockFrameWnd.h"

#include <QWindow>

#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/WindowObject.h"

// Wraps an existing bar in a floating tool window: the bar is measured in its old place, the
// window is built at that size, then the bar is reparented into it. m_pBar stays null until the
// window exists, so earlier size events find no bar to move.
IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CWnd)

BOOL CMiniDockFrameWnd::Create(CFrameWnd* owner, CControlBar* bar, CPoint screen) {
  if (!owner || !bar || !bar->m_hWnd) return FALSE;
  CSize size = bar->CalcFloatLayout();
  CString title = bar->GetWindowText();
  if (!CWnd::Create(AfxRegisterWndClass(0, nullptr, GetSysColorBrush(COLOR_BTNFACE)), title, WS_POPUP | WS_CAPTION,
                    CRect(screen.x, screen.y, screen.x + size.cx, screen.y + size.cy), nullptr, 0))
    return FALSE;
  // A small tool window with a title and a close button that stays above the frame it belongs to.
  QWidget* widget = m_hWnd->widget;
  widget->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  widget->setGeometry(screen.x, screen.y, size.cx, size.cy);
  if (!IsResizable()) widget->setFixedSize(size.cx, size.cy);
  // Forces the native window into being; without it windowHandle() may be null and the transient
  // parent would be skipped.
  widget->winId();
  if (QWidget* top = owner->m_hWnd->widget->window(); top && top->windowHandle() && widget->windowHandle())
    widget->windowHandle()->setTransientParent(top->windowHandle());
  m_pOwner = owner;
  m_pBar = bar;
  const bool shown = (bar->GetStyle() & WS_VISIBLE) != 0;
  ::SetParent(bar->m_hWnd, m_hWnd);
  bar->MoveWindow(0, 0, size.cx, size.cy);
  if (shown) ShowWindow(SW_SHOWNA);
  return TRUE;
}

// Hides without destroying. After ReleaseBar there is no bar to hide through the owner, so the
// frame hides itself.
void CMiniDockFrameWnd::OnClose() {
  if (m_pOwner && m_pBar) m_pOwner->ShowControlBar(m_pBar, FALSE, FALSE);
  else ShowWindow(SW_HIDE);
}
