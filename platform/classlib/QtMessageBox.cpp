// The message box of platform/win32 shown as a Qt message box, on the GUI thread whichever thread
// raised it: a box from another thread is handed to the GUI thread and its thread waits there
// for the answer.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WindowObject.h"
#include "platform/win32/MessageBox.h"

namespace {

struct ButtonSet {
  QMessageBox::StandardButton buttons[3];
  int ids[3];
  int count;
};

ButtonSet ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::NoButton}, {IDOK, IDCANCEL, 0}, 2};
    case MB_YESNOCANCEL:
      return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, {IDYES, IDNO, IDCANCEL}, 3};
    case MB_YESNO: return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::NoButton}, {IDYES, IDNO, 0}, 2};
    default: return {{QMessageBox::Ok, QMessageBox::NoButton, QMessageBox::NoButton}, {IDOK, 0, 0}, 1};
  }
}

QMessageBox::Icon IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// GUI thread.
int ShowBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
  std::string title = caption;
  if (title.empty()) {
    CWinApp* app = AfxGetApp();
    title = app && app->m_pszAppName ? app->m_pszAppName : QCoreApplication::applicationName().toStdString();
  }
  QWidget* parent = classlib::IsLiveWindow(owner) ? owner->widget->window() : nullptr;
  QMessageBox box(IconOf(type), QString::fromStdString(title), QString::fromStdString(text), QMessageBox::NoButton,
                  parent);
  const ButtonSet set = ButtonsOf(type);
  QAbstractButton* made[3] = {nullptr, nullptr, nullptr};
  for (int i = 0; i < set.count; ++i) made[i] = box.addButton(set.buttons[i]);
  const int defaultButton = win32::DefaultButton(type);
  for (int i = 0; i < set.count; ++i)
    if (set.ids[i] == defaultButton) box.setDefaultButton(static_cast<QPushButton*>(made[i]));
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (int i = 0; i < set.count; ++i)
    if (clicked == made[i]) return set.ids[i];
  // Closed without a button (Esc where the box has no Cancel): its default answer.
  return defaultButton;
}

// A box raised on another thread, waiting for the GUI thread.
struct CrossThreadBox {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT type = 0;
  bool answered = false;
  int answer = 0;
};

// Protects the fields below.
std::mutex g_boxLock;
std::condition_variable g_boxAnswered;
std::deque<std::shared_ptr<CrossThreadBox>> g_waitingBoxes;

// GUI thread: shows the boxes of other threads in the order they came, one at a time.
void ShowWaitingBoxes() {
  for (;;) {
    std::shared_ptr<CrossThreadBox> box;
    HWND owner = nullptr;
    std::string text, caption;
    UINT type = 0;
    {
      std::lock_guard<std::mutex> lock(g_boxLock);
      if (g_waitingBoxes.empty()) return;
      box = g_waitingBoxes.front();
      g_waitingBoxes.pop_front();
      owner = box->owner;
      text = box->text;
      caption = box->caption;
      type = box->type;
    }
    const int answer = ShowBox(owner, text, caption, type);
    {
      std::lock_guard<std::mutex> lock(g_boxLock);
      box->answer = answer;
      box->answered = true;
    }
    g_boxAnswered.notify_all();
  }
}

}  // namespace

namespace classlib {

void InstallQtMessageBox() {
  win32::SetMessageBoxHandler([](HWND owner, const std::string& text, const std::string& caption, UINT type) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return win32::DefaultButton(type);
    if (QThread::currentThread() == app->thread()) return ShowBox(owner, text, caption, type);
    // Handed over through a slot of our own under a lock, so the hand-over is visible as such;
    // the wake-up itself carries nothing.
    auto box = std::make_shared<CrossThreadBox>();
    box->owner = owner;
    box->text = text;
    box->caption = caption;
    box->type = type;
    {
      std::lock_guard<std::mutex> lock(g_boxLock);
      g_waitingBoxes.push_back(box);
    }
    QMetaObject::invokeMethod(app, [] { ShowWaitingBoxes(); }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(g_boxLock);
    g_boxAnswered.wait(lock, [&] { return box->answered; });
    return box->answer;
  });
}

}  // namespace classlib
