// Dialog data exchange and validation of the stand-in class library, with its message boxes.
#include "platform/classlib/DataExchange.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/classlib/ComboBox.h"
#include "platform/classlib/ControlItems.h"
#include "platform/classlib/Edit.h"
#include "platform/classlib/ListBox.h"
#include "platform/win32/Language.h"
#include "platform/win32/MessageBox.h"

namespace {

// An exact match with one language id; every other id gets the English texts.
bool Chinese() { return GetSystemDefaultLangID() == win32::kLangIdChinesePrc; }

// The box comes first and Fail second: the control gets the focus only after MessageBox has
// returned, so the closing box cannot take it away again.
void Complain(CDataExchange* dx, const std::string& text) {
  HWND owner = dx->m_pDlgWnd ? dx->m_pDlgWnd->m_hWnd : nullptr;
  MessageBox(owner, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
  dx->Fail();
}

std::string IntRangeText(int low, int high) {
  char text[160];
  std::snprintf(text, sizeof text,
                Chinese() ? "请输入 %d 到 %d 之间的整数。" : "Please enter a whole number between %d and %d.", low,
                high);
  return text;
}

std::string DoubleRangeText(double low, double high) {
  std::string a = classlib::FormatDouble(low).str(), b = classlib::FormatDouble(high).str();
  return Chinese() ? "请输入 " + a + " 到 " + b + " 之间的数字。"
                   : "Please enter a number between " + a + " and " + b + ".";
}

// The text without the blanks around it.
std::string Trimmed(const CString& text) {
  const std::string& s = text.str();
  size_t first = s.find_first_not_of(" \t");
  // Empty or all-blank text leaves here, since substr would throw on npos. Both parsers then
  // refuse the empty string.
  if (first == std::string::npos) return {};
  size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// outOfRange is kept apart from unreadable so that DDX_Text can name the limits of int when the
// text was a number but too large.
enum class Parse { ok, unreadable, outOfRange };

// Look at the result before using value: "12abc" puts 12 into it and still returns unreadable.
Parse ParseInt(const std::string& text, int& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars accepts a leading minus but no plus, so one plus is skipped by hand.
  if (first != last && *first == '+') ++first;
  // first differs from text.data() only after a skipped plus. This refuses "+-5", which from_chars
  // would read as -5, while a plain "-5" passes.
  if (first == last || *first == '+' || (first != text.data() && *first == '-')) return Parse::unreadable;
  auto [end, error] = std::from_chars(first, last, value);
  // This test must precede the range test. from_chars consumes all digits even on overflow, so
  // "99999999999" goes on to outOfRange, but "99999999999x" is unreadable.
  if (end != last) return Parse::unreadable;  // digits followed by something else
  if (error == std::errc::result_out_of_range) return Parse::outOfRange;  // too many digits
  return error == std::errc() ? Parse::ok : Parse::unreadable;
}

// Writes value only on success. The character filter still lets through texts such as "1-2"; the
// check that from_chars reached the end refuses those.
bool ParseDouble(const std::string& text, double& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  if (first == last || (first != text.data() && (*first == '-' || *first == '+'))) return false;
  // Decimal notation only: no hexadecimal, infinity or not-a-number.
  for (const char* c = first; c != last; ++c)
    if (!((*c >= '0' && *c <= '9') || *c == '.' || *c == '-' || *c == '+' || *c == 'e' || *c == 'E')) return false;
  double parsed = 0;
  auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
  // An exponent too large for a double, as in "1e999", is reported through error and refused like
  // any other unreadable text.
  if (end != last || error != std::errc() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// Lets the plain overloads serve atomic members: exchange works on a local copy, and the atomic is
// written only in a saving pass.
template <class T, class Exchange>
void ThroughCopy(CDataExchange* dx, std::atomic<T>& value, Exchange exchange) {
  if (dx->m_bFailed) return;
  T copy = value.load();
  exchange(copy);
  // m_bFailed is tested again because exchange itself may have set it; the atomic then keeps its
  // value.
  if (dx->m_bSaveAndValidate && !dx->m_bFailed) value.store(copy);
}

}  // namespace

namespace classlib {

// With 15 significant digits 0.1 shows as "0.1" and 1e20 as "1e+20". A value needing more digits,
// such as 1.0/3, reads back slightly different.
CString FormatDouble(double value) {
  char text[64];
  // to_chars writes no terminator, so one byte is held back for it.
  auto [end, error] = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, DBL_DIG);
  if (error != std::errc()) return CString();
  *end = '\0';
  return CString(text);
}

}  // namespace classlib

// The id is recorded even when no such control is found, and the edit flag is cleared so that it
// cannot linger from the previous exchange.
HWND CDataExchange::PrepareCtrl(int id) {
  m_idLastControl = static_cast<UINT>(id);
  m_bEditLastControl = FALSE;
  return m_pDlgWnd ? m_pDlgWnd->GetDlgItemHandle(id) : nullptr;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  // Must follow PrepareCtrl, which clears the flag.
  m_bEditLastControl = TRUE;
  return control;
}

// Only the first failure of a pass moves the focus; later calls return at once.
void CDataExchange::Fail() {
  if (m_bFailed) return;
  m_bFailed = TRUE;
  HWND control = m_pDlgWnd ? m_pDlgWnd->GetDlgItemHandle(static_cast<int>(m_idLastControl)) : nullptr;
  if (!control) return;
  SetFocus(control);
  // Setting the focus can run handlers, so the window is checked again before its whole text (0 to
  // -1) is selected.
  if (m_bEditLastControl && IsWindow(control)) SendMessage(control, EM_SETSEL, 0, static_cast<LPARAM>(-1));
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (!dx || dx->m_bFailed) return;
  HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) value = CWnd::FromHandle(control)->GetWindowText();
  else SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.GetString()));
}

// Reads into a local, so a refused text leaves value as it was. A missing control also leaves it
// unchanged and does not fail the pass.
void DDX_Text(CDataExchange* dx, int id, int& value) {
  if (!dx || dx->m_bFailed) return;
  HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return;
  }
  int read = 0;
  switch (ParseInt(Trimmed(CWnd::FromHandle(control)->GetWindowText()), read)) {
    case Parse::ok: value = read; break;
    case Parse::outOfRange: Complain(dx, IntRangeText(INT_MIN, INT_MAX)); break;
    case Parse::unreadable: Complain(dx, Chinese() ? "请输入一个整数。" : "Please enter a whole number."); break;
  }
}

void DDX_Text(CDataExchange* dx, int id, double& value) {
  if (!dx || dx->m_bFailed) return;
  HWND control = dx->PrepareEditCtrl(id);
  if (!control) return;
  if (!dx->m_bSaveAndValidate) {
    SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(classlib::FormatDouble(value).GetString()));
    return;
  }
  double read = 0;
  if (ParseDouble(Trimmed(CWnd::FromHandle(control)->GetWindowText()), read)) value = read;
  else Complain(dx, Chinese() ? "请输入一个数字。" : "Please enter a number.");
}

void DDX_Text(CDataExchange* dx, int id, std::atomic<int>& value) {
  // copy is a plain int, so this picks the int overload and does not call itself.
  ThroughCopy(dx, value, [&](int& copy) { DDX_Text(dx, id, copy); });
}

void DDX_Text(CDataExchange* dx, int id, std::atomic<double>& value) {
  ThroughCopy(dx, value, [&](double& copy) { DDX_Text(dx, id, copy); });
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  if (!dx || dx->m_bFailed) return;
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  // A member outside 0 to 2 is shown as unchecked.
  if (dx->m_bSaveAndValidate) value = static_cast<int>(SendMessage(control, BM_GETCHECK, 0, 0));
  else SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value), 0);
}

// Only radio buttons advance index: in a group of radio, label, radio, the second radio has index
// 1.
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  if (!dx || dx->m_bFailed) return;
  HWND first = dx->PrepareCtrl(id);
  if (!first) return;
  // The group runs from the first button to the next control that starts a group.
  int index = 0;
  // -1 is both the result for no checked button and the mark for "not found yet", so the first
  // checked button wins.
  if (dx->m_bSaveAndValidate) value = -1;
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    // The first button may carry WS_GROUP itself, so it is exempt from the test that ends the
    // group.
    if (w != first && (w->style & WS_GROUP)) break;
    if (!classlib::IsRadioButton(w)) continue;
    if (dx->m_bSaveAndValidate) {
      if (value < 0 && SendMessage(w, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      // Each button is set or cleared, so a value of -1 or one past the last button clears the
      // whole group.
      SendMessage(w, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    ++index;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& value) {
  if (!dx || dx->m_bFailed) return;
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) value = static_cast<int>(SendMessage(control, CB_GETCURSEL, 0, 0));
  else SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(value)), 0);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& value) {
  if (!dx || dx->m_bFailed) return;
  HWND control = dx->PrepareCtrl(id);
  if (!control) return;
  if (dx->m_bSaveAndValidate) value = static_cast<int>(SendMessage(control, LB_GETCURSEL, 0, 0));
  else SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(static_cast<std::intptr_t>(value)), 0);
}

void DDX_Check(CDataExchange* dx, int id, std::atomic<int>& value) {
  ThroughCopy(dx, value, [&](int& copy) { DDX_Check(dx, id, copy); });
}
void DDX_Radio(CDataExchange* dx, int id, std::atomic<int>& value) {
  ThroughCopy(dx, value, [&](int& copy) { DDX_Radio(dx, id, copy); });
}
void DDX_CBIndex(CDataExchange* dx, int id, std::atomic<int>& value) {
  ThroughCopy(dx, value, [&](int& copy) { DDX_CBIndex(dx, id, copy); });
}
void DDX_LBIndex(CDataExchange* dx, int id, std::atomic<int>& value) {
  ThroughCopy(dx, value, [&](int& copy) { DDX_LBIndex(dx, id, copy); });
}

// Call it directly after the DDX_ call it checks, because Fail goes to the last prepared control.
// Both bounds are allowed. The member already holds the new value: with 1 to 100, an entered 150
// stays in it while UpdateData returns FALSE.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  if (!dx || !dx->m_bSaveAndValidate || dx->m_bFailed) return;
  if (value < minValue || value > maxValue) Complain(dx, IntRangeText(minValue, maxValue));
}

void DDV_MinMaxDouble(CDataExchange* dx, double value, double minValue, double maxValue) {
  if (!dx || !dx->m_bSaveAndValidate || dx->m_bFailed) return;
  // Written as a negated test so that a not-a-number, for which both comparisons are false, is
  // refused too.
  if (!(value >= minValue && value <= maxValue)) Complain(dx, DoubleRangeText(minValue, maxValue));
}
