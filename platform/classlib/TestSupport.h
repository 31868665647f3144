// Helpers for window tests: the one application object, and a top-level window that records
// the notifications its controls send.
#pragma once

#include <functional>
#include <vector>

#include <QPoint>

#include "platform/classlib/Wnd.h"

class QMenu;
class QWidget;

namespace classlib {

// Makes the application object on first use (tests run on the offscreen platform).
void EnsureApplicationForTesting();
// Handles posted messages and pending events.
void ProcessEventsForTesting();

// Moves the mouse pointer, with no button held, onto the point of the widget (in its own
// coordinates) as the user's hand would, and returns once the windows have seen it arrive there:
// on a display server the move comes back as an event some time later. False when it never does.
bool MovePointerForTesting(QWidget* widget, QPoint local);

// A popup menu runs its own event loop until it is closed. A test that opens one calls this just
// before: once the loop runs, body gets the popup menu that is shown then (null when none is) and
// may choose from it with real mouse and key events; a menu still open after body is closed, so
// that a test never hangs in it.
void WhenPopupMenuShown(std::function<void(QMenu*)> body);

// A shown top-level window at a fixed place that records every WM_COMMAND it receives.
class RecordingWindow : public CWnd {
 public:
  struct Command {
    UINT id;
    UINT code;
  };
  explicit RecordingWindow(int width = 300, int height = 200);
  std::vector<Command> commands;
  int CountOf(UINT id, UINT code) const;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

}  // namespace classlib
