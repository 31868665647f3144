// Modal and modeless dialogs: the dialog's own loop and its result, Return and Esc, a page
// inside a modal dialog, a dialog ended while it initialises, and the owner held while a modal
// dialog runs.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "platform/classlib/DataExchange.h"
#include "platform/classlib/DialogResource.h"
#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/TestSupport.h"
#include "platform/classlib/WinApp.h"
#include "platform/win32/MessageBoxRecorder.h"

namespace {

using namespace classlib;

constexpr UINT kSetting = 9161;  // a modal setting dialog
constexpr UINT kPage = 9149;     // a page shown inside another window
constexpr UINT kHost = 9145;     // a modal dialog holding a page

void RegisterTemplates() {
  DialogTemplate setting;
  setting.caption = "PtoP Setting";
  setting.rect = Px(0, 0, 300, 200);
  setting.items = {EditText(1152, Px(10, 10, 80, 20)),
                   PushButton("No.1 Card Save(&S)", 1123, Px(10, 50, 120, 24)),
                   DefPushButton("Exit (&E)", 1102, Px(150, 50, 80, 24))};
  RegisterDialogTemplate(kSetting, setting);

  DialogTemplate page;
  page.style = WS_CHILD;
  page.rect = Px(0, 0, 200, 100);
  page.items = {EditText(1088, Px(10, 10, 80, 20)), PushButton("Add(&A)", 1090, Px(10, 40, 80, 24))};
  RegisterDialogTemplate(kPage, page);

  DialogTemplate host;
  host.caption = "Program Input";
  host.rect = Px(0, 0, 400, 300);
  host.items = {ComboBox(1044, Px(10, 10, 200, 100))};
  RegisterDialogTemplate(kHost, host);
}

// Runs body once the modal loop of the dialog is running.
void WhenRunning(std::function<void()> body) { QTimer::singleShot(0, std::move(body)); }

void Key(HWND target, Qt::Key key) { QTest::keyClick(target->widget, key); }

class SettingDialog : public CDialog {
 public:
  SettingDialog() : CDialog(kSetting) {}
  double speed = 20;
  int saves = 0, exits = 0;
  std::function<void()> atInit;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 1152, speed); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    OnControl(1123, BN_CLICKED, [this] { ++saves; });
    OnControl(1102, BN_CLICKED, [this] {
      ++exits;
      OnOK();
    });
    if (atInit) atInit();
    return TRUE;
  }
};

class ModalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplicationForTesting();
    RegisterTemplates();
  }
  win32::MessageBoxRecorder boxes{IDOK};
};

TEST_F(ModalTest, ReturnPressesTheDefaultOrFocusedButtonAndEscCancels) {
  {
    SettingDialog dialog;
    WhenRunning([&] {
      HWND edit = dialog.GetDlgItemHandle(1152);
      EXPECT_EQ(GetFocus(), edit);  // the first control in the tab order
      dialog.SetDlgItemText(1152, "35.5");
      Key(edit, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.exits, 1);
    EXPECT_EQ(dialog.saves, 0);
    EXPECT_EQ(dialog.speed, 35.5);
  }
  {
    SettingDialog dialog;
    WhenRunning([&] {
      HWND save = dialog.GetDlgItemHandle(1123);
      SetFocus(save);
      Key(save, Qt::Key_Return);  // the focused push button, not the default one
      EXPECT_EQ(dialog.saves, 1);
      HWND edit = dialog.GetDlgItemHandle(1152);
      Key(edit, Qt::Key_Tab);
      EXPECT_EQ(GetFocus(), save);
      SetFocus(edit);
      dialog.SetDlgItemText(1152, "fast");
      Key(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.exits, 0);
    EXPECT_EQ(dialog.speed, 20.0);  // Esc reads nothing back
  }
}

TEST_F(ModalTest, AFieldThatCannotBeReadKeepsTheDialogOpen) {
  SettingDialog dialog;
  WhenRunning([&] {
    HWND edit = dialog.GetDlgItemHandle(1152);
    dialog.SetDlgItemText(1152, "fast");
    Key(edit, Qt::Key_Return);
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
    EXPECT_EQ(GetFocus(), edit);
    dialog.SetDlgItemText(1152, "40");
    ::SendMessage(dialog.GetDlgItemHandle(1102), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.exits, 2);
  EXPECT_EQ(dialog.speed, 40.0);
}

TEST_F(ModalTest, ADialogEndedWhileItInitialisesReturnsAtOnceAndTheOwnerIsHeldMeanwhile) {
  RecordingWindow owner;
  SettingDialog early;
  early.atInit = [&] { early.EndDialog(IDOK); };
  EXPECT_EQ(early.DoModal(), IDOK);
  EXPECT_EQ(early.m_hWnd, nullptr);

  struct Owned : SettingDialog {
    explicit Owned(CWnd* parent) { m_parent = parent; }
  } dialog(&owner);
  bool ownerEnabledInside = true;
  WhenRunning([&] {
    ownerEnabledInside = owner.IsWindowEnabled();
    dialog.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(ModalTest, AQuitRequestEndsTheModalLoopWithMinusOne) {
  auto queue = InstallQtMessageQueue();
  {
    SettingDialog dialog;
    WhenRunning([] { win32::PostQuitMessage(0); });
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
  }
  {
    SettingDialog dialog;  // asked before it opened: it ends at once
    bool ran = false;
    QObject scope;  // takes the pending call with it when the loop never ran
    QTimer::singleShot(0, &scope, [&] { ran = true; });
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(ran);
  }
  queue->ClearQuit();
  win32::SetMessageQueue(nullptr);
}

TEST_F(ModalTest, AHandlerThatEndsItsDialogCanOpenTheNextOneBeforeReturning) {
  SettingDialog first, second;
  bool firstHiddenMeanwhile = false;
  int secondResult = 0;
  first.atInit = [&] {
    first.OnControl(1123, BN_CLICKED, [&] {  // "Next": end this page, then run the next one
      first.EndDialog(IDOK);
      WhenRunning([&] {
        firstHiddenMeanwhile = !first.IsWindowVisible();
        second.EndDialog(IDOK);
      });
      secondResult = second.DoModal();
    });
  };
  WhenRunning([&] { ::SendMessage(first.GetDlgItemHandle(1123), BM_CLICK, 0, 0); });
  EXPECT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(secondResult, IDOK);
  EXPECT_TRUE(firstHiddenMeanwhile);
}

// A page of the program input dialog; with swallowReturn it keeps Return from the dialog.
class Page : public CDialog {
 public:
  bool swallowReturn = false;
  int adds = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    OnControl(1090, BN_CLICKED, [this] { ++adds; });
    return TRUE;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (swallowReturn && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
    return CDialog::PreTranslateMessage(msg);
  }
};

class HostDialog : public CDialog {
 public:
  HostDialog() : CDialog(kHost) {}
  Page page;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    page.Create(kPage, this);
    page.MoveWindow(5, 40, 200, 100);
    page.ShowWindow(SW_SHOW);
    return TRUE;
  }
};

TEST_F(ModalTest, AKeyInAPageGoesToTheDialogAroundIt) {
  {
    HostDialog host;
    WhenRunning([&] {
      HWND add = host.page.GetDlgItemHandle(1090);
      HWND edit = host.page.GetDlgItemHandle(1088);
      SetFocus(add);
      Key(add, Qt::Key_Return);  // a focused button of the page is still pressed
      EXPECT_EQ(host.page.adds, 1);
      SetFocus(edit);
      Key(edit, Qt::Key_Tab);
      EXPECT_EQ(GetFocus(), add);  // Tab moves within the page
      SetFocus(edit);
      Key(edit, Qt::Key_Return);  // no default button: IDOK of the dialog around it
    });
    EXPECT_EQ(host.DoModal(), IDOK);
    EXPECT_EQ(host.page.m_hWnd, nullptr);
  }
  {
    HostDialog host;
    host.page.swallowReturn = true;
    WhenRunning([&] {
      HWND edit = host.page.GetDlgItemHandle(1088);
      SetFocus(edit);
      Key(edit, Qt::Key_Return);
      EXPECT_TRUE(IsWindow(host.m_hWnd));
      Key(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(host.DoModal(), IDCANCEL);
  }
}

// A dialog made without a parent is owned by the program's main window: a click on the main
// window's button does nothing while the dialog runs, and works again after.
TEST_F(ModalTest, ADialogWithoutParentHoldsTheMainWindow) {
  CWinApp app("Modal");
  RecordingWindow frame(400, 300);
  app.m_pMainWnd = &frame;
  HWND button = CreateWindowEx(0, "Button", "X Axis +", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24, frame, 1205);
  ASSERT_TRUE(button);
  SettingDialog dialog;
  WhenRunning([&] {
    QTest::mouseClick(button->widget, Qt::LeftButton, {}, QPoint(40, 12));
    dialog.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(frame.CountOf(1205, BN_CLICKED), 0);
  EXPECT_TRUE(frame.IsWindowEnabled());
  QTest::mouseClick(button->widget, Qt::LeftButton, {}, QPoint(40, 12));
  EXPECT_EQ(frame.CountOf(1205, BN_CLICKED), 1);
  app.m_pMainWnd = nullptr;
}

TEST_F(ModalTest, AModelessPageLivesInsideItsParentUntilDestroyed) {
  RecordingWindow frame(500, 400);
  Page page;
  ASSERT_TRUE(page.Create(kPage, &frame));
  EXPECT_EQ(page.GetParent(), &frame);
  EXPECT_TRUE(page.GetStyle() & WS_CHILD);
  page.ShowWindow(SW_SHOW);
  HWND edit = page.GetDlgItemHandle(1088);
  SetFocus(edit);
  Key(edit, Qt::Key_Escape);  // no dialog around it: nothing ends
  Key(edit, Qt::Key_Return);
  EXPECT_TRUE(page.IsWindowVisible());
  page.EndDialog(IDOK);  // ending a modeless page hides it
  EXPECT_FALSE(page.IsWindowVisible());
  EXPECT_TRUE(IsWindow(page.m_hWnd));
}

}  // namespace
