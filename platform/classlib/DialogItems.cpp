// CWnd's calls on the controls of a dialog by id: text, whole numbers, check marks and radio
// buttons.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/classlib/ControlItems.h"
#include "platform/classlib/Wnd.h"

// Reaches a dialog's controls by looking the id up on each call and sending the control a message,
// so nothing is cached here. Setting text, check marks and radio buttons all go through
// SendDlgItemMessage, which answers 0 for an id that has no control. The whole-number calls are
// built on the text calls, and the radio calls on the check-mark calls.
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  HWND item = GetDlgItemHandle(id);
  return item ? ::SendMessage(item, message, wParam, lParam) : 0;
}

void CWnd::SetDlgItemText(int id, LPCTSTR text) {
  SendDlgItemMessage(id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  CWnd* item = GetDlgItem(id);
  text = item ? item->GetWindowText() : CString();
  return text.GetLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else std::snprintf(text, sizeof text, "%u", value);
  SetDlgItemText(id, text);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  // Cleared first so that each early return reports failure; the 0 returned alone looks like a
  // control holding 0.
  if (translated) *translated = FALSE;
  CString text;
  if (!GetDlgItem(id)) return 0;
  GetDlgItemText(id, text);
  const char* s = text.GetString();
  while (*s == ' ' || *s == '\t') ++s;
  // Needed for "-0", which strtoll turns into 0 and the range test would let through.
  if (!isSigned && *s == '-') return 0;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s, &end, 10);
  if (end == s || errno == ERANGE) return 0;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return 0;
  // The 64-bit value lets both ranges be tested: 4294967295 passes as unsigned and fails as
  // signed.
  if (isSigned ? (v < INT32_MIN || v > INT32_MAX) : (v < 0 || v > UINT32_MAX)) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int id, UINT check) { SendDlgItemMessage(id, BM_SETCHECK, check, 0); }

UINT CWnd::IsDlgButtonChecked(int id) const { return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK, 0, 0)); }

void CWnd::CheckRadioButton(int first, int last, int check) {
  // Ids in the range without a control are skipped.
  for (int id = first; id <= last; ++id)
    if (GetDlgItemHandle(id)) CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}

int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id)
    if (GetDlgItemHandle(id) && IsDlgButtonChecked(id) == BST_CHECKED) return id;
  return 0;
}
