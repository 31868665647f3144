// The class library's tab control: a row of tabs above a frame where the owner shows the page of
// the current tab (the control shows no pages itself). Clicking another tab makes it current and
// tells the parent through WM_NOTIFY: TCN_SELCHANGING first (a result of TRUE keeps the old
// tab), then TCN_SELCHANGE. SetCurSel by the program sends neither.
#pragma once

#include "platform/classlib/Wnd.h"

inline constexpr UINT TCIF_TEXT = 0x1;
inline constexpr UINT TCIF_IMAGE = 0x2;
inline constexpr UINT TCIF_PARAM = 0x8;

inline constexpr UINT TCM_GETITEMCOUNT = 0x1304;
inline constexpr UINT TCM_GETITEM = 0x1305;
inline constexpr UINT TCM_SETITEM = 0x1306;
inline constexpr UINT TCM_INSERTITEM = 0x1307;
inline constexpr UINT TCM_DELETEITEM = 0x1308;
inline constexpr UINT TCM_DELETEALLITEMS = 0x1309;
inline constexpr UINT TCM_GETITEMRECT = 0x130A;
inline constexpr UINT TCM_GETCURSEL = 0x130B;
inline constexpr UINT TCM_SETCURSEL = 0x130C;
inline constexpr UINT TCM_ADJUSTRECT = 0x1328;

inline constexpr UINT TCN_SELCHANGE = 0u - 551u;
inline constexpr UINT TCN_SELCHANGING = 0u - 552u;

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  LPTSTR pszText = nullptr;  // for reading: a buffer of cchTextMax bytes
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};

class CTabCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  // Inserts a tab at index (past the end: appended); returns its index, -1 on failure. The first
  // tab becomes the current one.
  LONG InsertItem(int index, LPCTSTR text);
  LONG InsertItem(int index, TCITEM* item);
  BOOL GetItem(int index, TCITEM* item) const;
  BOOL SetItem(int index, TCITEM* item);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int GetItemCount() const;
  int GetCurSel() const;
  // Makes the tab current; returns the previous one, -1 for a bad index (nothing changes).
  int SetCurSel(int index);
  BOOL GetItemRect(int index, LPRECT rect) const;
  // larger FALSE: the window rectangle becomes the page area inside it; TRUE: the reverse.
  void AdjustRect(BOOL larger, LPRECT rect);
};

namespace classlib {
// The window procedure of the "SysTabControl32" window class.
LRESULT TabCtrlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace classlib
