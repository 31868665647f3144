// The item list behind list boxes and combo boxes.
#include "platform/classlib/ControlItems.h"

#include <QString>
#include <algorithm>

#include "platform/classlib/Wnd.h"

namespace classlib {

namespace {
// Both texts are decoded from UTF-8 first, so that case is ignored for letters outside ASCII too.
int CompareNoCase(const std::string& a, const std::string& b) {
  return QString::fromUtf8(a.c_str()).compare(QString::fromUtf8(b.c_str()), Qt::CaseInsensitive);
}
}  // namespace

const ControlItems::Item ControlItems::kNoItem{};

void ControlItems::SetCountOnly(bool countOnly) {
  // Setting the mode it already has must not empty the list.
  if (countOnly == m_bCountOnly) return;
  Clear();
  m_bCountOnly = countOnly;
}

void ControlItems::SetCount(int count) {
  if (!m_bCountOnly) return;
  m_nCount = std::max(0, count);
  m_selection = -1;
}

int ControlItems::Add(const std::string& text, bool sorted) {
  int at = Count();
  if (sorted && !m_bCountOnly) {
    // Passing equal texts as well keeps them in the order they were added: "pear" added to
    // "apple", "Pear" goes to index 2.
    at = 0;
    while (at < Count() && CompareNoCase(At(at).text, text) <= 0) ++at;
  }
  return Insert(at, text);
}

int ControlItems::Insert(int index, const std::string& text) {
  if (index == -1) index = Count();
  if (index < 0 || index > Count()) return -1;
  if (m_bCountOnly) ++m_nCount;
  else m_items.insert(m_items.begin() + index, Item{text, 0});
  // With item 2 selected, inserting at 2 makes the selection 3. No selection (-1) stays as it is,
  // since index is 0 or more here.
  if (m_selection >= index) ++m_selection;
  return index;
}

int ControlItems::Delete(int index) {
  if (!Valid(index)) return -1;
  if (m_bCountOnly) --m_nCount;
  else m_items.erase(m_items.begin() + index);
  if (m_selection == index) m_selection = -1;
  else if (m_selection > index) --m_selection;
  return Count();
}

void ControlItems::Clear() {
  // Swapping with an empty vector also gives the memory back, which clear() need not do. The
  // count-only mode stays on.
  std::vector<Item>().swap(m_items);
  m_nCount = 0;
  m_selection = -1;
}

int ControlItems::Find(int start, const std::string& text, bool exact) const {
  int n = Count();
  if (n == 0 || m_bCountOnly) return -1;
  // The start item itself is tried last: with 4 items and start 2 the order is 3, 0, 1, 2. A start
  // out of range begins at item 0.
  int from = Valid(start) ? start + 1 : 0;
  QString wanted = QString::fromUtf8(text.c_str());
  for (int step = 0; step < n; ++step) {
    int i = (from + step) % n;
    QString item = QString::fromUtf8(At(i).text.c_str());
    bool hit = exact ? item.compare(wanted, Qt::CaseInsensitive) == 0
                     : item.startsWith(wanted, Qt::CaseInsensitive);
    if (hit) return i;
  }
  return -1;
}

}  // namespace classlib


namespace classlib {

void NotifyParent(HWND control, UINT code) {
  if (!IsWindow(control) || !IsWindow(control->parent)) return;
  // The parent's handler runs before this returns, so a caller must expect the list or the
  // selection to have changed.
  SendMessage(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<int>(control->id), static_cast<int>(code)),
              reinterpret_cast<LPARAM>(control));
}

int LineHeight(HWND control) {
  QImage scratch(1, 1, QImage::Format_RGB32);
  CDC dc(&scratch);
  dc.SelectObject(static_cast<HGDIOBJ>(control->font ? control->font : GetStockObject(DEFAULT_GUI_FONT)));
  // The height comes from the font, not from these two letters, and is at least 1 so that it can
  // serve as a divisor.
  return std::max(1, static_cast<int>(dc.GetTextExtent("Ay").cy));
}

}  // namespace classlib

namespace classlib {

std::vector<HWND> GroupOf(HWND control) {
  std::vector<HWND> siblings;
  if (!IsWindow(control)) return siblings;
  // Without a parent the loop ends at once, and the control is returned as a group of its own.
  for (HWND w = GetWindow(control->parent ? control->parent : control, GW_CHILD); control->parent && w;
       w = GetWindow(w, GW_HWNDNEXT))
    siblings.push_back(w);
  auto at = std::find(siblings.begin(), siblings.end(), control);
  if (at == siblings.end()) return {control};
  // The control's own WS_GROUP stops the walk back but not the walk forward, which starts behind
  // it. For A (WS_GROUP), B, C, D (WS_GROUP) and control B the group is A, B, C.
  auto first = at;
  while (first != siblings.begin() && !((*first)->style & WS_GROUP)) --first;
  auto last = at + 1;
  while (last != siblings.end() && !((*last)->style & WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

bool IsRadioButton(HWND control) {
  if (!IsWindow(control) || !control->cls || control->cls->name != "Button") return false;
  // The low four style bits are one number, not flags, so they are compared as a whole.
  DWORD type = control->style & 0xF;
  return type == 0x4 || type == 0x9;  // radio button, auto radio button
}

}  // namespace classlib
