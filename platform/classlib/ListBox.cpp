// The "ListBox" window class of the stand-in class library and its CListBox object.
#include "platform/classlib/ListBox.h"

#include <algorithm>

#include "platform/classlib/ControlItems.h"

namespace {

// Runs a list box as one window procedure over state kept per window: messages change the lines,
// the selection or the first line shown, and Paint redraws the whole window from that state. Mouse
// and keyboard input selects through OperatorSelect, which may notify the parent, while the LB_
// messages change the selection silently. The first line shown is either clamped by Scroll or
// reset to 0, so it stays in step with the line count and the window height. The CListBox methods
// work by sending these same messages to their window.
struct ListData : ControlData {
  classlib::ControlItems items;
  int top = 0;      // first line shown
  int extent = 0;   // horizontal extent, pixels
  // Set by a press on the lines but not by one on the scroll bar, so a drag that starts on the bar
  // never moves the selection.
  bool mouseDown = false;
};

// Creates the state on first use, so no message has to arrive first. The cast is unchecked: the
// window's control slot must hold a ListData, so call this for list box windows only.
ListData& Data(HWND h) {
  if (!h->control) h->control = std::make_unique<ListData>();
  return static_cast<ListData&>(*h->control);
}

bool Border(HWND h) { return (h->style & WS_BORDER) != 0; }
int ItemHeight(HWND h) { return classlib::LineHeight(h) + 2; }
// The two pixels are the two one-pixel frames that Paint draws, one inside the other.
int Inset(HWND h) { return Border(h) ? 2 : 0; }

constexpr int kBarWidth = 12;

// The scroll bar's strip at the right, shown while the lines do not all fit; empty otherwise.
CRect BarRect(HWND h);

// Counts whole lines only: a height of 100 with inset 2 and 18-pixel lines gives 96 / 18 = 5,
// though Paint also draws the cut-off sixth. The minimum of 1 keeps paging moving in a very low
// window.
int VisibleLines(HWND h) {
  int inner = h->widget->height() - 2 * Inset(h);
  return std::max(1, inner / ItemHeight(h));
}

// The last page stays full: with 20 lines and 5 visible, top is held to 0..15. Passing the current
// top is useful too, since it clamps it again after the count or the height has changed.
void Scroll(HWND h, int top) {
  ListData& d = Data(h);
  int maxTop = std::max(0, d.items.Count() - VisibleLines(h));
  d.top = std::clamp(top, 0, maxTop);
  h->widget->update();
}

void ShowLine(HWND h, int index) {
  ListData& d = Data(h);
  if (!d.items.Valid(index)) return;
  if (index < d.top) Scroll(h, index);
  else if (index >= d.top + VisibleLines(h)) Scroll(h, index - VisibleLines(h) + 1);
}

CRect BarRect(HWND h) {
  ListData& d = Data(h);
  if (!(h->style & WS_VSCROLL) || d.items.Count() <= VisibleLines(h)) return CRect(0, 0, 0, 0);
  int inset = Inset(h);
  return CRect(h->widget->width() - inset - kBarWidth, inset, h->widget->width() - inset, h->widget->height() - inset);
}

// The thumb inside the strip: its length shows the visible share, its place the first line.
CRect ThumbRect(HWND h) {
  ListData& d = Data(h);
  CRect bar = BarRect(h);
  if (bar.IsRectEmpty()) return bar;
  int n = d.items.Count(), shown = VisibleLines(h);
  int length = std::max(8, static_cast<int>(bar.Height()) * shown / n);
  int room = std::max(0, static_cast<int>(bar.Height()) - length);
  int top = bar.top + (n > shown ? room * d.top / (n - shown) : 0);
  return CRect(bar.left + 1, top, bar.right - 1, top + length);
}

int LineAt(HWND h, int y) {
  ListData& d = Data(h);
  int row = (y - Inset(h)) / ItemHeight(h);
  // Needed besides the division, which rounds towards zero: y = 1 with inset 2 would otherwise
  // give row 0 and hit the first line from within the border.
  if (y < Inset(h)) return -1;
  int index = d.top + row;
  return d.items.Valid(index) ? index : -1;
}

// A selection made by the operator: reported when it changed.
void OperatorSelect(HWND h, int index) {
  ListData& d = Data(h);
  // Selecting the current line again is no change, so pressing an arrow key at either end of the
  // list or dragging within one line sends no notification.
  if (!d.items.Valid(index) || d.items.Selection() == index) return;
  d.items.Select(index);
  ShowLine(h, index);
  h->widget->update();
  // Sent after the state is updated, so a parent that asks for the selection in its handler gets
  // the new line.
  if (h->style & LBS_NOTIFY) classlib::NotifyParent(h, LBN_SELCHANGE);
}

void Paint(HWND h) {
  classlib::EnsureSurface(h);
  ListData& d = Data(h);
  CDC dc(&h->surface);
  // A window without a font of its own is drawn in the stock GUI font.
  dc.SelectObject(static_cast<HGDIOBJ>(h->font ? h->font : GetStockObject(DEFAULT_GUI_FONT)));
  h->eraseNeeded = false;
  CRect r(0, 0, h->widget->width(), h->widget->height());
  bool disabled = (h->style & WS_DISABLED) != 0;
  // Covers the whole window on each paint, which is why WM_ERASEBKGND has nothing to do and just
  // returns TRUE.
  dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
  if (Border(h)) {
    dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    CRect inner = r;
    inner.DeflateRect(1, 1);
    dc.Draw3dRect(&inner, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
  }
  int lineH = ItemHeight(h);
  int inset = Inset(h);
  CRect bar = BarRect(h);
  if (!bar.IsRectEmpty()) {
    dc.FillSolidRect(&bar, GetSysColor(COLOR_3DLIGHT));
    CRect thumb = ThumbRect(h);
    dc.FillSolidRect(&thumb, GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&thumb, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  }
  dc.SetBkMode(TRANSPARENT);
  const bool ownerDraws = (h->style & LBS_OWNERDRAWFIXED) != 0;
  // Starts at the first line shown and runs past the whole lines, so a partly visible last line is
  // drawn too, with its rectangle cut at the inner bottom edge.
  for (int i = d.top; i < d.items.Count(); ++i) {
    int y = inset + (i - d.top) * lineH;
    if (y >= r.bottom - inset) break;
    CRect line(inset, y, r.right - inset - (bar.IsRectEmpty() ? 0 : kBarWidth),
               std::min(y + lineH, static_cast<int>(r.bottom) - inset));
    bool selected = i == d.items.Selection();
    if (ownerDraws) {
      DRAWITEMSTRUCT dis{};
      dis.CtlType = ODT_LISTBOX;
      dis.CtlID = h->id;
      dis.itemID = static_cast<UINT>(i);
      dis.itemAction = ODA_DRAWENTIRE;
      // The focus state goes only to the selected line, and only while this window has the focus,
      // so the owner draws at most one focus mark.
      dis.itemState = (selected ? ODS_SELECTED : 0u) | (disabled ? ODS_DISABLED : 0u) |
                      (selected && GetFocus() == h ? ODS_FOCUS : 0u);
      dis.hwndItem = h;
      dis.hDC = &dc;
      dis.rcItem = line;
      dis.itemData = d.items.At(i).data;
      if (IsWindow(h->parent)) SendMessage(h->parent, WM_DRAWITEM, h->id, reinterpret_cast<LPARAM>(&dis));
      // The parent's handler may have destroyed the list. Its state and surface must not be
      // touched after that, so painting ends here.
      if (!IsWindow(h)) return;
      continue;
    }
    if (selected) dc.FillSolidRect(&line, GetSysColor(COLOR_HIGHLIGHT));
    dc.SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CRect text = line;
    text.left += 2;
    dc.DrawText(d.items.At(i).text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}

// The message carries no buffer size, so the caller must provide room for the text and its
// terminating zero, one byte more than LB_GETTEXTLEN reports. The length returned leaves the zero
// out.
LRESULT CopyText(const classlib::ControlItems& items, WPARAM index, LPARAM buffer) {
  int i = static_cast<int>(index);
  if (!items.Valid(i) || !buffer) return LB_ERR;
  const std::string& text = items.At(i).text;
  std::copy(text.begin(), text.end(), reinterpret_cast<char*>(buffer));
  reinterpret_cast<char*>(buffer)[text.size()] = '\0';
  return static_cast<LRESULT>(text.size());
}

}  // namespace

namespace classlib {

LRESULT ListBoxWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ListData& d = Data(h);
  ControlItems& items = d.items;
  // Taken from the style on each message, so the items know whether they hold text before any case
  // below uses them.
  items.SetCountOnly((h->style & LBS_NODATA) != 0);
  // The signed cast brings back an index of -1 that the sender passed as an unsigned WPARAM.
  auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  auto text = [lParam] { return std::string(lParam ? reinterpret_cast<const char*>(lParam) : ""); };
  switch (message) {
    case WM_PAINT: Paint(h); return 0;
    case WM_ERASEBKGND: return TRUE;
    // A taller window shows more lines, so the old first line may now be too far down: with 20
    // lines and top 15, growing from 5 to 8 visible lines moves top to 12.
    case WM_SIZE: Scroll(h, d.top); return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(h);
      // Moving the focus notifies parents, whose handlers may destroy this window.
      if (!IsWindow(h)) return 0;
      CPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // Tested before the lines because LineAt looks at y only and would take a click on the bar
      // for one on the line beside it.
      if (BarRect(h).PtInRect(at)) {
        // A page up or down, by the side of the thumb that was clicked.
        Scroll(h, d.top + (at.y < ThumbRect(h).top ? -VisibleLines(h) : VisibleLines(h)));
        return 0;
      }
      d.mouseDown = true;
      OperatorSelect(h, LineAt(h, GET_Y_LPARAM(lParam)));
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // The high word is signed: turning away from the user is positive and moves towards the
      // first line. One notch of 120 moves three lines, a turn of 40 moves one, and smaller turns
      // are dropped rather than added up.
      auto turn = static_cast<SHORT>(HIWORD(wParam));
      Scroll(h, d.top - turn * 3 / 120);
      return 0;
    }
    case WM_MOUSEMOVE:
      // The button state in wParam is checked as well, so a release that this window never
      // received does not leave the selection following the pointer.
      if (d.mouseDown && (wParam & MK_LBUTTON)) OperatorSelect(h, LineAt(h, GET_Y_LPARAM(lParam)));
      return 0;
    case WM_LBUTTONUP: d.mouseDown = false; return 0;
    case WM_LBUTTONDBLCLK: {
      // The second click of a fast pair arrives as a double-click; on the bar it is handled as
      // another press, so quick clicking keeps paging.
      if (BarRect(h).PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
        return ListBoxWindowProc(h, WM_LBUTTONDOWN, wParam, lParam);
      int line = LineAt(h, GET_Y_LPARAM(lParam));
      OperatorSelect(h, line);
      // Sent even when the line was already selected. If the double-click also changed the
      // selection, LBN_SELCHANGE has gone out first.
      if (line >= 0 && (h->style & LBS_NOTIFY)) NotifyParent(h, LBN_DBLCLK);
      return 0;
    }
    case WM_KEYDOWN: {
      if (items.Count() == 0) return 0;
      int sel = items.Selection();
      switch (wParam) {
        // With no selection, both arrows pick the first line. At the ends the index is held, and
        // OperatorSelect then sees no change.
        case VK_UP: OperatorSelect(h, sel < 0 ? 0 : std::max(0, sel - 1)); break;
        case VK_DOWN: OperatorSelect(h, sel < 0 ? 0 : std::min(items.Count() - 1, sel + 1)); break;
        case VK_HOME: OperatorSelect(h, 0); break;
        case VK_END: OperatorSelect(h, items.Count() - 1); break;
        default: break;
      }
      return 0;
    }
    case WM_SETFOCUS:
      h->widget->update();
      if (h->style & LBS_NOTIFY) NotifyParent(h, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // Ends a drag, since the button's release may go to another window.
      d.mouseDown = false;
      h->widget->update();
      if (h->style & LBS_NOTIFY) NotifyParent(h, LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: h->widget->update(); return 0;
    // Asks the dialog's keyboard handling to leave arrow keys and characters to the list instead
    // of using them to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING: {
      int at = items.Add(text(), (h->style & LBS_SORT) != 0);
      h->widget->update();
      return at;
    }
    case LB_INSERTSTRING: {
      int at = items.Insert(index, text());
      h->widget->update();
      return at < 0 ? LB_ERR : at;
    }
    case LB_DELETESTRING: {
      int left = items.Delete(index);
      // Repaints and clamps the first line again: with 10 lines, 5 visible and top 5, deleting one
      // leaves 9 lines and top becomes 4.
      if (left >= 0) Scroll(h, d.top);
      return left < 0 ? LB_ERR : left;
    }
    case LB_RESETCONTENT:
      items.Clear();
      d.top = 0;
      h->widget->update();
      return 0;
    case LB_GETCOUNT: return items.Count();
    case LB_GETCURSEL: return items.Selection();
    case LB_SETCURSEL:
      if (index != -1 && !items.Valid(index)) return LB_ERR;
      items.Select(index);
      ShowLine(h, index);
      h->widget->update();
      return index == -1 ? LB_ERR : index;
    case LB_GETTEXT: return items.IsCountOnly() ? LB_ERR : CopyText(items, wParam, lParam);
    case LB_GETTEXTLEN:
      return items.Valid(index) && !items.IsCountOnly() ? static_cast<LRESULT>(items.At(index).text.size()) : LB_ERR;
    case LB_SETCOUNT:
      if (!items.IsCountOnly()) return LB_ERR;
      items.SetCount(index);
      // The new count may be smaller than the old first line, so the view starts from the
      // beginning again.
      d.top = 0;
      h->widget->update();
      return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      // The index is handed on as the starting point of the search; the flag asks for the whole
      // text to match rather than a looser match.
      int found = items.Find(index, text(), message == LB_FINDSTRINGEXACT);
      return found < 0 ? LB_ERR : found;
    }
    case LB_SELECTSTRING: {
      int found = items.Find(index, text(), false);
      if (found < 0) return LB_ERR;
      items.Select(found);
      ShowLine(h, found);
      h->widget->update();
      return found;
    }
    // Stored data of -1 cannot be told from LB_ERR, so a caller that may store it must check the
    // index itself.
    case LB_GETITEMDATA: return items.Valid(index) ? static_cast<LRESULT>(items.At(index).data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!items.Valid(index)) return LB_ERR;
      items.SetData(index, static_cast<std::uintptr_t>(lParam));
      return 0;
    case LB_GETTOPINDEX: return d.top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted even for an empty list. Scroll may still choose an earlier line than
      // asked: 18 of 20 lines with 5 visible gives 15.
      if (index != 0 && !items.Valid(index)) return LB_ERR;
      Scroll(h, index);
      return 0;
    case LB_GETHORIZONTALEXTENT: return d.extent;
    case LB_SETHORIZONTALEXTENT: d.extent = std::max(0, index); return 0;
    case LB_GETITEMHEIGHT: return ItemHeight(h);
    case LB_GETITEMRECT: {
      if (!lParam || (index != 0 && !items.Valid(index))) return LB_ERR;
      int y = Inset(h) + (index - d.top) * ItemHeight(h);
      *reinterpret_cast<RECT*>(lParam) = RECT{Inset(h), y, h->widget->width() - Inset(h), y + ItemHeight(h)};
      return 0;
    }
    case LB_ITEMFROMPOINT: {
      int line = LineAt(h, GET_Y_LPARAM(lParam));
      // The low word is the line; a high word of 1 says that the point is on no line.
      return line < 0 ? MAKELPARAM(0, 1) : MAKELPARAM(line, 0);
    }
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace classlib

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ListBox", "", style, rect, parent, id);
}

int CListBox::GetCount() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0)); }
int CListBox::AddString(LPCTSTR text) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int CListBox::InsertString(int index, LPCTSTR text) {
  return static_cast<int>(
      ::SendMessage(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}
int CListBox::DeleteString(UINT index) { return static_cast<int>(::SendMessage(m_hWnd, LB_DELETESTRING, index, 0)); }
void CListBox::ResetContent() { ::SendMessage(m_hWnd, LB_RESETCONTENT, 0, 0); }
int CListBox::GetCurSel() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0)); }
int CListBox::SetCurSel(int index) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0));
}
int CListBox::SetCount(int count) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_SETCOUNT, static_cast<WPARAM>(count), 0));
}
int CListBox::GetText(int index, CString& text) const {
  // Asks for the length first, because LB_GETTEXT writes without knowing the buffer's size. The
  // string gets one extra byte for the terminating zero, which the resize afterwards removes.
  int n = GetTextLen(index);
  if (n < 0) {
    text.Empty();
    return LB_ERR;
  }
  std::string s(static_cast<size_t>(n) + 1, '\0');
  ::SendMessage(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(n));
  text = s;
  return n;
}
int CListBox::GetTextLen(int index) const {
  // A missing window counts as an error here, so GetText empties its result instead of taking the
  // answer for a line of length 0.
  return IsWindow(m_hWnd) ? static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0))
                          : LB_ERR;
}
int CListBox::FindStringExact(int start, LPCTSTR text) const {
  return static_cast<int>(
      ::SendMessage(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(text)));
}
std::uintptr_t CListBox::GetItemData(int index) const {
  // For a bad index LB_ERR comes back converted to unsigned, as a very large value and not as a
  // negative one.
  return static_cast<std::uintptr_t>(::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}
int CListBox::SetItemData(int index, std::uintptr_t data) {
  return static_cast<int>(
      ::SendMessage(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
int CListBox::GetTopIndex() const { return static_cast<int>(::SendMessage(m_hWnd, LB_GETTOPINDEX, 0, 0)); }
int CListBox::SetTopIndex(int index) {
  return static_cast<int>(::SendMessage(m_hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0));
}
void CListBox::SetHorizontalExtent(int extent) {
  ::SendMessage(m_hWnd, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent), 0);
}
int CListBox::GetHorizontalExtent() const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0));
}
int CListBox::GetItemHeight(int index) const {
  return static_cast<int>(::SendMessage(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(index), 0));
}
int CListBox::GetItemRect(int index, LPRECT rect) const {
  return static_cast<int>(
      ::SendMessage(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
