// Helpers of the standard controls, used inside the class library: the item list behind list
// boxes and combo boxes (strings with their item data, one current selection, and how adding,
// inserting and deleting move that selection), notifications, line height, control groups.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/classlib/WinUser.h"
#include "platform/classlib/WindowObject.h"

namespace classlib {

class ControlItems {
 public:
  struct Item {
    std::string text;
    std::uintptr_t data = 0;
  };

  int Count() const { return m_bCountOnly ? m_nCount : static_cast<int>(m_items.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  // Without items kept (count only), every item reads as an empty text with data 0.
  const Item& At(int index) const { return m_bCountOnly ? kNoItem : m_items[static_cast<size_t>(index)]; }
  void SetData(int index, std::uintptr_t data) {
    if (!m_bCountOnly) m_items[static_cast<size_t>(index)].data = data;
  }
  // Count only: the items are counted and selected but hold no text or data, so that a list of a
  // million lines whose owner draws them costs nothing per line. Switching empties the items.
  void SetCountOnly(bool countOnly);
  bool IsCountOnly() const { return m_bCountOnly; }
  // Count only: the count becomes count (0 or more), with no selection.
  void SetCount(int count);
  int Selection() const { return m_selection; }
  void Select(int index) { m_selection = Valid(index) ? index : -1; }

  // Appends, or with sorted places the text before the first item that compares greater
  // (ignoring case); returns the new item's index.
  int Add(const std::string& text, bool sorted);
  // Inserts at index (-1: at the end); -1 when index is past the end. The selected item stays
  // selected, at its new index.
  int Insert(int index, const std::string& text);
  // Removes the item; the selection moves with the items behind it, and is cleared when the
  // selected item is the one removed. Returns the new count, or -1 for a bad index.
  int Delete(int index);
  void Clear();
  // The first item from start + 1 (wrapping; -1: from the first) whose text equals text
  // (exact) or begins with it (prefix), ignoring case; -1 when none.
  int Find(int start, const std::string& text, bool exact) const;

 private:
  static const Item kNoItem;
  std::vector<Item> m_items;
  int m_selection = -1;
  bool m_bCountOnly = false;
  int m_nCount = 0;  // count only: the number of items
};

}  // namespace classlib

namespace classlib {
// Sends a control's notification code to its parent as WM_COMMAND (id, code; the control).
void NotifyParent(HWND control, UINT code);
// The height of one line of text in the control's font, in pixels.
int LineHeight(HWND control);
// The controls of control's group, in creation order: from the nearest control at or before it
// that has WS_GROUP (or the first child) up to the next control with WS_GROUP.
std::vector<HWND> GroupOf(HWND control);
// True for check boxes' kin that DDX_Radio and auto radio buttons count: radio buttons.
bool IsRadioButton(HWND control);
}  // namespace classlib
