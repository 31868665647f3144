// The class library's list box: an unsorted or sorted list of text lines with one selected line.
// With LBS_NOTIFY it tells its parent when the operator changes the selection (LBN_SELCHANGE) and
// double-clicks a line (LBN_DBLCLK); the arrow, Home and End keys move the selection.
#pragma once

#include "platform/classlib/Wnd.h"

inline constexpr DWORD LBS_NOTIFY = 0x0001;
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
// The owner draws every line: the parent gets WM_DRAWITEM (ODT_LISTBOX, the line in itemID), which
// it offers back to the list's object (DrawItem).
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
// With LBS_OWNERDRAWFIXED: the lines hold no text or data, only their count (LB_SETCOUNT, or one
// more for each LB_ADDSTRING / LB_INSERTSTRING, whose text is ignored) and the selection; the text
// of a line is the owner's, so LB_GETTEXT and LB_GETTEXTLEN give LB_ERR and the find messages find
// nothing. For lists of very many lines.
inline constexpr DWORD LBS_NODATA = 0x2000;
inline constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
inline constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_GETITEMRECT = 0x0198;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9;
inline constexpr UINT LB_SETCOUNT = 0x01A7;
inline constexpr int LB_ERR = -1;
inline constexpr UINT ODT_LISTBOX = 2;

inline constexpr UINT LBN_SELCHANGE = 1;
inline constexpr UINT LBN_DBLCLK = 2;
inline constexpr UINT LBN_SETFOCUS = 4;
inline constexpr UINT LBN_KILLFOCUS = 5;

class CListBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  int GetCount() const;
  // Appends the line (sorted lists: at its place); returns its index.
  int AddString(LPCTSTR text);
  // Inserts at index (-1: at the end); returns the index, LB_ERR when index is past the end.
  int InsertString(int index, LPCTSTR text);
  // Returns the remaining count, LB_ERR for a bad index. Deleting the selected line leaves no
  // selection; lines behind the selection keep it on the same line.
  int DeleteString(UINT index);
  void ResetContent();
  int GetCurSel() const;
  // Selects the line (and scrolls it into view); -1 clears the selection. Returns LB_ERR for -1
  // and for a bad index. Sends no notification.
  int SetCurSel(int index);
  // A no-data list (LBS_NODATA): sets the number of lines, with no selection. LB_ERR otherwise.
  int SetCount(int count);
  int GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  int FindStringExact(int start, LPCTSTR text) const;
  std::uintptr_t GetItemData(int index) const;
  int SetItemData(int index, std::uintptr_t data);
  int GetTopIndex() const;
  int SetTopIndex(int index);
  void SetHorizontalExtent(int extent);
  int GetHorizontalExtent() const;
  int GetItemHeight(int index) const;
  int GetItemRect(int index, LPRECT rect) const;
};
