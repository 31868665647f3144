// Windows of the stand-in class library over Qt widgets: creation and destruction, the message
// path from Qt events through PreTranslateMessage to the attached object and the window's own
// procedure, focus, activation, mouse tracking, timers and placement.
#include "platform/classlib/Wnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "platform/classlib/Menu.h"

namespace classlib {
LRESULT ButtonWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ComboBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT TabCtrlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
}

namespace {

// All of this is GUI-thread state, like the windows themselves.
std::set<HWND> g_windows;
// Holds the same windows as g_windows and has to change together with it. Its order decides the
// tab order, the order of siblings and which control is found when an id is repeated.
std::vector<HWND> g_order;  // live windows in creation order
std::map<std::string, WindowClass> g_classes;
HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_lastUnder = nullptr;  // the window the cursor was last seen over
POINT g_cursor{0, 0};
UINT g_buttons = 0;           // MK_LBUTTON / MK_RBUTTON held
// Set from CWnd::Create until CreateWindowEx takes it. It is cleared there before any creation
// handler runs; otherwise a child made inside such a handler would be bound to its parent's
// object.
CWnd* g_creating = nullptr;   // the object whose Create is making a window now

LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterBuiltInClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WindowClass plain;
  plain.name = "AfxWnd";
  plain.proc = PlainWindowProc;
  plain.background = GetSysColorBrush(COLOR_BTNFACE);
  classlib::RegisterWindowClass(plain);
  WindowClass button;
  button.name = "Button";
  button.proc = classlib::ButtonWindowProc;
  button.style = CS_DBLCLKS;
  classlib::RegisterWindowClass(button);
  // The standard controls of dialog templates.
  const std::pair<const char*, WNDPROC> controls[] = {{"Edit", classlib::EditWindowProc},
                                                      {"Static", classlib::StaticWindowProc},
                                                      {"ComboBox", classlib::ComboBoxWindowProc},
                                                      {"ListBox", classlib::ListBoxWindowProc},
                                                      {"SysTabControl32", classlib::TabCtrlWindowProc}};
  for (const auto& [name, proc] : controls) {
    WindowClass control;
    control.name = name;
    control.proc = proc;
    control.style = CS_DBLCLKS;
    classlib::RegisterWindowClass(control);
  }
}

// Sends an input message the way the message loop delivers it: the target and its parents may
// take or change it first.
void DeliverInput(MSG msg) {
  // This looks at the target's own flag; a disabled ancestor is caught earlier, in
  // WndWidget::event, where Qt's isEnabled covers the whole chain of parents.
  if (IsWindow(msg.hwnd) && (msg.hwnd->style & WS_DISABLED)) return;  // a disabled window takes no input
  // The walk starts at the target and climbs to its top-level window. An attached object may alter
  // msg, and the changed target and parameters are what is sent afterwards, or it may end the walk
  // by returning nonzero, and then SendMessage is not reached.
  for (HWND w = msg.hwnd; w; w = w->parent) {
    if (!IsWindow(w)) return;
    if (w->wnd && w->wnd->PreTranslateMessage(&msg)) return;
  }
  SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Zero means that no key message is sent. Qt numbers letters by their capital, so pressing "a"
// gives 65 here, and the character 97 arrives separately as WM_CHAR.
UINT KeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    // Letters and digits have their own codes; other printable keys arrive as characters only,
    // so that '.' or '(' is never taken for Delete or an arrow key.
    default:
      return (qtKey >= '0' && qtKey <= '9') || (qtKey >= 'A' && qtKey <= 'Z') ? static_cast<UINT>(qtKey) : 0;
  }
}

UINT ButtonFlags(Qt::MouseButtons buttons) {
  return (buttons & Qt::LeftButton ? MK_LBUTTON : 0u) | (buttons & Qt::RightButton ? MK_RBUTTON : 0u);
}

HWND HitTest(QWidget* widget, QPoint local) {
  QWidget* child = widget->childAt(local);
  for (QWidget* w = child; w; w = w->parentWidget()) {
    if (auto* ww = dynamic_cast<classlib::WndWidget*>(w); ww && ww->hwnd()) return ww->hwnd();
    if (w == widget) break;
  }
  auto* ww = dynamic_cast<classlib::WndWidget*>(widget);
  return ww ? ww->hwnd() : nullptr;
}

}  // namespace

namespace classlib {

// Registering a name again overwrites the stored class in place, so windows already made with it
// see the new values. The returned pointer stays valid because a std::map does not move its
// elements when others are added.
const WindowClass* RegisterWindowClass(const WindowClass& cls) {
  WindowClass& stored = g_classes[cls.name];
  stored = cls;
  return &stored;
}

const WindowClass* FindWindowClass(const std::string& name) {
  RegisterBuiltInClasses();
  auto it = g_classes.find(name);
  return it == g_classes.end() ? nullptr : &it->second;
}

// Looks up the address without reading through it, so it can be called with a handle whose window
// has already been deleted.
bool IsLiveWindow(HWND hwnd) { return hwnd && g_windows.count(hwnd) != 0; }

HWND WindowUnderMouse() { return ::WindowFromPoint(g_cursor); }

void BroadcastToTopLevel(UINT message, WPARAM wParam, LPARAM lParam) {
  std::vector<HWND> order = g_order;  // parents come before their children
  for (HWND w : order)
    if (IsLiveWindow(w)) SendMessage(w, message, wParam, lParam);
}

void ActivateShownWindow(HWND hwnd) {
  // Qt's request is answered later by a WindowActivate event, if at all. SetActiveWindow records
  // the change now, so that later event finds g_active already equal to the window and does not
  // repeat the messages.
  hwnd->widget->activateWindow();
  ::SetActiveWindow(hwnd);
}

void EnsureSurface(HWND hwnd) {
  QSize size = hwnd->widget->size().expandedTo(QSize(1, 1));
  if (hwnd->surface.size() == size) return;
  QImage grown(size, QImage::Format_RGB32);
  grown.fill(gdi::ToRgb(GetSysColor(COLOR_BTNFACE)));
  // The old picture goes to the top left corner: growing leaves button-face colour at the right
  // and bottom, shrinking cuts the picture off. The flag set afterwards asks the next paint to
  // erase the background at the new size.
  if (!hwnd->surface.isNull()) {
    QPainter p(&grown);
    p.drawImage(0, 0, hwnd->surface);
  }
  hwnd->surface = grown;
  hwnd->eraseNeeded = true;
}

WndWidget::WndWidget(HWND hwnd, QWidget* parent) : QWidget(parent), m_hwnd(hwnd) {
  // Qt then skips clearing the widget before a paint event, which fits because paintEvent copies
  // the surface over the whole area. Mouse tracking is needed for moves with no button held;
  // without it a window would not see the cursor hover.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
}

bool WndWidget::event(QEvent* e) {
  HWND h = m_hwnd;
  if (!h || !IsLiveWindow(h)) return QWidget::event(e);
  // A disabled window, or one inside a disabled window (a frame while a modal dialog runs), takes
  // no mouse or key input.
  if (!isEnabled()) {
    switch (e->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease: return QWidget::event(e);
      default: break;
    }
  }
  // DestroyWindow reads this count: above zero, it leaves the widget to deleteLater instead of
  // deleting it at once under the running handler.
  ++h->eventDepth;
  bool handled = true;
  auto mouse = [&](UINT message, QMouseEvent* me) {
    QPoint local = me->position().toPoint();
    QPoint global = me->globalPosition().toPoint();
    g_cursor = {global.x(), global.y()};
    g_buttons = ButtonFlags(me->buttons());
    if (message == WM_MOUSEMOVE) {
      // While a button is held Qt keeps sending moves to the widget that was pressed, so h is not
      // necessarily the window under the cursor, which has to be looked up by position.
      HWND under = WindowUnderMouse();
      if (g_lastUnder != under) {
        HWND left = g_lastUnder;
        g_lastUnder = under;
        if (IsLiveWindow(left) && left->trackLeave) {
          // Both g_lastUnder and this flag are updated before the message goes out, so a handler
          // can ask for tracking again without the new request being wiped afterwards.
          left->trackLeave = false;
          SendMessage(left, WM_MOUSELEAVE, 0, 0);
        }
      }
      if (IsLiveWindow(h)) SendMessage(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
    if (IsLiveWindow(h))
      DeliverInput(MSG{h, message, g_buttons, MAKELPARAM(local.x(), local.y()), 0, g_cursor});
  };
  switch (e->type()) {
    case QEvent::MouseMove: mouse(WM_MOUSEMOVE, static_cast<QMouseEvent*>(e)); break;
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() == Qt::LeftButton) mouse(WM_LBUTTONDOWN, me);
      else if (me->button() == Qt::RightButton) mouse(WM_RBUTTONDOWN, me);
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(e);
      if (me->button() == Qt::LeftButton) mouse(WM_LBUTTONUP, me);
      else if (me->button() == Qt::RightButton) mouse(WM_RBUTTONUP, me);
      break;
    }
    case QEvent::MouseButtonDblClick: {
      auto* me = static_cast<QMouseEvent*>(e);
      // Qt replaces the second press of a double click with this event. A class without
      // CS_DBLCLKS, such as AfxWnd, gets a normal button press for it, so two quick clicks still
      // count as two presses.
      bool dbl = h->cls && (h->cls->style & CS_DBLCLKS);
      if (me->button() == Qt::LeftButton) mouse(dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, me);
      else if (me->button() == Qt::RightButton) mouse(WM_RBUTTONDOWN, me);
      break;
    }
    case QEvent::Wheel: {
      // A turn of the wheel: 120 per notch, away from the user positive; the point on screen.
      auto* we = static_cast<QWheelEvent*>(e);
      QPoint global = we->globalPosition().toPoint();
      g_cursor = {global.x(), global.y()};
      // One notch towards the user puts -120 in the high word, which is 0xFF88 there. A turn with
      // no vertical part sends nothing.
      if (int delta = we->angleDelta().y())
        DeliverInput(MSG{h, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(ButtonFlags(we->buttons())), delta),
                         MAKELPARAM(global.x(), global.y()), 0, g_cursor});
      break;
    }
    case QEvent::Leave:
      if (h->trackLeave) {
        h->trackLeave = false;
        // Forgetting the window lets a later move into it register as a change. A leave already
        // reported by the move path has cleared trackLeave, so it is not sent twice.
        if (g_lastUnder == h) g_lastUnder = nullptr;
        SendMessage(h, WM_MOUSELEAVE, 0, 0);
      }
      break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(e);
      UINT vk = KeyCode(ke->key());
      bool down = e->type() == QEvent::KeyPress;
      // A key without a code, such as '.', skips this and arrives as WM_CHAR alone. The key
      // message comes first and its handler may destroy the window, hence the check before the
      // characters are sent.
      if (vk) DeliverInput(MSG{h, down ? WM_KEYDOWN : WM_KEYUP, vk, 1, 0, g_cursor});
      if (down && IsLiveWindow(h) && !ke->text().isEmpty()) {
        // One character message per typed character, carrying its code point.
        for (char32_t c : ke->text().toUcs4())
          if (IsLiveWindow(h)) DeliverInput(MSG{h, WM_CHAR, static_cast<WPARAM>(c), 1, 0, g_cursor});
      }
      break;
    }
    case QEvent::Resize:
      EnsureSurface(h);
      SendMessage(h, WM_SIZE, 0, MAKELPARAM(width(), height()));
      handled = QWidget::event(e);
      break;
    case QEvent::Move:
      SendMessage(h, WM_MOVE, 0, MAKELPARAM(x(), y()));
      handled = QWidget::event(e);
      break;
    case QEvent::WindowActivate:
      if (!h->parent && g_active != h) SetActiveWindow(h);
      break;
    case QEvent::Close:
      // Ignoring the event keeps Qt from hiding the widget by itself. The handling of WM_CLOSE
      // decides: the default destroys the window, and an OnClose that does not call the base
      // version keeps it open.
      e->ignore();
      SendMessage(h, WM_CLOSE, 0, 0);
      break;
    default: handled = QWidget::event(e); break;
  }
  if (IsLiveWindow(h)) --h->eventDepth;
  return handled;
}

// Handlers draw into the surface, not onto the screen; the image is copied to the widget after
// WM_PAINT has returned. The window may be destroyed during that message, so the handle is checked
// before the copy.
void WndWidget::paintEvent(QPaintEvent*) {
  HWND h = m_hwnd;
  if (!h || !IsLiveWindow(h)) return;
  ++h->eventDepth;
  EnsureSurface(h);
  SendMessage(h, WM_PAINT, 0, 0);
  if (IsLiveWindow(h)) {
    QPainter p(this);
    p.drawImage(0, 0, h->surface);
    --h->eventDepth;
  }
}

}  // namespace classlib

// ---------------------------------------------------------------------------------------------
// Window functions on handles.

HWND CreateWindowEx(DWORD, LPCTSTR className, LPCTSTR text, DWORD style, int x, int y, int width,
                    int height, HWND parent, UINT id) {
  const WindowClass* cls = classlib::FindWindowClass(className ? className : "AfxWnd");
  // A given parent has to be live even when WS_CHILD is absent; in that case it is passed on in
  // CREATESTRUCT but not stored as the parent, and the window becomes top-level.
  if (!cls || (parent && !IsWindow(parent))) return nullptr;
  if (!QApplication::instance()) return nullptr;
  auto* h = new HWND__;
  h->cls = cls;
  h->parent = (style & WS_CHILD) ? parent : nullptr;
  h->id = id;
  h->style = style;
  h->text = text ? text : "";
  h->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  QWidget* parentWidget = h->parent ? h->parent->widget : nullptr;
  h->widget = new classlib::WndWidget(h, parentWidget);
  h->widget->setGeometry(x, y, std::max(width, 0), std::max(height, 0));
  h->widget->setAttribute(Qt::WA_DontShowOnScreen, false);
  if (!h->parent) h->widget->setWindowTitle(QString::fromUtf8(h->text.c_str()));  // a top-level window's title is its text
  if (style & WS_DISABLED) h->widget->setEnabled(false);
  g_windows.insert(h);
  g_order.push_back(h);
  if (CWnd* creating = g_creating) {
    // The object being created sees the window before its creation message, as when binding.
    g_creating = nullptr;
    creating->m_hWnd = h;
    h->wnd = creating;
    creating->PreSubclassWindow();
  }
  CREATESTRUCT cs{style, id, RECT{x, y, x + width, y + height}, parent, h->text.c_str()};
  // The default handling returns 0, so creation continues unless a handler returns -1. The
  // CREATESTRUCT is a local variable; a handler that needs its contents later has to copy them.
  if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  // A window is on screen exactly when its style says so: a child made without WS_VISIBLE stays
  // hidden when its parent is shown.
  if (IsWindow(h)) {
    if (h->style & WS_VISIBLE) {
      h->widget->show();
      if (!h->parent) classlib::ActivateShownWindow(h);
    } else {
      h->widget->hide();
    }
  }
  return IsWindow(h) ? h : nullptr;
}

// The window gets WM_DESTROY while it and its children still exist, then the children are
// destroyed, then the window's own records, object link and widget. A handle that is already gone
// gives FALSE and nothing else happens.
BOOL DestroyWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  // Children go after their parent was told, as on the platform.
  std::vector<HWND> children;
  // The children are collected first because destroying one removes it from g_order, which would
  // invalidate a loop running over that list.
  for (HWND w : g_order)
    if (w->parent == hwnd) children.push_back(w);
  for (HWND c : children) DestroyWindow(c);
  // A child's handler may have destroyed this window already; going on would delete it a second
  // time.
  if (!IsWindow(hwnd)) return TRUE;
  hwnd->timers.clear();
  g_windows.erase(hwnd);
  g_order.erase(std::remove(g_order.begin(), g_order.end(), hwnd), g_order.end());
  if (g_focus == hwnd) g_focus = nullptr;
  if (g_active == hwnd) g_active = nullptr;
  if (g_lastUnder == hwnd) g_lastUnder = nullptr;
  // Both links are cut before PostNcDestroy, the last call the object gets for this window. An
  // override may delete the object there, so wnd is not used after it.
  if (CWnd* wnd = hwnd->wnd) {
    wnd->m_hWnd = nullptr;
    hwnd->wnd = nullptr;
    wnd->PostNcDestroy();
  }
  // The destructor of this object finds the handle no longer live and therefore does not destroy
  // the window again. Pointers to it obtained earlier from CWnd::FromHandle end here.
  delete hwnd->tempWnd;
  classlib::WndWidget* widget = hwnd->widget;
  widget->Detach();
  widget->hide();
  // A widget still inside one of its own events goes once that event is over.
  if (hwnd->eventDepth > 0) widget->deleteLater();
  else delete widget;
  delete hwnd;
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return classlib::IsLiveWindow(hwnd) ? TRUE : FALSE; }

// A message goes to one receiver, chosen in this order: the attached object, the plain object made
// by FromHandle, the class procedure. For what they do not handle themselves, the objects pass the
// message on to the class procedure through CWnd::DefWindowProc.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hwnd)) return 0;
  if (CWnd* wnd = hwnd->wnd) return wnd->Dispatch(message, wParam, lParam);
  if (hwnd->tempWnd) return hwnd->tempWnd->Dispatch(message, wParam, lParam);
  return CallWindowProc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hwnd)) return FALSE;
  // Runs once control is back in the event loop. Tying the call to the widget drops the message if
  // the widget is deleted first; the IsWindow test covers a widget that still waits for
  // deleteLater. Pointers in the parameters have to stay valid until then.
  QTimer::singleShot(0, hwnd->widget, [hwnd, message, wParam, lParam] {
    if (IsWindow(hwnd)) SendMessage(hwnd, message, wParam, lParam);
  });
  return TRUE;
}

LRESULT CallWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hwnd)) return 0;
  return hwnd->cls && hwnd->cls->proc ? hwnd->cls->proc(hwnd, message, wParam, lParam)
                                      : DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hwnd)) return 0;
  switch (message) {
    case WM_SETTEXT:
      hwnd->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (!hwnd->parent) hwnd->widget->setWindowTitle(QString::fromUtf8(hwnd->text.c_str()));
      hwnd->widget->update();
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || wParam == 0) return 0;
      // wParam counts the terminating zero. With the text Hello and a buffer of 4, three bytes are
      // copied, the zero goes to index 3 and 3 is returned.
      size_t n = std::min(hwnd->text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(buffer, hwnd->text.data(), n);
      buffer[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(hwnd->text.size());
    case WM_ERASEBKGND: {
      if (!hwnd->cls || !hwnd->cls->background || !wParam) return FALSE;
      auto* dc = reinterpret_cast<CDC*>(wParam);
      CRect r(0, 0, hwnd->widget->width(), hwnd->widget->height());
      dc->FillRect(&r, CBrush::FromHandle(hwnd->cls->background));
      return TRUE;
    }
    case WM_PAINT: {
      CDC dc(&hwnd->surface);
      if (hwnd->eraseNeeded) {
        // Cleared before the message is sent, so an Invalidate(TRUE) from inside the erase handler
        // counts for the next paint instead of being lost.
        hwnd->eraseNeeded = false;
        SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
      }
      return 0;
    }
    case WM_SETCURSOR:
      if (LOWORD(static_cast<std::uintptr_t>(lParam)) == HTCLIENT && hwnd->cls && hwnd->cls->cursor) {
        SetCursor(hwnd->cls->cursor);
        return TRUE;
      }
      hwnd->widget->unsetCursor();
      return FALSE;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_SETFONT:
      hwnd->font = reinterpret_cast<HFONT>(wParam);
      if (lParam) hwnd->widget->update();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(hwnd->font);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_CTLCOLORBTN: return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_GETDLGCODE: return 0;
    default: return 0;
  }
}

HWND WindowFromPoint(POINT screen) {
  QPoint global(screen.x, screen.y);
  const auto tops = QApplication::topLevelWidgets();
  for (QWidget* top : tops) {
    if (!top->isVisible() || !dynamic_cast<classlib::WndWidget*>(top)) continue;
    QRect frame(top->mapToGlobal(QPoint(0, 0)), top->size());
    if (!frame.contains(global)) continue;
    return HitTest(top, top->mapFromGlobal(global));
  }
  return nullptr;
}

BOOL GetCursorPos(POINT* screen) {
  if (!screen) return FALSE;
  *screen = g_cursor;
  return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track || !IsWindow(track->hwndTrack)) return FALSE;
  // TME_CANCEL wins when both flags are set. The stored flag is a single request: sending
  // WM_MOUSELEAVE clears it.
  track->hwndTrack->trackLeave = !(track->dwFlags & TME_CANCEL) && (track->dwFlags & TME_LEAVE);
  return TRUE;
}

HWND GetFocus() { return IsWindow(g_focus) ? g_focus : nullptr; }

HWND SetFocus(HWND hwnd) {
  HWND old = GetFocus();
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  if (old == hwnd) return old;
  // The new owner is recorded before the old one is told, so GetFocus called from the WM_KILLFOCUS
  // handler already returns the new window. That handler may move the focus elsewhere or destroy
  // the target; the test below then skips WM_SETFOCUS.
  g_focus = hwnd;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd && IsWindow(hwnd) && g_focus == hwnd) {
    hwnd->widget->setFocus(Qt::OtherFocusReason);
    SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return old;
}

HWND GetActiveWindow() { return IsWindow(g_active) ? g_active : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  if (old == hwnd) return old;
  g_active = hwnd;
  // The windows of the one that loses and the one that gains activation are told.
  auto tell = [](HWND top, UINT state, HWND other) {
    // The loop runs over a copy because handlers may create or destroy windows. Each live window
    // is traced to its root, so children of the top-level window get WM_ACTIVATE as well, in
    // creation order.
    for (HWND w : std::vector<HWND>(g_order)) {
      if (!IsWindow(w)) continue;
      HWND root = w;
      while (root->parent) root = root->parent;
      if (root == top) SendMessage(w, WM_ACTIVATE, state, reinterpret_cast<LPARAM>(other));
    }
  };
  if (old) tell(old, WA_INACTIVE, hwnd);
  if (hwnd && IsWindow(hwnd)) tell(hwnd, WA_ACTIVE, old);
  return old;
}

HWND GetParent(HWND hwnd) { return IsWindow(hwnd) ? hwnd->parent : nullptr; }

HWND GetWindow(HWND hwnd, UINT command) {
  if (!IsWindow(hwnd)) return nullptr;
  if (command == GW_CHILD) {
    for (HWND w : g_order)
      if (w->parent == hwnd) return w;
    return nullptr;
  }
  if (command != GW_HWNDNEXT) return nullptr;
  auto at = std::find(g_order.begin(), g_order.end(), hwnd);
  for (auto it = at == g_order.end() ? at : at + 1; it != g_order.end(); ++it)
    if ((*it)->parent == hwnd->parent) return *it;
  return nullptr;
}

HWND SetParent(HWND hwnd, HWND parent) {
  if (!IsWindow(hwnd) || (parent && !IsWindow(parent)) || parent == hwnd) return nullptr;
  HWND old = hwnd->parent;
  // Qt's setParent resets the position and hides the widget, so the position is saved first and
  // put back afterwards, and showing comes last.
  QPoint at = hwnd->widget->pos();
  hwnd->widget->setParent(parent ? parent->widget : nullptr);
  hwnd->widget->move(at);
  hwnd->parent = parent;
  if (parent) hwnd->style |= WS_CHILD;
  else hwnd->style &= ~static_cast<DWORD>(WS_CHILD);
  if (!parent) hwnd->widget->setWindowTitle(QString::fromUtf8(hwnd->text.c_str()));
  if (hwnd->style & WS_VISIBLE) hwnd->widget->show();  // a widget given a new parent is hidden
  return old;
}

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  char name[96];
  // The name is made from the arguments, so the same four values lead back to the same class;
  // style 3 gives a name beginning with Afx:3:. The returned text belongs to the stored class and
  // must not be freed.
  std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                static_cast<void*>(background), static_cast<void*>(icon));
  if (const WindowClass* known = classlib::FindWindowClass(name)) return known->name.c_str();
  WindowClass cls;
  cls.name = name;
  cls.proc = PlainWindowProc;
  cls.style = classStyle;
  cls.background = background;
  cls.cursor = cursor;
  return classlib::RegisterWindowClass(cls)->name.c_str();
}

BOOL IsChild(HWND parent, HWND hwnd) {
  if (!IsWindow(hwnd)) return FALSE;
  for (HWND w = hwnd->parent; w; w = w->parent)
    if (w == parent) return TRUE;
  return FALSE;
}

// Answers for the two mouse buttons, as the last mouse event left them; other keys read as up.
// 0x8000 makes the SHORT negative, so callers may test for < 0 or for the top bit.
SHORT GetKeyState(int key) {
  if (key == VK_LBUTTON) return (g_buttons & MK_LBUTTON) ? static_cast<SHORT>(0x8000) : 0;
  if (key == VK_RBUTTON) return (g_buttons & MK_RBUTTON) ? static_cast<SHORT>(0x8000) : 0;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// CWnd

CWnd::CWnd() = default;

// The derived part of the object is gone by now, so messages sent by this destruction reach the
// handlers of CWnd and not overrides. A class that needs its own OnDestroy here has to destroy the
// window before its destructor ends.
CWnd::~CWnd() {
  // As in the class library, an object still attached takes its window with it.
  if (IsWindow(m_hWnd) && m_hWnd->wnd == this) ::DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

// For a window without an attached object the result belongs to the window: do not delete it, and
// do not keep it, because Attach and DestroyWindow do delete it. Until then, repeated calls return
// the same object.
CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  if (hwnd->wnd) return hwnd->wnd;
  if (!hwnd->tempWnd) {
    hwnd->tempWnd = new CWnd;
    hwnd->tempWnd->m_hWnd = hwnd;
  }
  return hwnd->tempWnd;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id) {
  if (m_hWnd) return FALSE;
  g_creating = this;
  HWND h = CreateWindowEx(0, className, text, style, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, id);
  // Needed when CreateWindowEx gave up before binding, for example on an unknown class name; a
  // leftover pointer would bind the next window made to this object.
  g_creating = nullptr;
  if (!h) {
    m_hWnd = nullptr;
    return FALSE;
  }
  m_owned = true;
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::Attach(HWND hwnd) {
  if (m_hWnd || !IsWindow(hwnd) || hwnd->wnd) return FALSE;
  delete hwnd->tempWnd;
  hwnd->tempWnd = nullptr;
  hwnd->wnd = this;
  m_hWnd = hwnd;
  return TRUE;
}

// The window stays alive without an object; its messages then go straight to the class procedure.
// Destroying the window is from now on up to whoever holds the returned handle.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (IsWindow(h) && h->wnd == this) h->wnd = nullptr;
  m_hWnd = nullptr;
  m_owned = false;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  HWND item = parent->GetDlgItemHandle(static_cast<int>(id));
  return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // Sending a message from a handler can nest calls on the same object. Saving and restoring
  // m_current lets a Default() made after the inner message still pass on the outer one.
  MSG saved = m_current;
  m_current = MSG{m_hWnd, message, wParam, lParam, 0, g_cursor};
  LRESULT r = WindowProc(message, wParam, lParam);
  m_current = saved;
  return r;
}

// Passes on the message as it was received, so an override that changes its arguments before
// calling the base version has no effect; it has to call DefWindowProc with the new values.
LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Goes to the procedure of the window class, not to the global DefWindowProc, so that a button
  // with an attached object still behaves as a button.
  return CallWindowProc(m_hWnd, message, wParam, lParam);
}

// Unpacks the raw parameters into typed arguments for the On methods. Messages without a case,
// among them WM_CHAR and WM_MOUSEWHEEL, go to the class procedure unchanged.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto point = [lParam] { return CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); };
  switch (message) {
    case WM_COMMAND: return OnCommand(wParam, lParam) ? 0 : DefWindowProc(message, wParam, lParam);
    case WM_NOTIFY: {
      LRESULT result = 0;
      return OnNotify(wParam, lParam, &result) ? result : DefWindowProc(message, wParam, lParam);
    }
    case WM_CREATE: return OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SIZING: OnSizing(static_cast<UINT>(wParam), reinterpret_cast<LPRECT>(lParam)); return TRUE;
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), point()); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), point()); return 0;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wParam), point()); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(static_cast<UINT>(wParam), point()); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wParam), point()); return 0;
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(wParam), point()); return 0;
    case WM_MOUSELEAVE: return OnMouseLeave(wParam, lParam);
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return 0;
    case WM_ENABLE: OnEnable(static_cast<BOOL>(wParam)); return 0;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam) != 0);
      return 0;
    case WM_SYSCOLORCHANGE: OnSysColorChange(); return 0;
    case WM_CANCELMODE: OnCancelMode(); return 0;
    case WM_SETCURSOR:
      return OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
    case WM_GETDLGCODE: return OnGetDlgCode();
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(
          OnCtlColor(reinterpret_cast<CDC*>(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), 0));
    case WM_MENUCHAR:
      return OnMenuChar(LOWORD(wParam), HIWORD(wParam), CMenu::FromHandle(reinterpret_cast<HMENU>(lParam)));
    case WM_MEASUREITEM: OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); return TRUE;
    case WM_DRAWITEM: OnDrawItem(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return TRUE;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), 1, 0); return 0;
    case WM_KEYUP: OnKeyUp(static_cast<UINT>(wParam), 1, 0); return 0;
    case WM_CLOSE: OnClose(); return 0;
    default: return DefWindowProc(message, wParam, lParam);
  }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND child = reinterpret_cast<HWND>(lParam);
  // The control that sent the command gets the first chance to handle it; if it reports success,
  // the handler bound in this parent does not run.
  if (child && IsWindow(child) && child->wnd) {
    LRESULT result = 0;
    if (child->wnd->OnChildNotify(WM_COMMAND, wParam, lParam, &result)) return TRUE;
  }
  auto it = m_controlHandlers.find({LOWORD(wParam), HIWORD(wParam)});
  if (it == m_controlHandlers.end()) return FALSE;
  auto handler = it->second;  // the handler may rebind
  handler();
  return TRUE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  // Only a window with bound notifications reads the parameter as a notification head.
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (m_notifyHandlers.empty() || !header) return FALSE;
  auto it = m_notifyHandlers.find({static_cast<UINT>(header->idFrom), header->code});
  if (it == m_notifyHandlers.end()) return FALSE;
  auto handler = it->second;  // the handler may rebind
  handler(header, result);
  return TRUE;
}

void CWnd::OnNotifyControl(UINT id, UINT code, std::function<void(NMHDR*, LRESULT*)> handler) {
  m_notifyHandlers[{id, code}] = std::move(handler);
}

// Receives messages that a parent hands back to the control they concern. FALSE tells the parent
// to go on with its own handling, as happens for WM_CTLCOLORBTN when CtlColor gives no brush.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_COMMAND: return OnReflectedCommand(HIWORD(wParam));
    case WM_DRAWITEM: DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); return TRUE;
    case WM_MEASUREITEM: MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); return TRUE;
    case WM_CTLCOLORBTN: {
      HBRUSH brush = CtlColor(reinterpret_cast<CDC*>(wParam), 0);
      if (!brush) return FALSE;
      if (result) *result = reinterpret_cast<LRESULT>(brush);
      return TRUE;
    }
    default: return FALSE;
  }
}

// There is one handler for a pair of id and code; binding the pair again replaces the earlier one.
// The handler must not be empty, because calling an empty std::function throws.
void CWnd::OnControl(UINT id, UINT code, std::function<void()> handler) {
  m_controlHandlers[{id, code}] = std::move(handler);
}

void CWnd::SetWindowText(LPCTSTR text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")); }

int CWnd::GetWindowText(LPTSTR buffer, int size) const {
  return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(std::max(size, 0)),
                                        reinterpret_cast<LPARAM>(buffer)));
}

void CWnd::GetWindowText(CString& text) const { text = GetWindowText(); }

CString CWnd::GetWindowText() const {
  int n = static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
  std::string s(static_cast<size_t>(n) + 1, '\0');
  int got = GetWindowText(s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(got, 0)));
  return CString(s);
}

BOOL CWnd::EnableWindow(BOOL enable) {
  if (!IsWindow(m_hWnd)) return FALSE;
  BOOL wasDisabled = (m_hWnd->style & WS_DISABLED) ? TRUE : FALSE;
  // Compares two truth values: with the window enabled and enable TRUE, both sides are 0 and the
  // method returns here, so WM_ENABLE is sent for a real change of state.
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) m_hWnd->style &= ~static_cast<DWORD>(WS_DISABLED);
  else m_hWnd->style |= WS_DISABLED;
  m_hWnd->widget->setEnabled(enable != FALSE);
  // The WM_ENABLE handler may destroy the window, which sets m_hWnd to null; the local copy can
  // still be checked afterwards.
  HWND self = m_hWnd;
  SendMessage(WM_ENABLE, enable ? TRUE : FALSE, 0);
  if (IsWindow(self)) self->widget->update();
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return IsWindow(m_hWnd) && !(m_hWnd->style & WS_DISABLED); }

BOOL CWnd::ShowWindow(int command) {
  if (!IsWindow(m_hWnd)) return FALSE;
  BOOL was = IsWindowVisible();
  if (command == SW_HIDE) {
    m_hWnd->style &= ~static_cast<DWORD>(WS_VISIBLE);
    m_hWnd->widget->hide();
  } else {
    m_hWnd->style |= WS_VISIBLE;
    if (command == SW_SHOWMAXIMIZED && !m_hWnd->parent) m_hWnd->widget->showMaximized();
    else m_hWnd->widget->show();
    // A top-level window shown asks to become the active one, so that the keyboard reaches it
    // even where no window manager hands it the input focus; SW_SHOWNA and SW_SHOWNOACTIVATE
    // leave the active window as it is.
    if (!m_hWnd->parent && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) classlib::ActivateShownWindow(m_hWnd);
  }
  return was;
}

// Whether the window and every parent up to its top-level window are shown.
BOOL CWnd::IsWindowVisible() const { return IsWindow(m_hWnd) && m_hWnd->widget->isVisible(); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!IsWindow(m_hWnd)) return FALSE;
  QWidget* w = m_hWnd->widget;
  if (!(flags & SWP_NOMOVE)) w->move(x, y);
  if (!(flags & SWP_NOSIZE)) w->resize(std::max(cx, 0), std::max(cy, 0));
  if (!(flags & SWP_NOZORDER) && !insertAfter) w->raise();
  if (flags & SWP_SHOWWINDOW) ShowWindow((flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  if (!(flags & SWP_NOREDRAW)) Invalidate(TRUE);
  return TRUE;
}

void CWnd::GetClientRect(LPRECT rect) const {
  if (!rect) return;
  *rect = IsWindow(m_hWnd) ? RECT{0, 0, m_hWnd->widget->width(), m_hWnd->widget->height()} : RECT{0, 0, 0, 0};
}

void CWnd::GetWindowRect(LPRECT rect) const {
  if (!rect) return;
  if (!IsWindow(m_hWnd)) { *rect = RECT{0, 0, 0, 0}; return; }
  QPoint p = m_hWnd->widget->mapToGlobal(QPoint(0, 0));
  *rect = RECT{p.x(), p.y(), p.x() + m_hWnd->widget->width(), p.y() + m_hWnd->widget->height()};
}

void CWnd::ScreenToClient(LPPOINT point) const {
  if (!point || !IsWindow(m_hWnd)) return;
  QPoint p = m_hWnd->widget->mapFromGlobal(QPoint(point->x, point->y));
  *point = {p.x(), p.y()};
}

void CWnd::ScreenToClient(LPRECT rect) const {
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ScreenToClient(&a);
  ScreenToClient(&b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ClientToScreen(LPPOINT point) const {
  if (!point || !IsWindow(m_hWnd)) return;
  QPoint p = m_hWnd->widget->mapToGlobal(QPoint(point->x, point->y));
  *point = {p.x(), p.y()};
}

void CWnd::ClientToScreen(LPRECT rect) const {
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ClientToScreen(&a);
  ClientToScreen(&b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}

DWORD CWnd::GetStyle() const { return IsWindow(m_hWnd) ? m_hWnd->style : 0; }

// Changes the stored bits and not the widget: clearing WS_VISIBLE here does not hide it, and
// clearing WS_DISABLED does not enable it. ShowWindow and EnableWindow update both.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
  if (!IsWindow(m_hWnd)) return FALSE;
  DWORD old = m_hWnd->style;
  m_hWnd->style = (old & ~remove) | add;
  if (swpFlags) SetWindowPos(nullptr, 0, 0, 0, 0, swpFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  return old != m_hWnd->style;
}

int CWnd::GetDlgCtrlID() const { return IsWindow(m_hWnd) ? static_cast<int>(m_hWnd->id) : 0; }

CWnd* CWnd::GetParent() const { return IsWindow(m_hWnd) ? FromHandle(m_hWnd->parent) : nullptr; }

HWND CWnd::GetDlgItemHandle(int id) const {
  for (HWND w : g_order)
    if (w->parent == m_hWnd && static_cast<int>(w->id) == id) return w;
  return nullptr;
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(GetDlgItemHandle(id)); }

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
  std::vector<HWND> items;
  for (HWND w : g_order)
    if (w->parent == m_hWnd && (w->style & WS_TABSTOP) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
      items.push_back(w);
  if (items.empty()) return nullptr;
  HWND from = control ? control->m_hWnd : nullptr;
  // The starting control may be hidden or no tab stop itself, so its place is looked up among all
  // children and not among the candidates. A start that is not a child gives the first or last
  // candidate.
  std::vector<HWND> all;
  for (HWND w : g_order)
    if (w->parent == m_hWnd) all.push_back(w);
  auto pos = std::find(all.begin(), all.end(), from);
  if (pos == all.end()) return FromHandle(previous ? items.back() : items.front());
  size_t n = all.size(), start = static_cast<size_t>(pos - all.begin());
  for (size_t step = 1; step < n; ++step) {
    // Adding n before subtracting keeps the unsigned value from wrapping: with 4 children, start 0
    // and step 1, going back gives (0 + 4 - 1) % 4 = 3. The loop stops short of the start, so a
    // control that is the sole tab stop gets null.
    size_t i = previous ? (start + n - step) % n : (start + step) % n;
    if (std::find(items.begin(), items.end(), all[i]) != items.end()) return FromHandle(all[i]);
  }
  return nullptr;
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* CWnd::WindowFromPoint(POINT screen) { return FromHandle(::WindowFromPoint(screen)); }

void CWnd::SetFont(CFont* font, BOOL redraw) {
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? static_cast<HFONT>(*font) : nullptr), redraw);
}

HFONT CWnd::GetFontHandle() const { return reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)); }

// Qt's update() queues a paint and merges repeated calls. The erase flag is raised here but not
// lowered, so a later Invalidate(FALSE) does not cancel an erase already asked for.
void CWnd::Invalidate(BOOL erase) {
  if (!IsWindow(m_hWnd)) return;
  if (erase) m_hWnd->eraseNeeded = true;
  m_hWnd->widget->update();
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
  if (!IsWindow(m_hWnd)) return;
  if (erase) m_hWnd->eraseNeeded = true;
  if (rect) m_hWnd->widget->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
  else m_hWnd->widget->update();
}

void CWnd::UpdateWindow() {
  if (IsWindow(m_hWnd)) m_hWnd->widget->repaint();
}

// The caller owns the returned object and has to give it to ReleaseDC, which deletes it.
CDC* CWnd::GetDC() { return IsWindow(m_hWnd) ? new CClientDC(this) : nullptr; }

int CWnd::ReleaseDC(CDC* dc) {
  delete dc;
  return dc ? 1 : 0;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) {
  if (!IsWindow(m_hWnd)) return 0;
  HWND h = m_hWnd;
  auto timer = std::make_unique<QTimer>();
  timer->setInterval(static_cast<int>(std::max(elapse, 1u)));
  // The closure holds the handle and not this object, so the timer belongs to the window and keeps
  // running after a Detach.
  QObject::connect(timer.get(), &QTimer::timeout, [h, id] {
    if (IsWindow(h)) ::SendMessage(h, WM_TIMER, id, 0);
  });
  timer->start();
  // Setting an id again replaces the earlier timer, which is deleted and so stops.
  h->timers[id] = std::move(timer);
  return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  if (!IsWindow(m_hWnd)) return FALSE;
  return m_hWnd->timers.erase(id) ? TRUE : FALSE;
}

// Qt's grab() renders the widget together with its children through their paint events, so
// WM_PAINT handlers run during this call.
QImage CWnd::Grab() {
  if (!IsWindow(m_hWnd)) return {};
  return m_hWnd->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
  for (HWND w : std::vector<HWND>(g_order)) {
    if (!IsWindow(w)) continue;
    if (deep ? IsChild(m_hWnd, w) : w->parent == m_hWnd) ::SendMessage(w, message, wParam, lParam);
  }
}

// The base versions of these handlers pass the current message to the class procedure, so an
// override that calls them keeps the window's built-in behaviour and one that does not suppresses
// it. The result of OnCreate matters: -1 cancels the creation.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
LRESULT CWnd::OnMouseLeave(WPARAM, LPARAM) { return Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnCancelMode() { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
// The control is asked for its brush first; if it gives none, the answer of the class procedure is
// used. Comparing with this keeps a window from asking itself.
HBRUSH CWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT) {
  LRESULT result = 0;
  if (wnd && wnd != this && wnd->OnChildNotify(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                               reinterpret_cast<LPARAM>(wnd->m_hWnd), &result))
    return reinterpret_cast<HBRUSH>(result);
  return reinterpret_cast<HBRUSH>(Default());
}
LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*) { return Default(); }
void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) {
  if (mis && mis->CtlType == ODT_BUTTON) {
    if (CWnd* item = GetDlgItem(id); item && item != this) {
      LRESULT r = 0;
      item->OnChildNotify(WM_MEASUREITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(mis), &r);
      return;
    }
  }
  Default();
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
  // A control is asked to draw itself when it has an attached object; the plain object made by
  // FromHandle is not asked, and the request then goes to the class procedure.
  if (dis && IsWindow(dis->hwndItem) && dis->hwndItem->wnd) {
    LRESULT r = 0;
    dis->hwndItem->wnd->OnChildNotify(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(dis), &r);
    return;
  }
  Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnClose() { Default(); }
