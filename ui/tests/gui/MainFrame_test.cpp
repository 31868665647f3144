// The application and the main frame driven as the operator drives them, on the card simulator:
// the frame made through the document template with the set-up wizard answered, its title,
// size, menus and bars by language, the program file commands through the file dialog, the
// program editor commands, the About text, and closing with the quit question.
#include "ui/MainFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/MotionTimer.h"
#include "core/ProgramStep.h"
#include "core/Runners.h"
#include "core/SysParam.h"
#include "core/TickMessageBox.h"
#include "core/tests/CardTestSupport.h"
#include "core/tests/TestFolder.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/FileDialog.h"
#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/SCBMiniDockFrameWnd.h"
#include "platform/classlib/TestSupport.h"
#include "platform/classlib/WindowObject.h"
#include "platform/win32/MessageBoxRecorder.h"
#include "resources/Resources.h"
#include "ui/AboutDlg.h"
#include "ui/CardTypeDlg.h"
#include "ui/CtrlDlg.h"
#include "ui/DlgBar1.h"
#include "ui/PalometApp.h"
#include "ui/PalometDoc.h"
#include "ui/ProgramFile.h"
#include "ui/ProgramLineText.h"
#include "ui/SetupWizard.h"
#include "ui/tests/gui/ShownWindow.h"

namespace {

// Answers the set-up wizard's first page with OK as soon as it is shown, counting the pages.
class WizardAnswer {
 public:
  WizardAnswer() { Schedule(); }
  ~WizardAnswer() { *m_alive = false; }
  int shown = 0;

 private:
  void Schedule() {
    auto alive = m_alive;
    QTimer::singleShot(5, [this, alive] {
      if (!*alive) return;
      Schedule();
      if (auto* page = ShownWindow<CCardTypeDlg>()) {
        ++shown;
        page->EndDialog(IDOK);
      }
    });
  }
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The texts of a menu's items, popups by their titles.
std::vector<std::string> ItemTexts(HMENU menu) {
  std::vector<std::string> texts;
  if (menu)
    for (const auto& item : menu->items) texts.push_back(item.text);
  return texts;
}

std::string FindItemText(HMENU menu, UINT id) {
  if (!menu) return "";
  for (const auto& item : menu->items) {
    if (!(item.flags & MF_POPUP) && item.id == id) return item.text;
    if (item.popup) {
      std::string inner = FindItemText(item.popup, id);
      if (!inner.empty()) return inner;
    }
  }
  return "";
}

class MainFrameTest : public CardSimTest {
 protected:
  void SetUp() override {
    CardSimTest::SetUp();
    classlib::EnsureApplicationForTesting();
    m_queue = classlib::InstallQtMessageQueue();
    resources::InstallResources();
    classlib::SetProfileFolderForTesting(m_folder.Path());
    SetProgramFileNameForTesting(m_folder.File("vexo"));
    g_bStartupWizardDone = 1;
    g_strSavePath.clear();
    g_strShownFile.clear();
    g_ProgramList.RemoveAll();
    g_ProgramLines.ResetContent();
    ProgramListSetCurSel(-1);
    theApp.m_pMainWnd = nullptr;
    UseLanguage(0);
    m_boxes.Clear();
  }
  void TearDown() override {
    classlib::SetFileDialogAnswerForTesting({});
    DropFrame();
    StopMotionTimer(g_nMotionTimerId);
    g_ProgramList.RemoveAll();
    g_ProgramLines.ResetContent();
    m_queue->ClearQuit();
    win32::SetMessageQueue(nullptr);
    classlib::SetProfileFolderForTesting("");
    ResetProgramFileNameForTesting();
    CardSimTest::TearDown();
  }

  // The language is written into the parameter file, which the frame loads before it exists.
  static void UseLanguage(int lang) {
    LoadSysParam();
    g_nLangVer = lang;
    SaveSysParam();
  }

  // Destroys the frame (a frame made by the template goes with its window), then the template
  // and its document.
  void DropFrame() {
    if (CWnd* frame = theApp.m_pMainWnd; frame && IsWindow(frame->m_hWnd)) frame->DestroyWindow();
    classlib::RunDeferredDeletes();
    m_template.reset();
    theApp.m_pMainWnd = nullptr;
    m_queue->ClearQuit();
  }

  CMainFrame* MakeFrame() {
    m_template = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME_TEMPLATE, CPalometDoc::GetThisClass(),
                                                      RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CCtrlDlg));
    EXPECT_NE(m_template->OpenDocumentFile(nullptr), nullptr);
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    EXPECT_NE(frame, nullptr);
    if (frame) frame->ShowWindow(SW_SHOW);
    classlib::ProcessEventsForTesting();
    m_boxes.Clear();
    return frame;
  }

  // Answers every file dialog with the path (nullopt: Cancel) and keeps what it asked.
  void AnswerFileDialogs(std::optional<std::string> path) {
    classlib::SetFileDialogAnswerForTesting([this, path](const classlib::FileDialogRequest& r) {
      m_requests.push_back(r);
      return path;
    });
  }

  static void AddSteps(int count) {
    for (int i = 0; i < count; ++i) {
      g_EditStep = ProgramStep{};
      g_EditStep.iCodeType = CODE_CON_PMOVE1;
      g_EditStep.iAxes[0] = 1;
      g_EditStep.dbDis[0] = 10.0 * (i + 1);
      g_ProgramList.Add(g_EditStep);
      ProgramListInsertRow(-1, "row " + std::to_string(i));
    }
  }

  TestFolder m_folder;
  std::shared_ptr<classlib::QtMessageQueue> m_queue;
  std::unique_ptr<CSingleDocTemplate> m_template;
  std::vector<classlib::FileDialogRequest> m_requests;
  win32::MessageBoxRecorder m_boxes{IDOK};
};

// --- Creation ---

TEST_F(MainFrameTest, FirstFrameRunsTheWizardOnceLoadsParametersAndBuildsItsBars) {
  UseLanguage(0);
  g_nLangVer = 1;  // the frame takes the language of the file
  g_bStartupWizardDone = 0;
  WizardAnswer wizard;
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(wizard.shown, 1);
  EXPECT_EQ(g_nLangVer, 0);
  EXPECT_EQ(frame->GetWindowText().str(), g_strTitleNameEng);
  CRect rect;
  frame->GetWindowRect(&rect);
  EXPECT_EQ(rect.Width(), 1024);
  EXPECT_EQ(rect.Height(), 768);
  EXPECT_EQ(TickBoxWindow(), frame->m_hWnd);

  // Tool bar: six buttons with the English texts, the separator without one.
  ASSERT_EQ(frame->m_wndToolBar.GetCount(), 6);
  const char* texts[] = {" New ", " Open ", " Save ", "", " Help ", " Control "};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(frame->m_wndToolBar.GetButtonText(i).str(), texts[i]) << i;
  EXPECT_EQ(frame->m_wndStatusBar.GetCount(), 2);
  EXPECT_EQ(frame->m_wndStatusBar.GetItemID(1), ID_INDICATOR_NUM);
  ASSERT_EQ(frame->m_TabCtrl.GetPageCount(), 3);
  EXPECT_EQ(frame->m_TabCtrl.GetPageWnd(0)->m_strTitle.str(), "Multi-Step Motion");
  EXPECT_EQ(frame->m_TabCtrl.GetPageWnd(1)->m_strTitle.str(), " Single Step ");
  EXPECT_EQ(frame->m_TabCtrl.GetPageWnd(2)->m_strTitle.str(), "Other Function");
  EXPECT_NE(dynamic_cast<CCtrlDlg*>(frame->GetActiveView()), nullptr);

  // A second frame of the run shows no wizard.
  DropFrame();
  ASSERT_NE(MakeFrame(), nullptr);
  EXPECT_EQ(wizard.shown, 1);
}

TEST_F(MainFrameTest, MenuTitleAndPagesFollowTheLanguage) {
  struct Case {
    int lang;
    const char* fileMenu;
    const char* deleteItem;
    const char* firstPage;
    const char* firstButton;
  };
  const Case cases[] = {{0, "File(&F)", "Delete(&D)", "Multi-Step Motion", " New "},
                        {1, "文件(&F)", "删除(&D)", " 多步运动 ", " 新建 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    UseLanguage(c.lang);
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWindowText().str(), c.lang == 1 ? g_strTitleNameChs : g_strTitleNameEng);
    HMENU menu = frame->GetMenu()->m_hMenu;
    ASSERT_FALSE(ItemTexts(menu).empty());
    EXPECT_EQ(ItemTexts(menu)[0], c.fileMenu);
    EXPECT_EQ(FindItemText(menu, ID_PROGRAM_DELETE), c.deleteItem);
    EXPECT_EQ(frame->m_TabCtrl.GetPageWnd(0)->m_strTitle.str(), c.firstPage);
    EXPECT_EQ(frame->m_wndToolBar.GetButtonText(0).str(), c.firstButton);
    // The menu's items work: Delete without a selection is refused with error 3.
    m_boxes.Clear();
    EXPECT_TRUE(ChooseMenuCommandForTesting(frame, ID_PROGRAM_DELETE));
    ASSERT_EQ(m_boxes.Count(), 1u);
    DropFrame();
  }
}

TEST_F(MainFrameTest, StatusBarShowsTheProgramFileAndTheClock) {
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  g_strShownFile = "/tmp/a.vxq";
  QTest::qWait(120);
  EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0).str(), "/tmp/a.vxq");
  const std::string clock = frame->m_wndStatusBar.GetPaneText(1).str();
  ASSERT_GE(clock.size(), 10u);
  EXPECT_EQ(clock[0], ' ');
  EXPECT_EQ(clock[3], ':');
}

TEST_F(MainFrameTest, ControlButtonHidesAndShowsTheDockingBar) {
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->m_wndMyBar1.IsVisible());
  frame->SendMessage(WM_COMMAND, ID_VIEW_CONTROL_BAR, 0);
  EXPECT_FALSE(frame->m_wndMyBar1.IsVisible());
  CCmdUI ui;
  ui.m_nID = ID_VIEW_CONTROL_BAR;
  frame->OnCmdMsg(ID_VIEW_CONTROL_BAR, CN_UPDATE_COMMAND_UI, &ui);
  EXPECT_EQ(ui.m_nCheck, 0);
  frame->SendMessage(WM_COMMAND, ID_VIEW_CONTROL_BAR, 0);
  EXPECT_TRUE(frame->m_wndMyBar1.IsVisible());
  frame->OnCmdMsg(ID_VIEW_CONTROL_BAR, CN_UPDATE_COMMAND_UI, &ui);
  EXPECT_EQ(ui.m_nCheck, 1);
}

// --- Program files through the file dialog ---

TEST_F(MainFrameTest, SaveAsksOnceThenWritesToTheSamePathAndOpenReadsItBack) {
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  AddSteps(2);
  const std::string path = m_folder.File("p.vxq");
  AnswerFileDialogs(path);
  frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROGRAM, 0);
  ASSERT_EQ(m_requests.size(), 1u);
  EXPECT_FALSE(m_requests[0].open);
  EXPECT_EQ(m_requests[0].title, "Save");
  EXPECT_EQ(m_requests[0].filter, "Vexo(*.vxq)|*.vxq||");
  EXPECT_EQ(m_requests[0].defaultExt, "vxq");
  EXPECT_EQ(m_requests[0].initialName, "*.vxq");
  EXPECT_EQ(m_requests[0].flags, static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));
  EXPECT_FALSE(m_requests[0].confirmOverwrite);
  EXPECT_EQ(g_strSavePath, path);
  EXPECT_EQ(g_strShownFile, path);
  ASSERT_TRUE(std::filesystem::exists(path));

  frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROGRAM, 0);
  EXPECT_EQ(m_requests.size(), 1u) << "the second Save must not ask";

  // New empties everything; Open brings the two steps back.
  frame->SendMessage(WM_COMMAND, ID_FILE_NEW_PROGRAM, 0);
  EXPECT_EQ(g_ProgramList.GetSize(), 0);
  EXPECT_EQ(g_ProgramLines.GetCount(), 0);
  EXPECT_TRUE(g_strSavePath.empty());
  EXPECT_EQ(g_EditStep.iCodeType, CODE_CON_PMOVE1);
  EXPECT_EQ(g_EditStep.dbDis[3], 50);
  frame->SendMessage(WM_COMMAND, ID_FILE_OPEN_PROGRAM, 0);
  ASSERT_EQ(m_requests.size(), 2u);
  EXPECT_TRUE(m_requests[1].open);
  ASSERT_EQ(g_ProgramList.GetSize(), 2);
  EXPECT_EQ(g_ProgramList.GetAt(1).dbDis[0], 20.0);
  EXPECT_EQ(g_ProgramLines.GetCount(), 2);
  EXPECT_EQ(g_strShownFile, path);
  // The status page's list shows the opened program's rows.
  ASSERT_NE(g_pStatusBar, nullptr);
  ASSERT_EQ(g_pStatusBar->m_ProgramList.GetCount(), 2);
}

TEST_F(MainFrameTest, CancelledDialogsChangeNothingButSaveAsClearsTheShownPath) {
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  AddSteps(1);
  g_strShownFile = "/old.vxq";
  AnswerFileDialogs(std::nullopt);
  frame->SendMessage(WM_COMMAND, ID_FILE_OPEN_PROGRAM, 0);
  EXPECT_EQ(g_ProgramList.GetSize(), 1);
  EXPECT_EQ(g_strShownFile, "/old.vxq");
  frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROGRAM_AS, 0);
  ASSERT_EQ(m_requests.size(), 2u);
  EXPECT_EQ(m_requests[1].title, "Save As");
  EXPECT_TRUE(g_strShownFile.empty());
  EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"sysparam.cfg"});
}

TEST_F(MainFrameTest, NewAndOpenAreRefusedWhileAnyMotionRuns) {
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  AddSteps(1);
  AnswerFileDialogs(m_folder.File("x.vxq"));
  std::atomic<bool>* flags[] = {&g_bProgramRun, &g_bLineStepRun, &g_bInterStepRun,
                                &g_bArcStepRun, &g_bPanelHomeRun, &g_bJogRun};
  for (std::atomic<bool>* flag : flags) {
    *flag = true;
    m_boxes.Clear();
    frame->SendMessage(WM_COMMAND, ID_FILE_NEW_PROGRAM, 0);
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN_PROGRAM, 0);
    *flag = false;
    EXPECT_EQ(m_boxes.Count(), 2u);
  }
  EXPECT_TRUE(m_requests.empty());
  EXPECT_EQ(g_ProgramList.GetSize(), 1);
}

TEST_F(MainFrameTest, CtrlSRunsTheDocumentsStockSaveNotTheProgramSave) {
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  AnswerFileDialogs(std::nullopt);
  frame->SetFocus();
  // Shown by the program, the frame becomes the active window: the keyboard reaches it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame->m_hWnd->widget));
  QTest::keyClick(frame->m_hWnd->widget, Qt::Key_S, Qt::ControlModifier);
  classlib::ProcessEventsForTesting();
  ASSERT_EQ(m_requests.size(), 1u);
  EXPECT_NE(m_requests[0].filter, "Vexo(*.vxq)|*.vxq||");
  EXPECT_NE(m_requests[0].title, "Save");
}

// --- Program editor commands ---

TEST_F(MainFrameTest, DeleteRemovesTheSelectedStepAndRowAndRefusesWithoutSelectionOrWhileRunning) {
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  AddSteps(3);
  ProgramListSetCurSel(1);
  frame->SendMessage(WM_COMMAND, ID_PROGRAM_DELETE, 0);
  ASSERT_EQ(g_ProgramList.GetSize(), 2);
  EXPECT_EQ(g_ProgramList.GetAt(1).dbDis[0], 30.0);
  EXPECT_EQ(g_ProgramLines.GetCount(), 2);
  EXPECT_EQ(m_boxes.Count(), 0u);

  ProgramListSetCurSel(-1);
  frame->SendMessage(WM_COMMAND, ID_PROGRAM_DELETE, 0);
  ProgramListSetCurSel(0);
  g_bProgramRun = true;
  frame->SendMessage(WM_COMMAND, ID_PROGRAM_DELETE, 0);
  frame->SendMessage(WM_COMMAND, ID_PROGRAM_ADD, 0);
  frame->SendMessage(WM_COMMAND, ID_PROGRAM_MODIFY, 0);
  g_bProgramRun = false;
  EXPECT_EQ(g_ProgramList.GetSize(), 2);
  g_nLangVer = 0;
  ASSERT_EQ(m_boxes.Count(), 4u);
  const auto texts = m_boxes.Texts();
  EXPECT_EQ(texts[1], texts[2]);  // error 11 for each refused command
  EXPECT_EQ(texts[1], texts[3]);
  EXPECT_NE(texts[0], texts[1]);  // error 3 before
}

// The status page's right-click menu is owned by the frame: its items run the frame's commands.
TEST_F(MainFrameTest, TheProgramListsMenuRunsTheFramesProgramCommands) {
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  AddSteps(3);
  ASSERT_NE(g_pStatusBar, nullptr);
  CListBox& list = g_pStatusBar->m_ProgramList;
  QWidget* widget = list.m_hWnd->widget;
  auto rowPoint = [&list](int row) {
    CRect r;
    list.GetItemRect(row, &r);
    return QPoint(r.CenterPoint().x, r.CenterPoint().y);
  };
  struct Case {
    const char* item;
    int dialogMode;  // -1: no dialog
    int steps;       // after the command
  };
  const Case cases[] = {{"Add(&A)", kProgInputAdd, 3},
                        {"Insert(&I)", kProgInputInsert, 3},
                        {"Modify(&M)", kProgInputModify, 3},
                        {"Delet(&D)", -1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    QTest::mouseClick(widget, Qt::LeftButton, {}, rowPoint(1));
    ASSERT_EQ(list.GetCurSel(), 1);
    // The frame's own dialog, once its modal loop runs, is checked and closed.
    int dialogMode = -1;
    std::function<void(int)> whenDialog = [&](int tries) {
      if (CProgInputDlg* dialog = g_pProgInputDlg) {
        EXPECT_EQ(dialog, &frame->m_ProgInputDlg);
        dialogMode = g_nProgInputMode;
        dialog->CloseAsOk();
      } else if (tries > 0) {
        QTimer::singleShot(0, [&, tries] { whenDialog(tries - 1); });
      }
    };
    bool chosen = false;
    classlib::WhenPopupMenuShown([&](QMenu* menu) {
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions()) {
        if (a->text().toStdString() != c.item) continue;
        chosen = true;
        if (c.dialogMode >= 0) QTimer::singleShot(0, [&] { whenDialog(50); });
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
      }
    });
    QTest::mouseClick(widget, Qt::RightButton, {}, rowPoint(1));
    classlib::ProcessEventsForTesting();
    EXPECT_TRUE(chosen);
    EXPECT_EQ(dialogMode, c.dialogMode);
    EXPECT_EQ(g_ProgramList.GetSize(), c.steps);
    EXPECT_EQ(list.GetCount(), c.steps);
  }
  EXPECT_EQ(g_ProgramList.GetAt(1).dbDis[0], 30.0);
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(MainFrameTest, ModifyOfAnEmptyProgramIsRefused) {
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, ID_PROGRAM_MODIFY, 0);
  EXPECT_EQ(m_boxes.Count(), 1u);
}

TEST(AboutText, CountsShowAsZeroUnlessBothAreFound) {
  struct Case {
    int cards, axes;
    const char* first;
  };
  const Case cases[] = {{2, 8, "There are 2 Card(s), 8 Axes in computer\n"},
                        {0, 8, "There are 0 Card(s), 0 Axes in computer\n"},
                        {2, -1, "There are 0 Card(s), 0 Axes in computer\n"}};
  for (const Case& c : cases) {
    g_nCardCount = c.cards;
    g_nAxisCount = c.axes;
    EXPECT_EQ(AboutText(0).rfind(c.first, 0), 0u) << c.cards << " " << c.axes;
  }
  g_nCtrler = 2;
  EXPECT_NE(AboutText(0).find("Card Version\t   ：ZRV4410\n"), std::string::npos);
  EXPECT_EQ(AboutText(1).rfind("计算机内共有 0 张卡, 0 根轴\n", 0), 0u);
  g_nCardCount = 0;
  g_nAxisCount = 0;
  g_nCtrler = 1;
}

// --- Closing ---

TEST_F(MainFrameTest, CloseAsksAndNoKeepsTheProgramRunning) {
  struct Case {
    int lang;
    int answer;
    size_t boxes;
    const char* text;
    const char* caption;
    bool quits;
  };
  const Case cases[] = {{0, IDNO, 1, "Are you sure to quit the program?", "Exit", false},
                        {1, IDNO, 1, "您确定退出该程序?", "退出", false},
                        {0, IDYES, 1, "Are you sure to quit the program?", "Exit", true},
                        {2, IDNO, 0, "", "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang * 10 + c.answer);
    UseLanguage(c.lang);
    CMainFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    HWND hwnd = frame->m_hWnd;
    AddSteps(1);
    m_boxes.Clear();
    m_boxes.SetAnswer(c.answer);
    frame->SendMessage(WM_CLOSE, 0, 0);
    ASSERT_EQ(m_boxes.Count(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(m_boxes.Last().text, c.text);
      EXPECT_EQ(m_boxes.Last().caption, c.caption);
      EXPECT_EQ(m_boxes.Last().type, static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION));
    }
    EXPECT_EQ(m_queue->QuitRequested(), c.quits);
    EXPECT_EQ(IsWindow(hwnd) != FALSE, !c.quits);
    EXPECT_EQ(g_ProgramList.GetSize(), c.quits ? 0 : 1);
    if (c.quits) {
      EXPECT_EQ(TickBoxWindow(), nullptr);
    }
    m_boxes.SetAnswer(IDOK);
    DropFrame();
    g_ProgramList.RemoveAll();
    g_ProgramLines.ResetContent();
  }
}

TEST_F(MainFrameTest, ApplicationInitialisationMakesAndShowsTheFrame) {
  ASSERT_TRUE(theApp.InitInstance());
  auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_NE(dynamic_cast<CPalometDoc*>(frame->GetActiveDocument()), nullptr);
  m_boxes.SetAnswer(IDYES);
  frame->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_TRUE(m_queue->QuitRequested());
  classlib::RunDeferredDeletes();
}

}  // namespace

// --- The frame as the operator arranges it ---

namespace {

CRect ScreenRectOf(const CWnd& w) {
  CRect r;
  w.GetWindowRect(&r);
  return r;
}

CRect InClient(const CWnd& parent, const CWnd& w) {
  CRect r = ScreenRectOf(w);
  parent.ScreenToClient(&r);
  return r;
}

// Presses the left button on the docking bar's gripper and drags it through a point in the middle
// of the frame to the screen point, where it lets go.
void DragGripper(CMainFrame* frame, CPoint to) {
  CCoolBar& bar = frame->m_wndMyBar1;
  const CRect client = bar.GetClientArea();
  // The gripper lies above the client area (docked left or right, floating) or left of it.
  const QPoint grip = bar.IsHorzDocked() ? QPoint(client.left - 6, client.top + 40)
                                         : QPoint(client.left + 40, client.top - 6);
  QWidget* w = bar.m_hWnd->widget;
  CRect area = frame->GetDockingArea();
  frame->ClientToScreen(&area);
  const QPoint middle = w->mapFromGlobal(QPoint(area.CenterPoint().x, area.CenterPoint().y));
  const QPoint end = w->mapFromGlobal(QPoint(to.x, to.y));
  QTest::mousePress(w, Qt::LeftButton, {}, grip);
  QTest::mouseMove(w, grip + QPoint(10, 10));
  QTest::mouseMove(w, middle);
  QTest::mouseMove(w, end);
  QTest::mouseRelease(w, Qt::LeftButton, {}, end);
  classlib::ProcessEventsForTesting();
}

// Clicks a scroll bar's arrow, the end of the bar the page moves towards.
void ClickArrow(QScrollBar* bar, bool forward) {
  const int along = bar->orientation() == Qt::Horizontal ? bar->width() : bar->height();
  const int at = forward ? along - 4 : 4;
  QTest::mouseClick(bar, Qt::LeftButton, {},
                    bar->orientation() == Qt::Horizontal ? QPoint(at, bar->height() / 2) : QPoint(bar->width() / 2, at));
}

QScrollBar* ShownBar(CScrollView* view, Qt::Orientation o) {
  for (QScrollBar* b : view->m_hWnd->widget->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
    if (b->orientation() == o && b->isVisible()) return b;
  return nullptr;
}

// Clicks the form's scroll bars until the part of the control (in the control's coordinates)
// lies wholly in what the form shows; false when the bars give out first.
bool ScrollIntoView(CScrollView* form, const CWnd& control, CRect part) {
  for (int clicks = 0; clicks < 300; ++clicks) {
    CRect r = InClient(*form, control);
    r = CRect(r.left + part.left, r.top + part.top, r.left + part.right, r.top + part.bottom);
    const CRect view = form->GetViewArea();
    if (r.left >= view.left && r.right <= view.right && r.top >= view.top && r.bottom <= view.bottom) return true;
    QScrollBar* horz = ShownBar(form, Qt::Horizontal);
    QScrollBar* vert = ShownBar(form, Qt::Vertical);
    if (r.right > view.right && horz) ClickArrow(horz, true);
    else if (r.left < view.left && horz) ClickArrow(horz, false);
    else if (r.bottom > view.bottom && vert) ClickArrow(vert, true);
    else if (r.top < view.top && vert) ClickArrow(vert, false);
    else {
      ADD_FAILURE() << "part " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " view " << view.right
                    << "," << view.bottom << " at " << form->GetScrollPosition().x << "," << form->GetScrollPosition().y;
      return false;
    }
  }
  return false;
}

bool ScrollIntoView(CScrollView* form, const CWnd& control) {
  CRect whole;
  control.GetClientRect(&whole);
  return ScrollIntoView(form, control, whole);
}

// The parts of a control that the form can show at once and the arrows can bring into view (they
// move the page by a tenth of what it shows): the whole control when it fits with a step to
// spare, else its top-left and its bottom-right corner, each half as large as the form shows.
std::vector<CRect> PartsToReach(CScrollView* form, const CWnd& control) {
  CRect whole;
  control.GetClientRect(&whole);
  const CRect view = form->GetViewArea();
  const int w = whole.Width() <= view.Width() * 9 / 10 ? whole.Width() : view.Width() / 2;
  const int h = whole.Height() <= view.Height() * 9 / 10 ? whole.Height() : view.Height() / 2;
  if (w == whole.Width() && h == whole.Height()) return {whole};
  return {CRect(0, 0, w, h), CRect(whole.right - w, whole.bottom - h, whole.right, whole.bottom)};
}

}  // namespace

TEST_F(MainFrameTest, TheGripperDocksTheBarOnEverySideFloatsItAndTheMenuShowsItAgain) {
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CCoolBar& bar = frame->m_wndMyBar1;
  CWnd* form = frame->GetActiveView();
  ASSERT_NE(form, nullptr);
  CRect area = frame->GetDockingArea();
  frame->ClientToScreen(&area);
  const CPoint c = area.CenterPoint();
  struct Case {
    UINT side;
    CPoint to;  // near the side's edge
  } cases[] = {{AFX_IDW_DOCKBAR_RIGHT, CPoint(area.right - 4, c.y)},
               {AFX_IDW_DOCKBAR_TOP, CPoint(c.x, area.top + 4)},
               {AFX_IDW_DOCKBAR_BOTTOM, CPoint(c.x, area.bottom - 4)},
               {AFX_IDW_DOCKBAR_LEFT, CPoint(area.left + 4, c.y)}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.side);
    DragGripper(frame, k.to);
    ASSERT_EQ(bar.GetDockBarID(), k.side);
    EXPECT_EQ(bar.GetParent(), frame);
    EXPECT_TRUE(bar.m_hWnd->widget->isVisible());
    // The bar lies along its side; the form has the rest, beside it, and is not covered.
    const CRect b = InClient(*frame, bar), f = InClient(*frame, *form);
    switch (k.side) {
      case AFX_IDW_DOCKBAR_RIGHT: EXPECT_EQ(b.right, frame->GetDockingArea().right); EXPECT_EQ(f.right, b.left); break;
      case AFX_IDW_DOCKBAR_TOP: EXPECT_EQ(b.Width(), frame->GetDockingArea().Width()); EXPECT_EQ(f.top, b.bottom); break;
      case AFX_IDW_DOCKBAR_BOTTOM: EXPECT_EQ(b.Width(), frame->GetDockingArea().Width()); EXPECT_EQ(f.bottom, b.top); break;
      default: EXPECT_EQ(b.left, 0); EXPECT_EQ(f.left, b.right); break;
    }
    // The gripper and the close button follow the side: on the left docked top or bottom, on
    // top otherwise.
    const CRect client = bar.GetClientArea();
    const bool horz = k.side == AFX_IDW_DOCKBAR_TOP || k.side == AFX_IDW_DOCKBAR_BOTTOM;
    EXPECT_EQ(horz ? client.left - bar.GetCloseOrigin().x : client.top - bar.GetCloseOrigin().y, 14);
    CRect tabs = InClient(bar, frame->m_TabCtrl);
    EXPECT_EQ(tabs, client);
  }
  const CSize docked = ScreenRectOf(bar).Size();

  // Dropped over the form, away from every edge: the bar floats in its own small frame, at the
  // size it had, and the form takes the whole frame.
  DragGripper(frame, CPoint(area.right - 120, c.y));
  ASSERT_TRUE(bar.IsFloating());
  CWnd* holder = bar.GetParent();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->GetRuntimeClass()->IsDerivedFrom(RUNTIME_CLASS(CSCBMiniDockFrameWnd)));
  QWidget* top = holder->m_hWnd->widget;
  EXPECT_TRUE(top->isWindow() && top->isVisible());
  EXPECT_TRUE(top->windowFlags() & Qt::Tool);
  EXPECT_EQ(top->windowTitle().toStdString(), "MY Contrl Bar");
  EXPECT_EQ(ScreenRectOf(bar).Size(), docked);
  EXPECT_EQ(InClient(*frame, *form), frame->GetPaneRect());
  EXPECT_EQ(frame->GetPaneRect().Width(), frame->GetDockingArea().Width());
  // Floating, the gripper and the close button lie along the top.
  EXPECT_EQ(bar.GetClientArea().top - bar.GetCloseOrigin().y, 14);

  // Its close button hides it with its frame; the View menu's item shows both again, where they were.
  const CRect floatPlace = ScreenRectOf(*holder);
  const QPoint close(bar.GetCloseOrigin().x + 6, bar.GetCloseOrigin().y + 6);
  QTest::mouseClick(bar.m_hWnd->widget, Qt::LeftButton, {}, close);
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_FALSE(top->isVisible());
  EXPECT_EQ(FindItemText(frame->GetMenu()->m_hMenu, ID_VIEW_CONTROL_BAR), "Control Bar(&C)");
  EXPECT_TRUE(ChooseMenuCommandForTesting(frame, ID_VIEW_CONTROL_BAR));
  EXPECT_TRUE(bar.IsVisible());
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(ScreenRectOf(*holder), floatPlace);
  // The floating frame's own close button does the same; the tool bar's " Control " shows it.
  top->close();
  classlib::ProcessEventsForTesting();
  EXPECT_FALSE(top->isVisible());
  frame->SendMessage(WM_COMMAND, ID_VIEW_CONTROL_BAR, 0);
  EXPECT_TRUE(top->isVisible() && bar.IsVisible());

  // Dragged from its floating frame to the left edge, it docks there again and its frame goes.
  DragGripper(frame, CPoint(area.left + 4, c.y));
  EXPECT_EQ(bar.GetDockBarID(), AFX_IDW_DOCKBAR_LEFT);
  EXPECT_EQ(bar.GetParent(), frame);
  EXPECT_EQ(InClient(*frame, bar).Size(), docked);
  EXPECT_EQ(InClient(*frame, *form).left, docked.cx);
}

TEST_F(MainFrameTest, AGripperPressOrAnEscapedDragLeavesTheBarAndADoubleClickFloatsIt) {
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  CCoolBar& bar = frame->m_wndMyBar1;
  QWidget* w = bar.m_hWnd->widget;
  const QPoint grip(bar.GetClientArea().left + 40, bar.GetClientArea().top - 6);
  const CRect before = ScreenRectOf(bar);
  // A press that moves less than the drag threshold is no drag.
  QTest::mousePress(w, Qt::LeftButton, {}, grip);
  QTest::mouseMove(w, grip + QPoint(2, 2));
  QTest::mouseRelease(w, Qt::LeftButton, {}, grip + QPoint(2, 2));
  EXPECT_EQ(bar.GetDockBarID(), AFX_IDW_DOCKBAR_LEFT);
  EXPECT_EQ(ScreenRectOf(bar), before);
  // During a drag the outline shows where the bar would go; Escape ends the drag, the bar stays.
  QTest::mousePress(w, Qt::LeftButton, {}, grip);
  QTest::mouseMove(w, QPoint(600, 400));
  ASSERT_NE(bar.GetDockContext(), nullptr);
  EXPECT_TRUE(bar.GetDockContext()->IsDragging());
  EXPECT_FALSE(bar.GetDockContext()->GetOutline().IsRectEmpty());
  bar.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(bar.GetDockContext()->GetOutline().IsRectEmpty());
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(950, 400));
  EXPECT_EQ(bar.GetDockBarID(), AFX_IDW_DOCKBAR_LEFT);
  EXPECT_EQ(ScreenRectOf(bar), before);
  // Docked on top the gripper lies at the frame's left edge: moving along that edge is a drag
  // over the bar, not a drop on the left side, until the cursor has left the edge once.
  frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  const QPoint leftGrip(bar.GetClientArea().left - 6, bar.GetClientArea().top + 40);
  QTest::mousePress(w, Qt::LeftButton, {}, leftGrip);
  QTest::mouseMove(w, leftGrip + QPoint(0, 12));
  EXPECT_TRUE(bar.GetDockContext()->IsDragging());
  QTest::mouseRelease(w, Qt::LeftButton, {}, leftGrip + QPoint(0, 12));
  EXPECT_EQ(bar.GetDockBarID(), AFX_IDW_DOCKBAR_TOP);
  frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
  ASSERT_EQ(ScreenRectOf(bar), before);

  // A double click on the gripper floats the bar where it stands, a second docks it back.
  QTest::mouseDClick(w, Qt::LeftButton, {}, grip);
  ASSERT_TRUE(bar.IsFloating());
  EXPECT_EQ(ScreenRectOf(bar).TopLeft(), before.TopLeft());
  QTest::mouseDClick(bar.m_hWnd->widget, Qt::LeftButton, {}, grip);
  EXPECT_EQ(bar.GetDockBarID(), AFX_IDW_DOCKBAR_LEFT);
  EXPECT_EQ(ScreenRectOf(bar), before);
}

TEST_F(MainFrameTest, TheControlFormScrollsWhenTheBarLeavesItTooLittleRoom) {
  CMainFrame* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  auto* form = dynamic_cast<CCtrlDlg*>(frame->GetActiveView());
  ASSERT_NE(form, nullptr);
  CCoolBar& bar = frame->m_wndMyBar1;
  const CSize page = form->GetTotalSize();
  ASSERT_GT(page.cx, 0);
  EXPECT_FALSE(form->HasScrollBar(SB_HORZ)) << "the form fits beside the bar as the frame opens";
  std::vector<CWnd*> controls;
  for (HWND h = ::GetWindow(form->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (h->widget->isVisible()) controls.push_back(CWnd::FromHandle(h));
  ASSERT_GE(controls.size(), 20u);

  // The operator widens the bar by its sizing edge until the form is narrower than its page.
  QWidget* w = bar.m_hWnd->widget;
  const int edge = w->width() - 2;
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(edge, 300));
  QTest::mouseMove(w, QPoint(edge + 150, 300));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(edge + 150, 300));
  classlib::ProcessEventsForTesting();
  ASSERT_LT(form->GetViewArea().Width(), page.cx);
  ASSERT_TRUE(form->HasScrollBar(SB_HORZ));
  EXPECT_EQ(InClient(*frame, *form).left, InClient(*frame, bar).right) << "the form stays inside the frame";

  // Every control of the form can be brought wholly into view with the scroll bars, and is then
  // what the mouse meets there.
  // A control wider than what the form shows is reached at both its ends. A group box frames
  // other controls, which the mouse meets inside it.
  for (CWnd* control : controls) {
    SCOPED_TRACE(control->GetDlgCtrlID());
    const bool frameOnly = (control->GetStyle() & 0xF) == BS_GROUPBOX && control->m_hWnd->cls->name == "Button";
    for (const CRect& part : PartsToReach(form, *control)) {
      ASSERT_TRUE(ScrollIntoView(form, *control, part));
      if (frameOnly) continue;
      CPoint centre = part.CenterPoint();
      control->ClientToScreen(&centre);
      CWnd* hit = CWnd::WindowFromPoint(centre);
      ASSERT_NE(hit, nullptr);
      EXPECT_TRUE(hit->m_hWnd == control->m_hWnd || IsChild(control->m_hWnd, hit->m_hWnd));
    }
  }
  // D Stop, reached so, works.
  CWnd* dstop = form->GetDlgItem(IDC_D_STOP);
  ASSERT_TRUE(ScrollIntoView(form, *dstop));
  g_nMotionKind = 0;
  QTest::mouseClick(dstop->m_hWnd->widget, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(g_nMotionKind, 6);

  // Narrowed again, the bar gives the form its room back: no bar, the page at its origin.
  QTest::mousePress(w, Qt::LeftButton, {}, QPoint(w->width() - 2, 300));
  QTest::mouseMove(w, QPoint(w->width() - 152, 300));
  QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() - 152, 300));
  EXPECT_FALSE(form->HasScrollBar(SB_HORZ));
  EXPECT_EQ(form->GetScrollPosition(), CPoint(0, 0));
  EXPECT_EQ(InClient(*form, *form->GetDlgItem(IDC_START)).TopLeft(), CPoint(15, 20));

  // Docked on top the bar leaves the form too little height: it scrolls down, also by the wheel
  // over one of its buttons, and Clear at the page's bottom is reached.
  frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  classlib::ProcessEventsForTesting();
  ASSERT_LT(form->GetViewArea().Height(), page.cy);
  ASSERT_TRUE(form->HasScrollBar(SB_VERT));
  CWnd* start = form->GetDlgItem(IDC_START);
  QWheelEvent wheel(QPointF(10, 10), QPointF(start->m_hWnd->widget->mapToGlobal(QPoint(10, 10))), QPoint(),
                    QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(start->m_hWnd->widget, &wheel);
  EXPECT_GT(form->GetScrollPosition().y, 0);
  EXPECT_TRUE(ScrollIntoView(form, *form->GetDlgItem(IDC_CLEAR)));
}
