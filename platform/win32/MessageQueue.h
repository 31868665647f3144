// The GUI thread's message queue, as far as the motion core uses it: post the quit message, post
// a message to a window, and the one-message pump that removes one pending message and delivers
// it to its window (spun by the control form while it waits for a move).
//
// What holds the queue is installable, as the message box is: the program installs its window
// toolkit's queue at start; without one, a SimpleMessageQueue without a receiver is used. Tests
// install a SimpleMessageQueue of their own that delivers to a function of theirs.
//
// These calls keep their Windows names inside namespace win32: the window layer
// (platform/classlib) has its own global PostMessage, MSG and message numbers for its windows,
// and the queue the program installs forwards to it. Message numbers are the caller's.
//
// Posting may happen on any thread (the motion tick posts window updates); pumping happens on the
// GUI thread. Messages of one thread arrive in the order they were posted.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/win32/Win32Types.h"

namespace win32 {

// One queued message: the window it is for and its message and parameters.
struct PostedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Asks the GUI thread's message loop to end with this exit code. The pump never takes the quit
// request: it stays for the message loop.
void PostQuitMessage(int nExitCode);

// Queues the message for the window and returns at once; FALSE when the queue refused it (full).
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// Removes the oldest pending message, if any, and delivers it directly to its window (no
// translation); TRUE when one was delivered. Runs on the GUI thread.
BOOL SendOnePendingMessage();

// What holds the GUI thread's queue.
class MessageQueue {
 public:
  virtual ~MessageQueue() = default;
  // Asks the message loop to end with exitCode.
  virtual void PostQuit(int exitCode) = 0;
  // Queues the message; false when refused. Called from any thread.
  virtual bool Post(const PostedMessage& message) = 0;
  // Removes one pending message, not the quit request, and delivers it; false when none was.
  virtual bool SendOnePending() = 0;
};

// Installs the queue for all later calls and returns the one it replaces (null for the default).
// Null restores the default. A call already running keeps the queue it started with.
std::shared_ptr<MessageQueue> SetMessageQueue(std::shared_ptr<MessageQueue> queue);

// A queue without a window toolkit: first in, first out, delivered to one receiver that stands
// for every window (it gets the window handle). Holds at most kLimit pending messages; a post
// beyond that is refused and nothing queued is lost.
class SimpleMessageQueue : public MessageQueue {
 public:
  static constexpr std::size_t kLimit = 10000;
  using Receiver = std::function<LRESULT(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)>;

  // Without a receiver, a message that is pumped is dropped.
  explicit SimpleMessageQueue(Receiver receiver = {}) : m_receiver(std::move(receiver)) {}

  void PostQuit(int exitCode) override;
  bool Post(const PostedMessage& message) override;
  // Delivers outside the queue's lock, so the receiver may post in turn.
  bool SendOnePending() override;

  // The exit code of the last quit posted, or none.
  std::optional<int> QuitCode() const;
  std::size_t PendingCount() const;

 private:
  const Receiver m_receiver;
  // Protects the fields below.
  mutable std::mutex m_lock;
  std::deque<PostedMessage> m_pending;
  std::optional<int> m_quitCode;
};

}  // namespace win32
