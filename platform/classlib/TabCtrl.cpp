// The "SysTabControl32" window class of the stand-in class library and its CTabCtrl object.
#include "platform/classlib/TabCtrl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/classlib/ControlItems.h"

namespace {

// Keeps a list of tabs and the index of the current one for a tab control window, and draws and
// hit-tests them from the same computed rectangles. TabCtrlWindowProc is the one place where this
// state changes: a click goes through TabRects and asks the parent before it switches, while the
// TCM_ messages act directly. Painting only reads the state, after an update was requested.
// CTabCtrl holds no tabs itself; its methods pack their arguments into TCM_ messages for the
// window. Pages are not handled here: the parent shows them on TCN_SELCHANGE and can place them
// with AdjustRect.
struct Tab {
  std::string text;
  int image = -1;
  LPARAM param = 0;
};

struct TabData : ControlData {
  std::vector<Tab> tabs;
  // Index into tabs, or -1 when none is selected. Inserting and deleting must adjust it so that it
  // stays on the same tab.
  int current = -1;
};

// Made on first use, so any message may come first. The cast relies on this window class storing
// nothing but a TabData in h->control.
TabData& Data(HWND h) {
  if (!h->control) h->control = std::make_unique<TabData>();
  return static_cast<TabData&>(*h->control);
}

int TabHeight(HWND h) { return classlib::LineHeight(h) + 8; }

// The tabs' places, left to right, each as wide as its text and a margin.
std::vector<RECT> TabRects(HWND h) {
  TabData& d = Data(h);
  std::vector<RECT> rects;
  // Measuring text needs a DC but no drawing, so a one-pixel image is enough. The font has to
  // match the one in Paint, or clicks and drawn tabs would disagree.
  QImage scratch(1, 1, QImage::Format_RGB32);
  CDC dc(&scratch);
  dc.SelectObject(static_cast<HGDIOBJ>(h->font ? h->font : GetStockObject(DEFAULT_GUI_FONT)));
  int x = 2;
  for (const Tab& tab : d.tabs) {
    // The 16 extra pixels are the margin, 8 on each side of the centred text. Texts 40 and 30 wide
    // give tabs from 2 to 58 and from 58 to 104.
    int width = static_cast<int>(dc.GetTextExtent(tab.text.c_str()).cx) + 16;
    rects.push_back(RECT{x, 2, x + width, TabHeight(h)});
    x += width;
  }
  return rects;
}

// Sends WM_NOTIFY and returns the parent's answer. Without a living parent the result is 0, which
// the click code takes as consent to the change.
LRESULT Notify(HWND h, UINT code) {
  NMHDR header{h, h->id, code};
  return IsWindow(h->parent) ? SendMessage(h->parent, WM_NOTIFY, h->id, reinterpret_cast<LPARAM>(&header)) : 0;
}

void Paint(HWND h) {
  classlib::EnsureSurface(h);
  TabData& d = Data(h);
  CDC dc(&h->surface);
  dc.SelectObject(static_cast<HGDIOBJ>(h->font ? h->font : GetStockObject(DEFAULT_GUI_FONT)));
  h->eraseNeeded = false;
  CRect r(0, 0, h->widget->width(), h->widget->height());
  dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  CRect body(0, TabHeight(h), r.right, r.bottom);
  dc.Draw3dRect(&body, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  std::vector<RECT> rects = TabRects(h);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor((h->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  for (size_t i = 0; i < rects.size(); ++i) {
    CRect tab(rects[i]);
    bool current = static_cast<int>(i) == d.current;
    // The current tab grows over its neighbours and one pixel down into the body, so that it looks
    // in front.
    if (current) {
      tab.left -= 2;
      tab.right += 2;
      tab.top -= 2;
      tab.bottom += 1;
    } else {
      tab.bottom -= 1;
    }
    dc.FillSolidRect(&tab, GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&tab, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    // Wipes out the tab's own bottom edge and the body's top edge beneath it, so the tab opens
    // into the body. With a tab height of 21 the body starts at 21, the grown tab ends at 22, and
    // the strip covers rows 21 and 22.
    if (current) dc.FillSolidRect(tab.left + 1, tab.bottom - 1, tab.Width() - 2, 2, GetSysColor(COLOR_BTNFACE));
    dc.DrawText(d.tabs[i].text.c_str(), -1, &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

void FillItem(const Tab& tab, TCITEM* item) {
  if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    // cchTextMax counts the closing zero: "General" into a buffer of 4 gives "Gen". A buffer size
    // of 0 or less is left untouched.
    size_t n = std::min(tab.text.size(), static_cast<size_t>(item->cchTextMax) - 1);
    std::copy(tab.text.begin(), tab.text.begin() + static_cast<std::ptrdiff_t>(n), item->pszText);
    item->pszText[n] = '\0';
  }
  if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
  if (item->mask & TCIF_PARAM) item->lParam = tab.param;
}

// Takes only the fields named in the mask. TCM_SETITEM thus keeps the others, and a new tab keeps
// its defaults, image -1 and param 0.
void TakeItem(Tab& tab, const TCITEM* item) {
  if (item->mask & TCIF_TEXT) tab.text = item->pszText ? item->pszText : "";
  if (item->mask & TCIF_IMAGE) tab.image = item->iImage;
  if (item->mask & TCIF_PARAM) tab.param = item->lParam;
}

}  // namespace

namespace classlib {

LRESULT TabCtrlWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  TabData& d = Data(h);
  // Most TCM_ messages carry the tab index in wParam; it is read as signed so that -1 is
  // recognised as invalid. Messages that use wParam otherwise ignore both values.
  auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
  bool valid = index >= 0 && index < static_cast<int>(d.tabs.size());
  switch (message) {
    case WM_PAINT: Paint(h); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDOWN: {
      std::vector<RECT> rects = TabRects(h);
      CPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      for (size_t i = 0; i < rects.size(); ++i) {
        if (!CRect(rects[i]).PtInRect(at)) continue;
        // A click on the current tab sends no notification.
        if (static_cast<int>(i) == d.current) return 0;
        if (Notify(h, TCN_SELCHANGING)) return 0;  // the owner keeps the old tab
        // The parent's handler may have destroyed the control, and d and h->widget must not be
        // touched then.
        if (!IsWindow(h)) return 0;
        d.current = static_cast<int>(i);
        h->widget->update();
        // Sent after current is set, so a handler that asks for TCM_GETCURSEL gets the new tab.
        Notify(h, TCN_SELCHANGE);
        return 0;
      }
      return 0;
    }
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(d.tabs.size());
    case TCM_INSERTITEM: {
      if (index < 0 || !lParam) return -1;
      // An index past the end appends: 9 with three tabs becomes 3, and that is the value
      // returned.
      index = std::min(index, static_cast<int>(d.tabs.size()));
      Tab tab;
      TakeItem(tab, reinterpret_cast<const TCITEM*>(lParam));
      d.tabs.insert(d.tabs.begin() + index, tab);
      // With nothing selected the first tab becomes current. Otherwise an insertion at or before
      // the current tab moves it up: current 1 and a new tab at 0 give 2. The parent is not told.
      if (d.current < 0) d.current = 0;
      else if (d.current >= index && d.tabs.size() > 1) ++d.current;
      h->widget->update();
      return index;
    }
    case TCM_GETITEM:
      if (!valid || !lParam) return FALSE;
      FillItem(d.tabs[static_cast<size_t>(index)], reinterpret_cast<TCITEM*>(lParam));
      return TRUE;
    case TCM_SETITEM:
      if (!valid || !lParam) return FALSE;
      TakeItem(d.tabs[static_cast<size_t>(index)], reinterpret_cast<const TCITEM*>(lParam));
      h->widget->update();
      return TRUE;
    case TCM_DELETEITEM:
      if (!valid) return FALSE;
      d.tabs.erase(d.tabs.begin() + index);
      // Deleting the current tab leaves none selected, and no neighbour takes over. Deleting an
      // earlier one shifts the index: current 2 becomes 1 when tab 0 goes.
      if (d.current == index) d.current = -1;
      else if (d.current > index) --d.current;
      h->widget->update();
      return TRUE;
    case TCM_DELETEALLITEMS:
      d.tabs.clear();
      d.current = -1;
      h->widget->update();
      return TRUE;
    case TCM_GETCURSEL: return d.current;
    // Unlike a click, this sends no TCN_ notification, so a caller that needs the page changed has
    // to do it. A result of -1 means a bad index or that no tab was selected before.
    case TCM_SETCURSEL: {
      if (!valid) return -1;
      int old = d.current;
      d.current = index;
      h->widget->update();
      return old;
    }
    case TCM_GETITEMRECT: {
      if (!valid || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = TabRects(h)[static_cast<size_t>(index)];
      return TRUE;
    }
    // Converts between the control's rectangle and the page area inside it; a nonzero wParam goes
    // from page to control. With a tab height of 21, 0,0 to 200,100 shrinks to 2,23 to 198,98, and
    // the other direction undoes it exactly.
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      int top = TabHeight(h) + 2;
      if (wParam) {
        r->left -= 2;
        r->right += 2;
        r->top -= top;
        r->bottom += 2;
      } else {
        r->left += 2;
        r->right -= 2;
        r->top += top;
        r->bottom -= 2;
      }
      return 0;
    }
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace classlib

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysTabControl32", "", style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, LPCTSTR text) {
  TCITEM item;
  item.mask = TCIF_TEXT;
  // pszText needs a writable buffer, hence the copy. It may end with this call because TakeItem
  // stores the text in a string of its own.
  std::string copy = text ? text : "";
  item.pszText = copy.data();
  return InsertItem(index, &item);
}

LONG CTabCtrl::InsertItem(int index, TCITEM* item) {
  return static_cast<LONG>(
      ::SendMessage(m_hWnd, TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CTabCtrl::GetItem(int index, TCITEM* item) const {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CTabCtrl::SetItem(int index, TCITEM* item) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_SETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item)));
}
BOOL CTabCtrl::DeleteItem(int index) {
  return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_DELETEITEM, static_cast<WPARAM>(index), 0));
}
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(::SendMessage(m_hWnd, TCM_DELETEALLITEMS, 0, 0)); }
int CTabCtrl::GetItemCount() const { return static_cast<int>(::SendMessage(m_hWnd, TCM_GETITEMCOUNT, 0, 0)); }
// Without a window the answer is -1, the same as for no selection, since 0 would name the first
// tab.
int CTabCtrl::GetCurSel() const { return IsWindow(m_hWnd) ? static_cast<int>(::SendMessage(m_hWnd, TCM_GETCURSEL, 0, 0)) : -1; }
int CTabCtrl::SetCurSel(int index) {
  return static_cast<int>(::SendMessage(m_hWnd, TCM_SETCURSEL, static_cast<WPARAM>(index), 0));
}
BOOL CTabCtrl::GetItemRect(int index, LPRECT rect) const {
  return static_cast<BOOL>(
      ::SendMessage(m_hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}
void CTabCtrl::AdjustRect(BOOL larger, LPRECT rect) {
  ::SendMessage(m_hWnd, TCM_ADJUSTRECT, static_cast<WPARAM>(larger), reinterpret_cast<LPARAM>(rect));
}
