// The application side as the program's windows stand on it: a single-document template making
// the frame (creation hook, fixed size, title, menu by resource and a menu replaced in the
// creation handler) and its form view; command routing from menus, accelerators and the tool bar;
// the idle update of tool-bar buttons; status panes; the profile's recent-file list; file dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/FileDialog.h"
#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/Gdi.h"
#include "platform/classlib/StatusBar.h"
#include "platform/classlib/TestSupport.h"
#include "platform/classlib/ToolBar.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WindowObject.h"

namespace {

// The document template is given this one id, and the string, menu, accelerators, bitmap and tool
// bar of the frame are all registered under it; the form's dialog template has an id of its own.
constexpr UINT kTemplate = 900;
constexpr UINT kChineseMenu = 901;
constexpr UINT kFormTemplate = 902;
constexpr UINT kCmdOwn = 33001;     // handled by the frame
constexpr UINT kCmdView = 33002;    // handled by the view and by the frame
constexpr UINT kCmdNobody = 33003;  // handled by nobody
constexpr UINT kCmdToggle = 33004;  // an update handler checks it
constexpr int kEditId = 1000;

// Shared by the handlers of view, frame and application, so a test can tell which of them ran.
// SetUp empties it, and tests empty it again before a step they check by itself.
std::vector<std::string> g_log;  // what the handlers did, in order

class TestDoc : public CDocument {
  DECLARE_DYNCREATE_DOCUMENT(TestDoc)
};
IMPLEMENT_DYNCREATE_DOCUMENT(TestDoc, CDocument)

class TestForm : public CFormView {
  DECLARE_DYNCREATE(TestForm)
 public:
  // The frame binds this command too, so the text in the log tells whether the view was asked
  // before it.
  TestForm() : CFormView(kFormTemplate) { ON_COMMAND(kCmdView, OnViewCommand); }
  int initialUpdates = 0;
  CWnd edit;
  // The base call is what binds edit, by way of DoDataExchange; the counter lets a test see that
  // the template runs this step exactly once.
  void OnInitialUpdate() override {
    CFormView::OnInitialUpdate();
    ++initialUpdates;
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kEditId, edit); }
  void OnViewCommand() { g_log.push_back("view"); }
};
IMPLEMENT_DYNCREATE(TestForm, CFormView)

class TestFrame : public CFrameWnd {
  DECLARE_DYNCREATE(TestFrame)
 public:
  // Static because the frame is made through its runtime class, which leaves no place to pass an
  // argument. A test has to set it before Start, and TearDown puts it back to 0 for the next one.
  static int language;  // 1: the creation handler puts in the second menu
  TestFrame() {
    ON_COMMAND(kCmdOwn, OnOwn);
    ON_COMMAND(kCmdView, OnFrameView);
    // Bound in the application as well: a lone "frame-about" in the log shows that the route stops
    // at the first handler it finds.
    ON_COMMAND(ID_APP_ABOUT, OnAbout);
    ON_COMMAND(kCmdToggle, OnToggle);
    ON_UPDATE_COMMAND_UI(kCmdToggle, OnUpdateToggle);
  }
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    // Assigned, not or-ed in, so the default frame bits go, WS_THICKFRAME and FWS_ADDTOTITLE among
    // them. The hook runs before the window exists, which is why style and rectangle can still be
    // chosen here.
    cs.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    cs.rect = RECT{0, 0, 1024, 768};
    m_strTitle = "Frame Title";
    return TRUE;
  }
  // A result of -1 makes the creation of the window fail, so the base handler and the making of
  // both bars are checked. The base runs first, and the tool bar must exist before it can be
  // docked.
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    if (language == 1) {
      // The menu object is a member so that it outlives this handler and stays valid while the
      // frame shows it.
      m_menu.LoadMenu(kChineseMenu);
      SetMenu(&m_menu);
    }
    static const UINT buttons[] = {kCmdOwn, ID_SEPARATOR, kCmdNobody, kCmdToggle};
    // The buttons come from the tool-bar resource registered under the template id: 0 is kCmdOwn,
    // 1 a separator, 2 kCmdNobody and 3 kCmdToggle. The tests address them by these indexes.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) ||
        !m_wndToolBar.LoadToolBar(kTemplate))
      return -1;
    // Pane 0 is a separator without a string of its own; pane 1 takes its first text, "NUM", from
    // the string resource with the indicator's id.
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_NUM};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 2)) return -1;
    // Docking has to be allowed on the frame and on the bar before the bar is docked.
    EnableDocking(CBRS_ALIGN_ANY);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    (void)buttons;
    return 0;
  }
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;
  bool toggled = false;

 protected:
  void OnOwn() { g_log.push_back("frame"); }
  void OnFrameView() { g_log.push_back("frame-view"); }
  void OnAbout() { g_log.push_back("frame-about"); }
  void OnToggle() { toggled = !toggled; }
  // Reached in the idle pass, not by the click itself: the button shows a new state of toggled
  // only after the next pass.
  void OnUpdateToggle(CCmdUI* ui) { ui->SetCheck(toggled ? 1 : 0); }
  CMenu m_menu;
};
IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)
int TestFrame::language = 0;

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("TestApp") {
    ON_COMMAND(ID_APP_ABOUT, OnAbout);
    ON_COMMAND(ID_FILE_NEW, OnFileNew);
  }
  // The order matters. The registry key is part of the profile's path, so it is set before the
  // recent files are read from there; the template must be added before the shell command, which
  // makes document, frame and view from it and leaves the frame in m_pMainWnd.
  BOOL InitInstance() override {
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(kTemplate, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestFrame),
                                          RUNTIME_CLASS(TestForm)));
    // Without arguments the parser keeps its default, FileNew, so the program starts with a new
    // document that has no path yet.
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!ProcessShellCommand(info)) return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOW);
    return TRUE;
  }
  void OnAbout() { g_log.push_back("app-about"); }
};

// SetUp calls this before each test; the flag keeps it to one registration per process.
void RegisterResources() {
  static bool done = false;
  if (done) return;
  done = true;
  // Newlines part the fields: window title, an empty document name, the name for a new file, then
  // an empty filter and an empty extension. With no extension given, the save test finds its file
  // under the plain name "doc".
  RegisterStringResource(kTemplate, "Frame Title\n\nTest\n\n");
  RegisterStringResource(ID_INDICATOR_NUM, "NUM");
  auto item = [](UINT flags, UINT id, const char* text) { return MenuTemplateItem{flags, id, text, {}}; };
  auto popup = [](const char* text, std::vector<MenuTemplateItem> items) {
    return MenuTemplateItem{MF_POPUP, 0, text, std::move(items)};
  };
  // The recent-file placeholder is item 2 of the five in File. Four recent files take its place,
  // which makes 5 - 1 + 4 = 8 items, the count that the recent-file test expects.
  RegisterMenuResource(kTemplate, {popup("&File", {item(MF_STRING, kCmdOwn, "Own"), item(MF_STRING, kCmdNobody, "Nobody"),
                                                   item(MF_STRING, ID_FILE_MRU_FILE1, "Recent File"),
                                                   item(MF_SEPARATOR, 0, ""), item(MF_STRING, ID_APP_EXIT, "Exit")}),
                                   popup("&View", {item(MF_STRING, ID_VIEW_TOOLBAR, "Toolbar"),
                                                   item(MF_STRING, ID_VIEW_STATUS_BAR, "Status Bar")})});
  // Differs from the first menu in two ways the tests rely on: it has kCmdView as item 1, and it
  // has no Exit.
  RegisterMenuResource(kChineseMenu, {popup("文件", {item(MF_STRING, kCmdOwn, "自己"), item(MF_STRING, kCmdView, "视图")})});
  RegisterAcceleratorResource(kTemplate, {{FCONTROL, 'S', ID_FILE_SAVE}});
  // 48 by 15 pixels hold three images of 16 by 15, one for each real button; the separator takes
  // none.
  RegisterBitmapResource(kTemplate, [] {
    QImage strip(48, 15, QImage::Format_RGB32);
    strip.fill(Qt::red);
    return strip;
  });
  RegisterToolBarResource(kTemplate, ToolBarResource{16, 15, {kCmdOwn, ID_SEPARATOR, kCmdNobody, kCmdToggle}});
  DialogTemplate form;
  form.style = WS_CHILD;
  // This is the page size the scroll test expects from GetTotalSize, and the edit's corner at 5,5
  // is the base of its position checks.
  form.rect = RECT{0, 0, 300, 200};
  form.items.push_back(DialogItemTemplate{"AfxWnd", "edit", static_cast<UINT>(kEditId), WS_CHILD | WS_VISIBLE, RECT{5, 5, 80, 25}});
  RegisterDialogTemplate(kFormTemplate, form);
}

class AppFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    classlib::EnsureApplicationForTesting();
    RegisterResources();
    ASSERT_TRUE(profile.isValid());
    // Each test has a new temporary folder, so recent files written by one are not read by the
    // next.
    classlib::SetProfileFolderForTesting(profile.path().toStdString());
    g_log.clear();
  }
  // The file-dialog answer goes first, since it may refer to a test's locals. The window is
  // destroyed while its application still exists, and the deferred deletes follow. Both pointers
  // are checked: a test may have failed before Start, and closing the main frame leaves m_pMainWnd
  // null.
  void TearDown() override {
    classlib::SetFileDialogAnswerForTesting({});
    if (app && app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    app.reset();
    classlib::RunDeferredDeletes();
    TestFrame::language = 0;
  }
  // Gives null when the program does not start, so callers assert the result. A second call
  // replaces the application; the earlier main window has to be destroyed before that, as the
  // recent-file test does.
  TestFrame* Start() {
    app = std::make_unique<TestApp>();
    if (!app->InitInstance()) return nullptr;
    classlib::ProcessEventsForTesting();
    return dynamic_cast<TestFrame*>(app->m_pMainWnd);
  }

  QTemporaryDir profile;
  std::unique_ptr<TestApp> app;
};

TEST_F(AppFrameTest, TemplateMakesFixedFrameWithFormViewSetUpOnce) {
  TestFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(AfxGetMainWnd(), frame);
  QWidget* w = frame->m_hWnd->widget;
  EXPECT_EQ(w->size(), QSize(1024, 768));
  EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "no sizing border: the size is fixed";
  // The style given by the hook has no document-in-title flag: the title stays as set.
  EXPECT_EQ(frame->GetWindowText(), CString("Frame Title"));
  EXPECT_EQ(w->windowTitle(), QString("Frame Title"));

  auto* view = dynamic_cast<TestForm*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  // The frame's layout knows the pane by this id and gives it the room the bars leave.
  EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
  EXPECT_EQ(view->initialUpdates, 1);
  EXPECT_NE(view->edit.m_hWnd, nullptr) << "the member control is bound by the initial update";
  EXPECT_NE(view->GetDocument(), nullptr);
  // The pane lies below the tool bar and above the status bar.
  CRect pane, tool, status;
  // GetWindowRect answers in screen coordinates for all three windows, so their edges can be
  // compared directly.
  view->GetWindowRect(&pane);
  frame->m_wndToolBar.GetWindowRect(&tool);
  frame->m_wndStatusBar.GetWindowRect(&status);
  EXPECT_GE(pane.top, tool.bottom);
  EXPECT_LE(pane.bottom, status.top);
}

TEST_F(AppFrameTest, FormViewScrollsItsTemplateWhenThePaneIsSmaller) {
  TestFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<TestForm*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetTotalSize(), CSize(300, 200));
  EXPECT_FALSE(view->HasScrollBar(SB_HORZ) || view->HasScrollBar(SB_VERT));
  // The control's corner in view coordinates. Scrolling moves the child window itself, so this is
  // 5,5 less the scroll position.
  auto editAt = [&] {
    CRect r;
    view->edit.GetWindowRect(&r);
    view->ScreenToClient(&r);
    return r.TopLeft();
  };
  auto bar = [&](Qt::Orientation o) -> QScrollBar* {
    for (QScrollBar* b : view->m_hWnd->widget->findChildren<QScrollBar*>())
      if (b->orientation() == o && b->isVisible()) return b;
    return nullptr;
  };
  // Smaller than the page both ways: both bars, each leaving the other's room.
  view->MoveWindow(0, 60, 150, 120);
  ASSERT_TRUE(view->HasScrollBar(SB_HORZ) && view->HasScrollBar(SB_VERT));
  const int across = CScrollView::kScrollBarSize;
  EXPECT_EQ(view->GetViewArea(), CRect(0, 0, 150 - across, 120 - across));
  QScrollBar* horz = bar(Qt::Horizontal);
  ASSERT_NE(horz, nullptr);
  EXPECT_EQ(horz->geometry(), QRect(0, 120 - across, 150 - across, across));
  // The range ends at page less view. If the bars were 16 pixels wide, the view would show 134 and
  // the end would be 300 - 134 = 166.
  EXPECT_EQ(horz->maximum(), 300 - (150 - across));

  // The thumb dragged by the mouse moves the page with it.
  const QPoint thumb(across + 3, across / 2);
  // The left arrow takes the first across pixels; at position 0 the thumb starts right behind it,
  // so 3 pixels further is a point on the thumb.
  QTest::mousePress(horz, Qt::LeftButton, {}, thumb);
  QTest::mouseMove(horz, thumb + QPoint(20, 0));
  // Read while the button is still down: the page has to follow during the drag, not just on
  // release.
  const int dragged = view->GetScrollPosition().x;
  EXPECT_GT(dragged, 0);
  EXPECT_EQ(editAt(), CPoint(5 - dragged, 5));
  QTest::mouseRelease(horz, Qt::LeftButton, {}, thumb + QPoint(20, 0));
  EXPECT_EQ(horz->value(), dragged);
  // A click in the trough moves a page, as far as the page's end.
  QTest::mouseClick(horz, Qt::LeftButton, {}, QPoint(horz->width() - across - 2, across / 2));
  // With 16-pixel bars and a drag of 50, a page more would be 50 + 134 = 184, which is cut to 166.
  // The second click then ends at 166 whether or not the first was cut.
  EXPECT_EQ(view->GetScrollPosition().x, std::min(dragged + 150 - across, 300 - (150 - across)));
  QTest::mouseClick(horz, Qt::LeftButton, {}, QPoint(horz->width() - across - 2, across / 2));
  EXPECT_EQ(view->GetScrollPosition().x, 300 - (150 - across));
  // The arrow down moves a line: a tenth of what the view shows.
  QScrollBar* vert = bar(Qt::Vertical);
  ASSERT_NE(vert, nullptr);
  QTest::mouseClick(vert, Qt::LeftButton, {}, QPoint(across / 2, vert->height() - 3));
  EXPECT_EQ(view->GetScrollPosition().y, (120 - across) / 10);
  EXPECT_EQ(editAt(), CPoint(5 - (300 - (150 - across)), 5 - (120 - across) / 10));

  // Given its room again, the view drops its bars and shows the page from its origin.
  view->MoveWindow(0, 60, 400, 300);
  EXPECT_FALSE(view->HasScrollBar(SB_HORZ) || view->HasScrollBar(SB_VERT));
  // The position has to go back to the origin together with the bars; otherwise the controls would
  // stay shifted with no bar left to bring them back.
  EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
  EXPECT_EQ(editAt(), CPoint(5, 5));
}

TEST_F(AppFrameTest, CommandsFollowTheRouteViewFrameApplication) {
  TestFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  struct Case {
    UINT id;
    const char* handledBy;
  } cases[] = {{kCmdView, "view"}, {kCmdOwn, "frame"}, {ID_APP_ABOUT, "frame-about"}};
  for (const Case& c : cases) {
    g_log.clear();
    // Code 0 and no control handle are what a menu choice sends. One log entry per command proves
    // that a handled command is not passed on.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<int>(c.id), 0), 0);
    ASSERT_EQ(g_log.size(), 1u) << c.id;
    EXPECT_EQ(g_log[0], c.handledBy) << c.id;
  }
  g_log.clear();
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<int>(kCmdNobody), 0), 0);
  EXPECT_TRUE(g_log.empty());
}

TEST_F(AppFrameTest, MenuFromTheCreationHandlerStaysWithWorkingItems) {
  TestFrame::language = 1;
  TestFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetMenu(), nullptr);
  EXPECT_EQ(frame->GetMenu()->GetSubMenu(0)->GetMenuItemID(1), kCmdView);
  // The helper answers whether the command could be chosen: it gives false for a disabled item, as
  // for kCmdNobody in the next test, and for one that the menu does not have.
  EXPECT_TRUE(ChooseMenuCommandForTesting(frame, kCmdView));
  EXPECT_TRUE(ChooseMenuCommandForTesting(frame, kCmdOwn));
  EXPECT_EQ(g_log, (std::vector<std::string>{"view", "frame"}));
  EXPECT_FALSE(ChooseMenuCommandForTesting(frame, ID_APP_EXIT)) << "the first menu is gone";
}

TEST_F(AppFrameTest, MenuItemsWithoutHandlerAreDisabledAndBarItemsToggleBars) {
  TestFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(ChooseMenuCommandForTesting(frame, kCmdNobody));
  EXPECT_TRUE(ChooseMenuCommandForTesting(frame, kCmdOwn));
  // TestFrame binds no handler for this id; the class library's frame hides and shows the bar by
  // itself.
  EXPECT_TRUE(ChooseMenuCommandForTesting(frame, ID_VIEW_TOOLBAR));
  EXPECT_FALSE(frame->m_wndToolBar.IsWindowVisible());
  EXPECT_TRUE(ChooseMenuCommandForTesting(frame, ID_VIEW_TOOLBAR));
  EXPECT_TRUE(frame->m_wndToolBar.IsWindowVisible());
}

TEST_F(AppFrameTest, ToolBarClicksSendCommandsAndIdlePassUpdatesButtons) {
  TestFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  CToolBar& bar = frame->m_wndToolBar;
  ASSERT_EQ(bar.GetCount(), 4);
  EXPECT_EQ(bar.CommandToIndex(kCmdToggle), 3);
  // The buttons get their enabled and checked state in this pass, so it must run before the styles
  // are read.
  app->OnIdle(0);
  EXPECT_TRUE(bar.GetButtonStyle(2) & TBBS_DISABLED) << "no handler";
  EXPECT_FALSE(bar.GetButtonStyle(0) & TBBS_DISABLED);

  // Clicks 4 pixels inside the button's rectangle, then runs the pending events so that the
  // command has arrived before the caller checks its effect.
  auto click = [&](int index) {
    CRect r;
    bar.GetItemRect(index, &r);
    QTest::mouseClick(bar.m_hWnd->widget, Qt::LeftButton, {}, QPoint(r.left + 4, r.top + 4));
    classlib::ProcessEventsForTesting();
  };
  click(0);
  EXPECT_EQ(g_log, std::vector<std::string>{"frame"});
  click(3);
  EXPECT_TRUE(frame->toggled);
  app->OnIdle(0);
  EXPECT_TRUE(bar.GetButtonStyle(3) & TBBS_CHECKED);
  g_log.clear();
  click(2);  // disabled: nothing
  EXPECT_TRUE(g_log.empty());
}

TEST_F(AppFrameTest, StatusPanesKeepTheirTexts) {
  TestFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  CStatusBar& bar = frame->m_wndStatusBar;
  ASSERT_EQ(bar.GetCount(), 2);
  EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_NUM), 1);
  EXPECT_EQ(bar.GetPaneText(1), CString("NUM"));
  EXPECT_TRUE(bar.SetPaneText(1, " 10:00:00   Thursday-December-31-2026"));
  EXPECT_TRUE(bar.SetPaneText(0, "/tmp/a.vxq"));
  app->OnIdle(0);  // the idle pass leaves texts that nobody updates alone
  EXPECT_EQ(bar.GetPaneText(0), CString("/tmp/a.vxq"));
  EXPECT_EQ(bar.GetPaneText(1), CString(" 10:00:00   Thursday-December-31-2026"));
  EXPECT_FALSE(bar.SetPaneText(2, "x"));
  const UINT unknown[] = {ID_SEPARATOR, 0xE7FF};
  EXPECT_FALSE(bar.SetIndicators(unknown, 2)) << "an indicator without its string";
}

TEST_F(AppFrameTest, RecentFilesKeepFourNewestAndSurviveTheRun) {
  ASSERT_NE(Start(), nullptr);
  // After the first five the list is e, d, c, b, with a pushed out. Adding c again moves it to the
  // front instead of listing it twice: c, e, d, b.
  for (const char* p : {"/d/a.vxq", "/d/b.vxq", "/d/c.vxq", "/d/d.vxq", "/d/e.vxq", "/d/c.vxq"})
    app->AddToRecentFileList(p);
  CRecentFileList& list = *app->m_pRecentFileList;
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list[0], CString("/d/c.vxq"));
  EXPECT_EQ(list[1], CString("/d/e.vxq"));
  EXPECT_EQ(list[3], CString("/d/b.vxq"));
  // Called by hand, as the test does not go through Run. It writes the list to the profile, from
  // which the second Start reads it.
  app->ExitInstance();
  const std::string path = app->GetProfilePath();
  EXPECT_NE(path.find("/Local AppWizard-Generated Applications/TestApp.ini"), std::string::npos) << path;
  EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));

  app->m_pMainWnd->DestroyWindow();
  app.reset();
  classlib::RunDeferredDeletes();
  TestFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(app->m_pRecentFileList->GetCount(), 4);
  EXPECT_EQ((*app->m_pRecentFileList)[0], CString("/d/c.vxq"));
  // The menu shows them in place of the placeholder; choosing one opens that file.
  CMenu* file = frame->GetMenu()->GetSubMenu(0);
  // Four files use the offsets 0 to 3, so offset 7 names no entry.
  EXPECT_FALSE(ChooseMenuCommandForTesting(frame, ID_FILE_MRU_FILE1 + 7));
  EXPECT_EQ(file->GetMenuItemCount(), 8);
  EXPECT_EQ(file->GetMenuItemID(2), ID_FILE_MRU_FILE1);
  // The text is numbered from 1, with the number as the mnemonic, while the ids count from offset
  // 0.
  EXPECT_EQ(file->m_hMenu->items[2].text, "&1 /d/c.vxq");
}

TEST_F(AppFrameTest, StockSaveAcceleratorSavesTheDocumentNotAFrameCommand) {
  TestFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  std::vector<classlib::FileDialogRequest> asked;
  const QString target = profile.path() + "/doc";
  classlib::SetFileDialogAnswerForTesting([&](const classlib::FileDialogRequest& r) -> std::optional<std::string> {
    asked.push_back(r);
    return target.toStdString();
  });
  // Shown by the program, the frame becomes the active window: the keyboard reaches it.
  EXPECT_EQ(GetActiveWindow(), frame->m_hWnd);
  // Activation by the window system may come later than the call that shows the window, and a key
  // sent before it might not reach the frame.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame->m_hWnd->widget));
  QTest::keyClick(frame->m_hWnd->widget, Qt::Key_S, Qt::ControlModifier);
  classlib::ProcessEventsForTesting();
  // A new document has no path, so its first save has to ask. The answer becomes the path, which
  // lets the later save go without a dialog.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FALSE(asked[0].open);
  EXPECT_TRUE(g_log.empty());
  EXPECT_TRUE(QFile::exists(target));
  EXPECT_EQ(frame->GetActiveDocument()->GetPathName(), CString(target.toStdString()));
  // The next save writes to the same file without asking.
  frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(AppFrameTest, ClosingTheMainFrameEndsTheLoop) {
  TestFrame* frame = Start();
  ASSERT_NE(frame, nullptr);
  auto queue = classlib::InstallQtMessageQueue();
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(app->m_pMainWnd, nullptr);
  EXPECT_TRUE(queue->QuitRequested());
  EXPECT_EQ(app->Run(), 0) << "the quit asked before the loop ends it at once";
  // The queue is a local object; it is taken out here so that no pointer to it stays behind when
  // the test ends.
  win32::SetMessageQueue(nullptr);
}

TEST(FileDialogTest, DefaultExtensionCancelAndFilter) {
  classlib::EnsureApplicationForTesting();
  struct Case {
    // No value stands for a cancelled dialog. The default extension is added when the name has
    // none: "prog" becomes "prog.vxq", while "prog.txt" stays as typed.
    std::optional<std::string> typed;
    int result;
    std::string path;
  } cases[] = {{"/w/prog", IDOK, "/w/prog.vxq"},
               {"/w/prog.vxq", IDOK, "/w/prog.vxq"},
               {"/w/prog.txt", IDOK, "/w/prog.txt"},
               {std::nullopt, IDCANCEL, ""}};
  for (const Case& c : cases) {
    classlib::FileDialogRequest seen{};
    // Refers to this pass's c and seen, so it is set anew for each case and removed after the
    // loop.
    classlib::SetFileDialogAnswerForTesting([&](const classlib::FileDialogRequest& r) {
      seen = r;
      return c.typed;
    });
    // The flags lack OFN_OVERWRITEPROMPT, hence the check below that no confirmation is asked for.
    CFileDialog dialog(FALSE, "vxq", "*.vxq", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "Vexo(*.vxq)|*.vxq||");
    dialog.m_ofn.lpstrTitle = "Save";
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.GetPathName(), CString(c.path));
    EXPECT_EQ(seen.title, "Save");
    EXPECT_FALSE(seen.confirmOverwrite);
  }
  classlib::SetFileDialogAnswerForTesting({});
  EXPECT_EQ(classlib::FileDialogNameFilters("Vexo(*.vxq)|*.vxq||"), QStringList{"Vexo(*.vxq) (*.vxq)"});
  // Names and patterns alternate between the bars, and a double bar ends the list. Each pair
  // becomes one Qt filter, with the semicolons between patterns turned into blanks.
  EXPECT_EQ(classlib::FileDialogNameFilters("A|*.a|B|*.b;*.c||"), (QStringList{"A (*.a)", "B (*.b *.c)"}));
}

TEST(CommandLineTest, StandardParsing) {
  // A file name alone turns the default FileNew into FileOpen; after /p it is the file to print.
  // Both "/" and "-" start a flag, so "-Embedding" is not taken for a file name.
  struct Case {
    std::vector<std::string> args;
    CCommandLineInfo::Shell shell;
    const char* file;
  } cases[] = {{{}, CCommandLineInfo::FileNew, ""},
               {{"a.vxq"}, CCommandLineInfo::FileOpen, "a.vxq"},
               {{"/p", "a.vxq"}, CCommandLineInfo::FilePrint, "a.vxq"},
               {{"-Embedding"}, CCommandLineInfo::FileNew, ""}};
  for (const Case& c : cases) {
    CWinApp app("CmdLine");
    app.m_args = c.args;
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.m_nShellCommand, c.shell);
    EXPECT_EQ(info.m_strFileName, CString(c.file));
  }
}

}  // namespace
