// The tooltip control over the toolkit's tooltips.
#include "platform/classlib/ToolTipCtrl.h"

// Keeps a list of windows with their tip texts and passes the texts to the toolkit's widgets.
// Activate, AddTool and UpdateTipText change the active flag or the list, and each then calls
// Apply, which sets the tips anew.
BOOL CToolTipCtrl::Create(CWnd* owner, DWORD style) {
  if (!owner || !owner->m_hWnd) return FALSE;
  m_owner = owner->m_hWnd;
  return CWnd::Create("AfxWnd", "", WS_POPUP | style, RECT{0, 0, 0, 0}, owner, 0);
}

void CToolTipCtrl::Activate(BOOL activate) {
  m_active = activate;
  Apply();
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect, UINT id) {
  if (!m_hWnd || !wnd || !wnd->m_hWnd) return FALSE;
  m_tools.push_back(Tool{wnd->m_hWnd, id, text ? text : "", rect ? *rect : RECT{0, 0, 0, 0}});
  Apply();
  return TRUE;
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT id) {
  for (Tool& t : m_tools)
    if (wnd && t.wnd == wnd->m_hWnd && t.id == id) t.text = text ? text : "";
  Apply();
}

CString CToolTipCtrl::GetToolText(CWnd* wnd, UINT id) const {
  for (const Tool& t : m_tools)
    if (wnd && t.wnd == wnd->m_hWnd && t.id == id) return CString(t.text);
  return CString();
}

int CToolTipCtrl::SetMaxTipWidth(int width) { return std::exchange(m_maxWidth, width); }

void CToolTipCtrl::RelayEvent(MSG*) {}

void CToolTipCtrl::Apply() {
  // The list holds plain handles and a window may be destroyed while it is listed, hence the
  // check. While inactive, each widget gets an empty tip, which Qt does not show.
  for (const Tool& t : m_tools)
    if (IsWindow(t.wnd)) t.wnd->widget->setToolTip(m_active ? QString::fromUtf8(t.text.c_str()) : QString());
}
