// The Qt-backed message box and message queue that the program installs at start: boxes with
// their buttons, icon and default button, raised from the GUI thread or another thread; posted
// messages delivered in order from any thread, the one-message pump, and the quit request.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <thread>

#include "platform/classlib/Button.h"
#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/TestSupport.h"
#include "platform/win32/Language.h"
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

// The message box on screen: the shown top-level window of the class library with push
// buttons; null when there is none.
HWND ShownBox() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* ww = dynamic_cast<classlib::WndWidget*>(w);
    if (!ww || !ww->hwnd() || !w->isVisible()) continue;
    for (HWND c = GetWindow(ww->hwnd(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (c->cls && c->cls->name == "Button") return ww->hwnd();
  }
  return nullptr;
}

// Answers the next box shown by clicking the button with the text; records what it showed.
struct BoxAnswer {
  explicit BoxAnswer(const char* press) : button(QString::fromUtf8(press)) {}
  QString button;
  QString shownText, shownTitle, defaultText;
  QStringList buttons;
  QImage picture;                // the box as drawn
  std::vector<CRect> buttonRects;  // in the box
  std::function<void(HWND)> look;  // extra checks while the box is up
  void Arm() {
    QTimer::singleShot(10, [this] { Press(); });
  }
  void Press() {
    HWND box = ShownBox();
    if (!box) {
      Arm();
      return;
    }
    shownTitle = box->widget->windowTitle();
    picture = CWnd::FromHandle(box)->Grab();
    if (look) look(box);
    HWND press = nullptr;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      const QString text = QString::fromUtf8(c->text.c_str());
      if (c->cls->name == "Static") shownText = text;
      if (c->cls->name != "Button") continue;
      buttons << text;
      buttonRects.push_back(CRect(c->widget->geometry().left(), c->widget->geometry().top(),
                                  c->widget->geometry().right() + 1, c->widget->geometry().bottom() + 1));
      if ((c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) defaultText = text;
      if (text == button) press = c;
    }
    if (press) QTest::mouseClick(press->widget, Qt::LeftButton, {}, QPoint(10, 10));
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

TEST_F(QtHandlersTest, BoxShowsItsButtonsInTheProgramsLanguageAndReturnsThePressedButton) {
  struct Case {
    LANGID language;
    UINT type;
    const char* press;
    int result;
    std::vector<const char*> buttons;
    const char* defaultText;
  } cases[] = {
      {0x409, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "Yes", IDYES, {"Yes", "No"}, "No"},
      {0x409, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "No", IDNO, {"Yes", "No"}, "No"},
      {0x409, MB_OKCANCEL, "Cancel", IDCANCEL, {"OK", "Cancel"}, "OK"},
      {0x409, MB_OK | MB_ICONEXCLAMATION, "OK", IDOK, {"OK"}, "OK"},
      {0x804, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, "是", IDYES, {"是", "否"}, "否"},
      {0x804, MB_OKCANCEL, "取消", IDCANCEL, {"确定", "取消"}, "确定"},
      {0x804, MB_YESNOCANCEL, "否", IDNO, {"是", "否", "取消"}, "是"},
      {0x804, MB_OK | MB_ICONERROR, "确定", IDOK, {"确定"}, "确定"},
  };
  for (const Case& c : cases) {
    win32::SetUiLanguageSource([&c] { return c.language; });
    BoxAnswer answer(c.press);
    answer.Arm();
    EXPECT_EQ(MessageBox(nullptr, "Are you sure to quit the program?", "Exit", c.type), c.result) << c.press;
    EXPECT_EQ(answer.shownText, "Are you sure to quit the program?");
    EXPECT_EQ(answer.shownTitle, "Exit");
    QStringList expected;
    for (const char* b : c.buttons) expected << QString::fromUtf8(b);
    EXPECT_EQ(answer.buttons, expected) << c.press;
    EXPECT_EQ(answer.defaultText, QString::fromUtf8(c.defaultText)) << c.press;
  }
  win32::SetUiLanguageSource({});
}

TEST_F(QtHandlersTest, BoxIsDrawnInTheClassicLookWithPlainButtons) {
  ResetSysColorsForTesting();
  const QRgb face = gdi::ToRgb(GetSysColor(COLOR_BTNFACE)) | 0xFF000000u;
  const QRgb hi = gdi::ToRgb(GetSysColor(COLOR_BTNHIGHLIGHT)) | 0xFF000000u;
  const QRgb dark = gdi::ToRgb(GetSysColor(COLOR_3DDKSHADOW)) | 0xFF000000u;
  const QRgb frameLine = gdi::ToRgb(GetSysColor(COLOR_WINDOWFRAME)) | 0xFF000000u;
  for (UINT icon : {0u, MB_ICONQUESTION, MB_ICONERROR, MB_ICONEXCLAMATION}) {
    BoxAnswer answer("Cancel");
    HFONT textFont = nullptr;
    int textLeft = -1;
    answer.look = [&](HWND box) {
      for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (c->cls->name == "Static") {
          textFont = c->font;
          textLeft = c->widget->x();
        }
    };
    answer.Arm();
    win32::SetUiLanguageSource([] { return win32::kLangIdEnglishUs; });
    EXPECT_EQ(MessageBox(nullptr, "Error:There is same axis number!", "Vexo", MB_OKCANCEL | icon), IDCANCEL);
    win32::SetUiLanguageSource({});
    const QImage& img = answer.picture;
    ASSERT_FALSE(img.isNull());
    // The program's face colour and dialog font.
    EXPECT_EQ(img.pixel(2, 2) | 0xFF000000u, face) << icon;
    EXPECT_EQ(textFont, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    // The picture left of the text, or the text at the margin when there is none.
    bool drawn = false;
    for (int y = 12; y < 44; ++y)
      for (int x = 12; x < 44; ++x) drawn |= (img.pixel(x, y) | 0xFF000000u) != face;
    EXPECT_TRUE(drawn) << icon;
    EXPECT_EQ(textLeft, icon ? 56 : 12) << icon;
    // Classic raised buttons; inside them only the face and the text, and the text centred (no
    // picture beside it).
    ASSERT_EQ(answer.buttonRects.size(), 2u);
    const CRect cancel = answer.buttonRects[1];  // not the default one, so no focus frame
    EXPECT_EQ(img.pixel(cancel.left, cancel.top) | 0xFF000000u, hi);
    EXPECT_EQ(img.pixel(cancel.right - 1, cancel.bottom - 1) | 0xFF000000u, dark);
    // The default one (OK) framed by a line, the raised edges inside it.
    const CRect ok = answer.buttonRects[0];
    EXPECT_EQ(img.pixel(ok.left, ok.top) | 0xFF000000u, frameLine);
    EXPECT_EQ(img.pixel(ok.right - 1, ok.bottom - 1) | 0xFF000000u, frameLine);
    EXPECT_EQ(img.pixel(ok.left + 1, ok.top + 1) | 0xFF000000u, hi);
    int inkLeft = cancel.right, inkRight = cancel.left;
    for (int y = cancel.top + 3; y < cancel.bottom - 3; ++y)
      for (int x = cancel.left + 3; x < cancel.right - 3; ++x)
        if ((img.pixel(x, y) | 0xFF000000u) != face) {
          inkLeft = std::min(inkLeft, x);
          inkRight = std::max(inkRight, x);
        }
    ASSERT_LT(inkLeft, inkRight) << "the button shows its text";
    EXPECT_LE(std::abs((inkLeft - cancel.left) - (cancel.right - 1 - inkRight)), 2) << icon;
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
