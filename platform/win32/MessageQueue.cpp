// The installable message queue of the GUI thread and the simple queue used without a toolkit.
#include "platform/win32/MessageQueue.h"

#include <utility>

namespace {

// Protects the field below. Held only to copy or swap the pointer, never while a message is
// delivered.
std::mutex g_queueLock;
std::shared_ptr<win32::MessageQueue> g_installed;

std::shared_ptr<win32::MessageQueue> CurrentQueue() {
  static const auto fallback = std::make_shared<win32::SimpleMessageQueue>();
  std::lock_guard<std::mutex> lock(g_queueLock);
  if (g_installed) return g_installed;
  return fallback;
}

}  // namespace

namespace win32 {

void PostQuitMessage(int nExitCode) { CurrentQueue()->PostQuit(nExitCode); }

BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return CurrentQueue()->Post(PostedMessage{hWnd, Msg, wParam, lParam}) ? TRUE : FALSE;
}

BOOL SendOnePendingMessage() { return CurrentQueue()->SendOnePending() ? TRUE : FALSE; }

std::shared_ptr<MessageQueue> SetMessageQueue(std::shared_ptr<MessageQueue> queue) {
  std::lock_guard<std::mutex> lock(g_queueLock);
  return std::exchange(g_installed, std::move(queue));
}

void SimpleMessageQueue::PostQuit(int exitCode) {
  std::lock_guard<std::mutex> lock(m_lock);
  m_quitCode = exitCode;
}

bool SimpleMessageQueue::Post(const PostedMessage& message) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_pending.size() >= kLimit) return false;
  m_pending.push_back(message);
  return true;
}

bool SimpleMessageQueue::SendOnePending() {
  PostedMessage message;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_pending.empty()) return false;
    message = m_pending.front();
    m_pending.pop_front();
  }
  if (m_receiver) m_receiver(message.hwnd, message.message, message.wParam, message.lParam);
  return true;
}

std::optional<int> SimpleMessageQueue::QuitCode() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_quitCode;
}

std::size_t SimpleMessageQueue::PendingCount() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_pending.size();
}

}  // namespace win32
