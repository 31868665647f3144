// Helpers for window tests.
#include "platform/classlib/TestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace classlib {

void EnsureApplicationForTesting() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "vexo-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);  // lives for the whole run
  (void)app;
}

void ProcessEventsForTesting() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

namespace {

bool SeenAt(QPoint global) {
  POINT seen{};
  return GetCursorPos(&seen) && seen.x == global.x() && seen.y == global.y();
}

// Sets the pointer and handles events until the class library's cursor position is there; a
// guard ends the wait when the move never comes back.
bool PointerTo(QPoint global) {
  auto arrived = [global] { return SeenAt(global); };
  QCursor::setPos(global);
  QTimer guard;
  guard.setSingleShot(true);
  guard.start(5000);
  while (!arrived() && guard.isActive()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  return arrived();
}

}  // namespace

bool MovePointerForTesting(QWidget* widget, QPoint local) {
  if (!widget) return false;
  const QPoint global = widget->mapToGlobal(local);
  // A pointer resting there already makes no move: where the windows last saw it elsewhere it
  // steps aside first so that they see it come.
  if (QCursor::pos() == global) {
    if (SeenAt(global)) {
      ProcessEventsForTesting();
      return true;
    }
    if (!PointerTo(global + QPoint(global.x() > 0 ? -1 : 1, 0))) return false;
  }
  const bool arrived = PointerTo(global);
  ProcessEventsForTesting();
  return arrived;
}

void WhenPopupMenuShown(std::function<void(QMenu*)> body) {
  QTimer::singleShot(0, [body = std::move(body)] {
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    body(menu.data());
    if (menu && menu->isVisible()) menu->close();
  });
}

RecordingWindow::RecordingWindow(int width, int height) {
  EnsureApplicationForTesting();
  Create("AfxWnd", "test", WS_POPUP | WS_VISIBLE, RECT{100, 100, 100 + width, 100 + height}, nullptr, 0);
  ProcessEventsForTesting();
}

int RecordingWindow::CountOf(UINT id, UINT code) const {
  int n = 0;
  for (const Command& c : commands) n += (c.id == id && c.code == code) ? 1 : 0;
  return n;
}

BOOL RecordingWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The control sees its own notification first; what it keeps never reaches the window.
  HWND child = reinterpret_cast<HWND>(lParam);
  LRESULT result = 0;
  if (IsWindow(child) && child->wnd && child->wnd->OnChildNotify(WM_COMMAND, wParam, lParam, &result)) return TRUE;
  commands.push_back(Command{LOWORD(wParam), HIWORD(wParam)});
  return TRUE;
}

}  // namespace classlib
