// The Qt-backed queue of the GUI thread.
#include "platform/classlib/QtMessageQueue.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "platform/classlib/Wnd.h"

namespace {
// Protects the field below.
std::mutex g_installedLock;
std::weak_ptr<classlib::QtMessageQueue> g_installed;

// Lets a loop that waits for events look at the queue again. Any thread.
void WakeGuiThread(std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}
}  // namespace

namespace classlib {

std::shared_ptr<QtMessageQueue> QtMessageQueue::Installed() {
  std::lock_guard<std::mutex> lock(g_installedLock);
  return g_installed.lock();
}

void QtMessageQueue::PostQuit(int exitCode) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_quitCode = exitCode;
  }
  WakeGuiThread([] {});
}

bool QtMessageQueue::Post(const win32::PostedMessage& message) {
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_pending.size() >= kLimit) return false;
    m_pending.push_back(message);
  }
  // The wake-up carries nothing: what it delivers is taken from the queue under its lock.
  WakeGuiThread([] {
    if (auto queue = Installed()) queue->DeliverOne();
  });
  return true;
}

bool QtMessageQueue::DeliverOne() {
  win32::PostedMessage message{};
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_pending.empty()) return false;
    message = m_pending.front();
    m_pending.pop_front();
  }
  // Outside the lock: the window may post in turn.
  if (IsWindow(message.hwnd)) ::SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
  return true;
}

bool QtMessageQueue::SendOnePending() {
  if (DeliverOne()) return true;
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  return false;
}

bool QtMessageQueue::QuitRequested() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_quitCode.has_value();
}

int QtMessageQueue::ExitCode() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_quitCode.value_or(0);
}

void QtMessageQueue::ClearQuit() {
  std::lock_guard<std::mutex> lock(m_lock);
  m_quitCode.reset();
}

std::size_t QtMessageQueue::PendingCount() const {
  std::lock_guard<std::mutex> lock(m_lock);
  return m_pending.size();
}

std::shared_ptr<QtMessageQueue> InstallQtMessageQueue() {
  auto queue = std::make_shared<QtMessageQueue>();
  {
    std::lock_guard<std::mutex> lock(g_installedLock);
    g_installed = queue;
  }
  win32::SetMessageQueue(queue);
  return queue;
}

void InstallQtHandlers() {
  InstallQtMessageQueue();
  InstallQtMessageBox();
}

}  // namespace classlib
