// The GUI thread's message queue over Qt's event loop, and the one call that the program makes at
// start to install it together with the Qt message box (QtMessageBox.h).
//
// Posting works from any thread: messages wait in one queue in the order they were posted and
// are delivered on the GUI thread (by the installed queue) to their window (a window that has gone meanwhile gets
// nothing). The one-message pump delivers the oldest posted message; with none waiting it lets
// Qt handle the pending input, timers and paints once, so a window stays usable while a handler
// waits in the pump. The quit request is kept until the application's message loop sees it, so a
// quit asked for before the loop starts ends the loop at once.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/win32/MessageQueue.h"

namespace classlib {

class QtMessageQueue : public win32::MessageQueue {
 public:
  static constexpr std::size_t kLimit = 10000;

  // The queue made by the last InstallQtMessageQueue while it lives; else null.
  static std::shared_ptr<QtMessageQueue> Installed();

  void PostQuit(int exitCode) override;
  bool Post(const win32::PostedMessage& message) override;
  bool SendOnePending() override;

  bool QuitRequested() const;
  // The exit code of the last quit request (0 when there was none).
  int ExitCode() const;
  // Forgets a quit request (a new message loop starts afresh).
  void ClearQuit();
  std::size_t PendingCount() const;

 private:
  // Delivers the oldest message, if any; GUI thread. TRUE when one was delivered.
  bool DeliverOne();
  // Protects the fields below.
  mutable std::mutex m_lock;
  std::deque<win32::PostedMessage> m_pending;
  std::optional<int> m_quitCode;
};

// Installs a new Qt-backed queue into platform/win32 and returns it.
std::shared_ptr<QtMessageQueue> InstallQtMessageQueue();
// Installs the Qt message box into platform/win32.
void InstallQtMessageBox();
// Both, as the program does at start.
void InstallQtHandlers();

}  // namespace classlib
