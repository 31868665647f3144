// The "ComboBox" window class of the stand-in class library and its CComboBox object. The open
// list is a popup menu of the items; the chosen item becomes the selection.
#include "platform/classlib/ComboBox.h"

#include <algorithm>

#include "platform/classlib/ControlItems.h"
#include "platform/classlib/Menu.h"

namespace {

struct ComboData : ControlData {
  classlib::ControlItems items;
  bool dropped = false;
};

ComboData& Data(HWND h) {
  if (!h->control) h->control = std::make_unique<ComboData>();
  return static_cast<ComboData&>(*h->control);
}

// The window text follows the selection.
void Select(HWND h, int index) {
  ComboData& d = Data(h);
  d.items.Select(index);
  int sel = d.items.Selection();
  h->text = sel >= 0 ? d.items.At(sel).text : std::string();
  h->widget->update();
}

void OperatorSelect(HWND h, int index) {
  ComboData& d = Data(h);
  if (!d.items.Valid(index) || d.items.Selection() == index) return;
  Select(h, index);
  classlib::NotifyParent(h, CBN_SELCHANGE);
}

void DropDown(HWND h) {
  ComboData& d = Data(h);
  if (d.dropped) return;
  d.dropped = true;
  classlib::NotifyParent(h, CBN_DROPDOWN);
  if (!IsWindow(h)) return;
  CMenu list;
  list.CreatePopupMenu();
  for (int i = 0; i < d.items.Count(); ++i)
    list.AppendMenu(MF_STRING | (i == d.items.Selection() ? MF_CHECKED : 0u), static_cast<UINT>(i + 1),
                    d.items.At(i).text.c_str());
  RECT r{};
  CWnd::FromHandle(h)->GetWindowRect(&r);
  auto chosen = static_cast<int>(list.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, r.left, r.bottom, nullptr));
  if (!IsWindow(h)) return;
  d.dropped = false;
  if (chosen > 0) {
    OperatorSelect(h, chosen - 1);
    if (IsWindow(h)) classlib::NotifyParent(h, CBN_SELENDOK);
  } else {
    classlib::NotifyParent(h, CBN_SELENDCANCEL);
  }
  if (IsWindow(h)) classlib::NotifyParent(h, CBN_CLOSEUP);
}

void Paint(HWND h) {
  classlib::EnsureSurface(h);
  CDC dc(&h->surface);
  dc.SelectObject(static_cast<HGDIOBJ>(h->font ? h->font : GetStockObject(DEFAULT_GUI_FONT)));
  h->eraseNeeded = false;
  CRect r(0, 0, h->widget->width(), h->widget->height());
  bool disabled = (h->style & WS_DISABLED) != 0;
  bool focused = GetFocus() == h;
  dc.FillSolidRect(&r, GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
  dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  int arrowW = std::min(16, static_cast<int>(r.Width()) / 2);
  CRect arrow(r.right - arrowW - 1, 1, r.right - 1, r.bottom - 1);
  dc.FillSolidRect(&arrow, GetSysColor(COLOR_BTNFACE));
  dc.Draw3dRect(&arrow, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
  for (int i = 0; i < 4; ++i)
    dc.FillSolidRect(cx - 3 + i, cy - 1 + i, 7 - 2 * i, 1, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  CRect text(2, 2, arrow.left - 1, r.bottom - 2);
  if (focused && !h->text.empty()) dc.FillSolidRect(&text, GetSysColor(COLOR_HIGHLIGHT));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  CRect inner = text;
  inner.left += 2;
  dc.DrawText(h->text.c_str(), -1, &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

namespace classlib {

LRESULT ComboBoxWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ComboData& d = Data(h);
  ControlItems& items = d.items;
  auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  auto text = [lParam] { return std::string(lParam ? reinterpret_cast<const char*>(lParam) : ""); };
  switch (message) {
    case WM_CREATE:
      // A template gives the height with the list open; the closed box is one line high.
      h->widget->resize(h->widget->width(), std::min(h->widget->height(), LineHeight(h) + 8));
      return 0;
    case WM_PAINT: Paint(h); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(h);
      if (IsWindow(h)) DropDown(h);
      return 0;
    case WM_KEYDOWN: {
      int sel = items.Selection();
      switch (wParam) {
        case VK_UP: OperatorSelect(h, sel < 0 ? 0 : sel - 1); break;
        case VK_DOWN: OperatorSelect(h, sel < 0 ? 0 : sel + 1); break;
        case VK_HOME: OperatorSelect(h, 0); break;
        case VK_END: OperatorSelect(h, items.Count() - 1); break;
        default: break;
      }
      return 0;
    }
    case WM_SETFOCUS:
      h->widget->update();
      NotifyParent(h, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      h->widget->update();
      NotifyParent(h, CBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: h->widget->update(); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETTEXT: return CB_ERR;  // a drop-down list shows only its items
    case CB_ADDSTRING: return items.Add(text(), (h->style & CBS_SORT) != 0);
    case CB_INSERTSTRING: {
      int at = items.Insert(index, text());
      return at < 0 ? CB_ERR : at;
    }
    case CB_DELETESTRING: {
      int left = items.Delete(index);
      if (left >= 0) Select(h, items.Selection());
      return left < 0 ? CB_ERR : left;
    }
    case CB_RESETCONTENT:
      items.Clear();
      Select(h, -1);
      return 0;
    case CB_GETCOUNT: return items.Count();
    case CB_GETCURSEL: return items.Selection();
    case CB_SETCURSEL:
      Select(h, index);
      return items.Valid(index) ? index : CB_ERR;
    case CB_GETLBTEXT: {
      if (!items.Valid(index) || !lParam) return CB_ERR;
      const std::string& s = items.At(index).text;
      std::copy(s.begin(), s.end(), reinterpret_cast<char*>(lParam));
      reinterpret_cast<char*>(lParam)[s.size()] = '\0';
      return static_cast<LRESULT>(s.size());
    }
    case CB_GETLBTEXTLEN: return items.Valid(index) ? static_cast<LRESULT>(items.At(index).text.size()) : CB_ERR;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
      int found = items.Find(index, text(), message == CB_FINDSTRINGEXACT);
      return found < 0 ? CB_ERR : found;
    }
    case CB_SELECTSTRING: {
      int found = items.Find(index, text(), false);
      if (found < 0) return CB_ERR;
      Select(h, found);
      return found;
    }
    case CB_GETITEMDATA: return items.Valid(index) ? static_cast<LRESULT>(items.At(index).data) : CB_ERR;
    case CB_SETITEMDATA:
      if (!items.Valid(index)) return CB_ERR;
      items.SetData(index, static_cast<std::uintptr_t>(lParam));
      return 0;
    case CB_SHOWDROPDOWN:
      if (wParam) DropDown(h);
      return TRUE;
    case CB_GETDROPPEDSTATE: return d.dropped ? TRUE : FALSE;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace classlib

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ComboBox", "", style, rect, parent, id);
}

int CComboBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, CB_GETCOUNT, 0, 0)); }
int CComboBox::AddString(LPCTSTR text) {
  return static_cast<int>(::SendMessage(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CComboBox::InsertString(int index, LPCTSTR text) {
  return static_cast<int>(
      ::SendMessage(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::DeleteString(UINT index) { return static_cast<int>(::SendMessage(m_hWnd, CB_DELETESTRING, index, 0)); }
void CComboBox::ResetContent() { ::SendMessage(m_hWnd, CB_RESETCONTENT, 0, 0); }
int CComboBox::GetCurSel() const { return IsWindow(m_hWnd) ? static_cast<int>(::SendMessage(m_hWnd, CB_GETCURSEL, 0, 0)) : CB_ERR; }
int CComboBox::SetCurSel(int index) {
  return static_cast<int>(::SendMessage(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0));
}
int CComboBox::GetLBText(int index, CString& text) const {
  int n = GetLBTextLen(index);
  if (n < 0) {
    text.Empty();
    return CB_ERR;
  }
  std::string s(static_cast<size_t>(n) + 1, '\0');
  ::SendMessage(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(n));
  text = s;
  return n;
}
int CComboBox::GetLBTextLen(int index) const {
  return IsWindow(m_hWnd) ? static_cast<int>(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0))
                          : CB_ERR;
}
int CComboBox::FindStringExact(int start, LPCTSTR text) const {
  return static_cast<int>(
      ::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
}
int CComboBox::SelectString(int start, LPCTSTR text) {
  return static_cast<int>(
      ::SendMessage(m_hWnd, CB_SELECTSTRING, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
}
std::uintptr_t CComboBox::GetItemData(int index) const {
  return static_cast<std::uintptr_t>(::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
int CComboBox::SetItemData(int index, std::uintptr_t data) {
  return static_cast<int>(
      ::SendMessage(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
void CComboBox::ShowDropDown(BOOL show) { ::SendMessage(m_hWnd, CB_SHOWDROPDOWN, show ? TRUE : FALSE, 0); }
