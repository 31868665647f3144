// The Qt-backed message box and message queue that the program installs at start: boxes with
// their buttons, icon and default button, raised from the GUI thread or another thread; posted
// messages delivered in order from any thread, the one-message pump, and the quit request.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <thread>

#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/TestSupport.h"
#include "platform/win32/MessageBox.h"

namespace {

// A window that records the messages it is sent.
class Receiver : public CWnd {
 public:
  Receiver() { Create("AfxWnd", "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0); }
  std::vector<std::pair<UINT, WPARAM>> got;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message >= WM_USER) {
      got.emplace_back(message, wParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Answers the next box shown by pressing the button with the text; records what it showed.
struct BoxAnswer {
  explicit BoxAnswer(const char* press) : button(press) {}
  QString button;
  QString shownText, shownTitle, defaultText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  void Arm() {
    QTimer::singleShot(10, [this] { Press(); });
  }
  void Press() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      Arm();
      return;
    }
    shownText = box->text();
    shownTitle = box->windowTitle();
    icon = box->icon();
    defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
    for (QAbstractButton* b : box->buttons()) {
      buttons << b->text().remove('&');
      if (b->text().remove('&') == button) b->click();
    }
  }
};

class QtHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    classlib::EnsureApplicationForTesting();
    classlib::InstallQtHandlers();
    queue = classlib::QtMessageQueue::Installed();
  }
  void TearDown() override {
    win32::SetMessageBoxHandler({});
    win32::SetMessageQueue(nullptr);
  }
  std::shared_ptr<classlib::QtMessageQueue> queue;
};

TEST_F(QtHandlersTest, BoxShowsButtonsIconAndDefaultAndReturnsThePressedButton) {
  struct Case {
    UINT type;
    const char* press;
    int result;
    QMessageBox::Icon icon;
    int buttonCount;
    const char* defaultText;
  } cases[] = {{MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "Yes", IDYES, QMessageBox::Question, 2, "&No"},
               {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "No", IDNO, QMessageBox::Question, 2, "&No"},
               {MB_OKCANCEL, "Cancel", IDCANCEL, QMessageBox::NoIcon, 2, "OK"},
               {MB_OK | MB_ICONEXCLAMATION, "OK", IDOK, QMessageBox::Warning, 1, "OK"}};
  for (const Case& c : cases) {
    BoxAnswer answer(c.press);
    answer.Arm();
    EXPECT_EQ(MessageBox(nullptr, "Are you sure to quit the program?", "Exit", c.type), c.result) << c.type;
    EXPECT_EQ(answer.shownText, "Are you sure to quit the program?");
    EXPECT_EQ(answer.shownTitle, "Exit");
    EXPECT_EQ(answer.icon, c.icon);
    EXPECT_EQ(answer.buttons.size(), c.buttonCount);
    EXPECT_EQ(answer.defaultText.remove('&'), QString(c.defaultText).remove('&'));
  }
}

TEST_F(QtHandlersTest, BoxFromAnotherThreadIsShownOnTheGuiThread) {
  BoxAnswer answer("Cancel");
  answer.Arm();
  std::atomic<int> result{0};
  std::thread other([&] { result = MessageBox(nullptr, "您确定保存修改后的参数?", nullptr, MB_OKCANCEL); });
  while (result == 0) QApplication::processEvents(QEventLoop::AllEvents, 10);
  other.join();
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(answer.shownText, QString::fromUtf8("您确定保存修改后的参数?"));
}

TEST_F(QtHandlersTest, PostedMessagesArriveInOrderAndThePumpTakesOne) {
  Receiver window;
  std::thread poster([&] {
    for (WPARAM i = 0; i < 100; ++i) win32::PostMessage(window.m_hWnd, WM_USER + 1, i, 0);
  });
  poster.join();
  ASSERT_EQ(queue->PendingCount(), 100u);
  EXPECT_TRUE(win32::SendOnePendingMessage());
  ASSERT_EQ(window.got.size(), 1u) << "the pump delivers one message";
  EXPECT_EQ(queue->PendingCount(), 99u);
  classlib::ProcessEventsForTesting();
  ASSERT_EQ(window.got.size(), 100u);
  for (WPARAM i = 0; i < 100; ++i) EXPECT_EQ(window.got[i].second, i);
  EXPECT_FALSE(win32::SendOnePendingMessage()) << "nothing left";
}

TEST_F(QtHandlersTest, MessageForAWindowThatWentIsDropped) {
  auto window = std::make_unique<Receiver>();
  HWND gone = window->m_hWnd;
  win32::PostMessage(gone, WM_USER + 2, 0, 0);
  window.reset();
  EXPECT_TRUE(win32::SendOnePendingMessage());  // taken from the queue, delivered to nobody
  EXPECT_EQ(queue->PendingCount(), 0u);
}

TEST_F(QtHandlersTest, QuitFromAnyThreadIsKeptForTheLoopAndThePumpLeavesIt) {
  EXPECT_FALSE(queue->QuitRequested());
  std::thread([] { win32::PostQuitMessage(3); }).join();
  EXPECT_FALSE(win32::SendOnePendingMessage());
  EXPECT_TRUE(queue->QuitRequested());
  EXPECT_EQ(queue->ExitCode(), 3);
}

}  // namespace
