// The class library's window object. A CWnd is attached to a window handle, created by Create or
// bound to an existing window by subclassing; from then on it sees every message of the window
// first (WindowProc), dispatches it to its virtual handlers, and passes what it does not handle
// on to the window's own procedure (Default). Controls report to their parent with WM_COMMAND;
// the parent first offers the notification back to the control (reflection, OnChildNotify), then
// to the command handlers bound with OnControl.
#pragma once

#include <functional>
#include <map>

#include "platform/classlib/AfxString.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/WindowObject.h"

class CMenu;
struct CRuntimeClass;

struct CREATESTRUCT {
  DWORD style;
  UINT id;
  RECT rect;
  HWND parent;
  const char* text;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// Window functions on handles.
HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR text, DWORD style, int x, int y,
                    int width, int height, HWND parent, UINT id);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message; it is handled when the event loop runs. GUI thread only: other threads
// post through win32::PostMessage and the queue the program installs there.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The window's own procedure (its class's), bypassing any attached object.
LRESULT CallWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The behaviour every window has for messages its class does not handle.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
HWND WindowFromPoint(POINT screen);
BOOL GetCursorPos(POINT* screen);
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
HWND GetFocus();
HWND SetFocus(HWND hwnd);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
// GW_CHILD: the first child of the window; GW_HWNDNEXT: the next child of the same parent (in
// creation order); null when there is none.
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND hwnd, UINT command);
// Moves a child window under another parent (null: makes it a top-level window), keeping its
// place relative to the new parent's origin; returns the old parent.
HWND SetParent(HWND hwnd, HWND parent);
// Registers a window class with the class library's default procedure and returns its name.
LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                            HICON icon = nullptr);
BOOL IsChild(HWND parent, HWND hwnd);
SHORT GetKeyState(int key);
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_DELETE = 0x2E;

class CWnd {
 public:
  CWnd();
  virtual ~CWnd();  // destroys the window while it is still attached
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }
  // The attached object of the handle, or null.
  static CWnd* FromHandle(HWND hwnd);
  // The object's class for run-time class tests and dynamic creation (RuntimeClass.h).
  virtual const CRuntimeClass* GetRuntimeClass() const;

  // Creation and binding.
  virtual BOOL Create(LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent,
                      UINT id);
  virtual BOOL DestroyWindow();
  BOOL Attach(HWND hwnd);
  HWND Detach();
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  virtual void PreSubclassWindow() {}
  virtual void PostNcDestroy() {}

  // Messages.
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The window's own handling of the message being handled now.
  LRESULT Default();
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
  }
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A notification of this control, offered back to it by its parent; TRUE when handled here.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Binds a control notification (BN_CLICKED of control id, for example) to a handler.
  void OnControl(UINT id, UINT code, std::function<void()> handler);
  // Binds a WM_NOTIFY notification (TCN_SELCHANGE of control id, for example) to a handler,
  // which may set the message's result.
  void OnNotifyControl(UINT id, UINT code, std::function<void(NMHDR*, LRESULT*)> handler);

  // Window text, state and placement. A top-level window's text is its title.
  void SetWindowText(LPCTSTR text);
  int GetWindowText(LPTSTR buffer, int size) const;
  void GetWindowText(CString& text) const;
  CString GetWindowText() const;
  BOOL EnableWindow(BOOL enable = TRUE);  // returns TRUE when it was disabled before
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;  // screen coordinates
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  DWORD GetStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  int GetDlgCtrlID() const;
  CWnd* GetParent() const;
  CWnd* GetDlgItem(int id) const;
  HWND GetDlgItemHandle(int id) const;
  CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
  CWnd* SetFocus();
  static CWnd* GetFocus();
  static CWnd* GetActiveWindow();
  static CWnd* WindowFromPoint(POINT screen);
  void SetFont(CFont* font, BOOL redraw = TRUE);
  HFONT GetFontHandle() const;
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void UpdateWindow();
  CDC* GetDC();
  int ReleaseDC(CDC* dc);
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unused = nullptr);
  BOOL KillTimer(UINT_PTR id);
  // The window's picture as it stands after painting (for tests and for copying the parent's
  // pixels under a transparent control).
  QImage Grab();
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL deep = TRUE);

  // Calls on a child control by its id (DialogItems.cpp); nothing happens for a missing id.
  LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void SetDlgItemText(int id, LPCTSTR text);
  int GetDlgItemText(int id, CString& text) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  // The control's text as a whole number; *translated tells whether it was one (0 when not).
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  // Checks button check and unchecks the other buttons with ids first..last.
  void CheckRadioButton(int first, int last, int check);
  // The id of the first checked button with an id in first..last; 0 when none is checked.
  int GetCheckedRadioButton(int first, int last) const;

 protected:
  // Handlers; the base versions do the window's own handling (Default).
  virtual int OnCreate(LPCREATESTRUCT cs);
  virtual void OnDestroy();
  virtual void OnPaint();
  virtual BOOL OnEraseBkgnd(CDC* dc);
  virtual void OnSize(UINT type, int cx, int cy);
  virtual void OnSizing(UINT side, LPRECT rect);
  virtual void OnTimer(UINT_PTR id);
  virtual void OnMouseMove(UINT flags, CPoint point);
  virtual void OnLButtonDown(UINT flags, CPoint point);
  virtual void OnLButtonUp(UINT flags, CPoint point);
  virtual void OnLButtonDblClk(UINT flags, CPoint point);
  virtual void OnRButtonDown(UINT flags, CPoint point);
  virtual void OnRButtonUp(UINT flags, CPoint point);
  virtual LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  virtual void OnSetFocus(CWnd* old);
  virtual void OnKillFocus(CWnd* next);
  virtual void OnEnable(BOOL enable);
  virtual void OnActivate(UINT state, CWnd* other, BOOL minimized);
  virtual void OnSysColorChange();
  virtual void OnCancelMode();
  virtual BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
  virtual UINT OnGetDlgCode();
  virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
  virtual LRESULT OnMenuChar(UINT ch, UINT flags, CMenu* menu);
  virtual void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);
  virtual void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  virtual void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  virtual void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  virtual void OnClose();
  // Reflected notifications, offered to the control that sent them; TRUE when consumed.
  virtual BOOL OnReflectedCommand(UINT code) { return FALSE; }
  virtual HBRUSH CtlColor(CDC* dc, UINT type) { return nullptr; }
  virtual void DrawItem(LPDRAWITEMSTRUCT dis) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT mis) {}

 private:
  friend LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  std::map<std::pair<UINT, UINT>, std::function<void()>> m_controlHandlers;
  std::map<std::pair<UINT, UINT>, std::function<void(NMHDR*, LRESULT*)>> m_notifyHandlers;
  MSG m_current{};  // the message being handled, for Default
  bool m_owned = false;  // the window was made by Create
};
