// The keys a dialog handles for its controls: Return, Esc and Tab.
#include "platform/classlib/Dialog.h"
#include "platform/classlib/Edit.h"

namespace {

// The child of dialog that holds hwnd (hwnd itself when it is a child); null when none does.
HWND ChildHolding(HWND dialog, HWND hwnd) {
  // The focus can lie in a window nested inside a control, while the tab order is asked for a
  // direct child, so this climbs until the parent is the dialog.
  for (HWND w = hwnd; w; w = GetParent(w))
    if (GetParent(w) == dialog) return w;
  return nullptr;
}

UINT DlgCode(HWND hwnd) { return hwnd ? static_cast<UINT>(SendMessage(hwnd, WM_GETDLGCODE, 0, 0)) : 0; }

void SendCommand(HWND dialog, int id, HWND control) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, static_cast<int>(BN_CLICKED)), reinterpret_cast<LPARAM>(control));
}

}  // namespace

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN || !IsWindow(m_hWnd)) return FALSE;
  HWND target = msg->hwnd;
  if (target != m_hWnd && !IsChild(m_hWnd, target)) return FALSE;
  UINT code = target != m_hWnd ? DlgCode(target) : 0;
  // A control that wants all keys gets even Return and Esc, so this comes before the switch.
  if (code & DLGC_WANTALLKEYS) return FALSE;
  bool child = (GetStyle() & WS_CHILD) != 0;
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return FALSE;
      HWND from = ChildHolding(m_hWnd, target);
      CWnd* next = GetNextDlgTabItem(from ? CWnd::FromHandle(from) : nullptr);
      // The key counts as handled even when there is nowhere to go.
      if (!next) return TRUE;
      next->SetFocus();
      // Setting the focus runs handlers that may destroy the window, hence the IsWindow test
      // before its text is selected.
      if (IsWindow(next->m_hWnd) && (DlgCode(next->m_hWnd) & DLGC_HASSETSEL))
        next->SendMessage(EM_SETSEL, 0, static_cast<LPARAM>(-1));
      return TRUE;
    }
    case VK_RETURN: {
      // A child dialog leaves Return and Esc unhandled here, but still handles Tab.
      if (child) return FALSE;
      // A focused push button is pressed by Return.
      if (target != m_hWnd && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        if (!(target->style & WS_DISABLED)) ::SendMessage(target, BM_CLICK, 0, 0);
        return TRUE;
      }
      for (HWND w = GetWindow(m_hWnd, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        // The first default button in child order decides. If it is disabled or hidden, Return is
        // swallowed and does not fall through to IDOK.
        if (!(DlgCode(w) & DLGC_DEFPUSHBUTTON)) continue;
        if (!(w->style & WS_DISABLED) && (w->style & WS_VISIBLE)) SendCommand(m_hWnd, static_cast<int>(w->id), w);
        return TRUE;
      }
      // Reached only when no child reports itself as the default button.
      SendCommand(m_hWnd, IDOK, GetDlgItemHandle(IDOK));
      return TRUE;
    }
    case VK_ESCAPE:
      if (child) return FALSE;
      SendCommand(m_hWnd, IDCANCEL, GetDlgItemHandle(IDCANCEL));
      return TRUE;
    default: return FALSE;
  }
}
