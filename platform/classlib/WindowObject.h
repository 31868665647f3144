// The window behind a handle: its Qt widget, its class procedure, the class-library object
// attached to it, and the state the window keeps for itself. Used inside the class library.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "platform/classlib/WinUser.h"

class CWnd;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr UINT CS_VREDRAW = 0x1;
inline constexpr UINT CS_HREDRAW = 0x2;
inline constexpr UINT CS_DBLCLKS = 0x8;

// A registered window class: its procedure (the window's own behaviour before any class-library
// object handles a message), whether it receives double clicks, and its background and cursor.
struct WindowClass {
  std::string name;
  WNDPROC proc = nullptr;
  UINT style = 0;
  HBRUSH background = nullptr;
  HCURSOR cursor = nullptr;
};

// Per-class data of a control window (the button's check and push state, for example).
struct ControlData {
  virtual ~ControlData() = default;
};

namespace classlib {
class WndWidget;
}

struct HWND__ {
  classlib::WndWidget* widget = nullptr;
  CWnd* wnd = nullptr;  // the attached object that handles messages first, if any
  CWnd* tempWnd = nullptr;  // a plain object made by FromHandle, owned by the window
  int eventDepth = 0;       // Qt events of the widget being handled now
  const WindowClass* cls = nullptr;
  HWND parent = nullptr;
  UINT id = 0;
  DWORD style = 0;
  std::string text;
  HFONT font = nullptr;
  QImage surface;          // what the window shows; painting draws into it
  bool eraseNeeded = true;  // the next paint erases the background first
  bool trackLeave = false;  // a mouse-leave notification was asked for
  std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;
  std::unique_ptr<ControlData> control;
};

namespace classlib {

// The widget that shows a window and turns its Qt events into messages.
class WndWidget : public QWidget {
 public:
  WndWidget(HWND hwnd, QWidget* parent);
  HWND hwnd() const { return m_hwnd; }
  void Detach() { m_hwnd = nullptr; }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  HWND m_hwnd;
};

// Registers a window class; the name is the key. Returns the stored class.
const WindowClass* RegisterWindowClass(const WindowClass& cls);
const WindowClass* FindWindowClass(const std::string& name);
// True while the handle names a window that has not been destroyed.
bool IsLiveWindow(HWND hwnd);
// The deepest visible window at the cursor's last position; null when none.
HWND WindowUnderMouse();
// Sends the message to every top-level window and, as the class library's frames do, on to all
// their descendants.
void BroadcastToTopLevel(UINT message, WPARAM wParam, LPARAM lParam);
// Brings the window's surface to its current size, keeping what it shows.
void EnsureSurface(HWND hwnd);
// A top-level window just shown becomes the active one: the windowing system is asked to give it
// the keyboard, and the class library's windows are told at once.
void ActivateShownWindow(HWND hwnd);

}  // namespace classlib
