// The status page's program list driven with the mouse and the keys, as the operator drives it:
// the right-click menu in each language and where it stands, its choice reaching the main
// window as a command, the double-click that modifies the selected step, the Delete key, the
// keys the list takes no notice of, and the refusals while a program runs or nothing is
// selected.
#include "ui/ProgramListBox.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/classlib/TestSupport.h"
#include "platform/classlib/WinApp.h"
#include "platform/win32/MessageBoxRecorder.h"
#include "resources/Resources.h"
#include "ui/DlgBar1.h"
#include "ui/MainFrame.h"
#include "ui/PalometApp.h"
#include "ui/ProgInputDlg.h"
#include "ui/ProgPage.h"
#include "ui/ProgPtoPDlg.h"
#include "ui/ProgramLineText.h"

namespace {

using classlib::ProcessEventsForTesting;
using classlib::RecordingWindow;

// Only the first distance varies, so it serves as the step's identity in the checks: 10, 20 and 30
// name the three steps that SetUp makes.
ProgramStep PtoPStep(double distance) {
  ProgramStep s{};
  s.iCodeType = CODE_CON_PMOVE1;
  for (int k = 0; k < 4; ++k) {
    s.iAxes[k] = k + 1;
    s.dbLowSpd[k] = 20;
    s.dbHighSpd[k] = 50;
    s.dbAccSpd[k] = 20;
  }
  s.dbDis[0] = distance;
  return s;
}

// The rows the list shows: it has one line per row and draws each from g_ProgramLines.
std::vector<std::string> ListRows(CListBox& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.GetCount(); ++i) rows.push_back(g_ProgramLines.GetText(i));
  // EXPECT is used because ASSERT returns without a value and does not compile in a function that
  // returns one.
  EXPECT_EQ(list.GetCount(), g_ProgramLines.GetCount());
  return rows;
}

std::vector<double> Distances() {
  std::vector<double> d;
  for (int i = 0; i < g_ProgramList.GetSize(); ++i) d.push_back(g_ProgramList[i].dbDis[0]);
  return d;
}

// The members are public because the refusal cases reach them through a ProgramListBoxTest
// reference. From inside a test, which is a derived class, protected members could not be used
// that way.
class ProgramListBoxTest : public ::testing::Test {
 public:
  void SetUp() override {
    classlib::EnsureApplicationForTesting();
    resources::InstallResources();
    g_nLangVer = 0;
    g_nCtrler = 1;
    g_nCardCount = 2;
    g_bProgramRun = false;
    for (int a = 1; a <= 8; ++a) {
      g_nUnit[a - 1] = 0;
      g_PulseEquiv[a] = 1.0;
    }
    g_ProgramList.RemoveAll();
    g_ProgramLines.ResetContent();
    // Menu choices are sent to the application's main window. A recording window takes its place
    // so the commands can be read, and the old pointer is kept for TearDown.
    m_previousMain = theApp.m_pMainWnd;
    theApp.m_pMainWnd = &m_main;
    // Made here and not as a plain member, so that it comes after the application has been set up.
    m_parent = std::make_unique<RecordingWindow>(1100, 700);
    ASSERT_TRUE(m_page.Create(IDD_STATUS_PAGE, m_parent.get()));
    m_page.ShowWindow(SW_SHOW);
    for (double d : {10.0, 20.0, 30.0}) {
      g_EditStep = PtoPStep(d);
      g_ProgramList.Add(g_EditStep);
      AddProgramLineText(g_EditStep.iCodeType);
    }
    ProgramListShowRows();
    ProcessEventsForTesting();
    // The texts taken here are the reference for the later checks that nothing changed, so the
    // list must be complete and its events handled by now.
    m_rows = ListRows(List());
    ASSERT_EQ(m_rows.size(), 3u);
    m_boxes.Clear();
  }
  void TearDown() override {
    g_bProgramRun = false;
    // Put back before the members are destroyed, since the pointer refers to m_main.
    theApp.m_pMainWnd = m_previousMain;
    g_ProgramList.RemoveAll();
    g_ProgramLines.ResetContent();
  }

  CProgramListBox& List() { return m_page.m_ProgramList; }
  QWidget* ListWidget() { return List().m_hWnd->widget; }
  // The middle of the row in the list's own coordinates, which is what QTest expects for a click
  // on that widget.
  QPoint RowPoint(int row) {
    CRect r;
    List().GetItemRect(row, &r);
    return QPoint(r.CenterPoint().x, r.CenterPoint().y);
  }

  void LeftClick(int row) { QTest::mouseClick(ListWidget(), Qt::LeftButton, {}, RowPoint(row)); }
  void Key(Qt::Key key) {
    QTest::keyClick(ListWidget(), key);
    ProcessEventsForTesting();
  }

  // Right-clicks row; drive runs on the shown menu. Records whether a menu was shown, its texts
  // and its geometry.
  void RightClick(int row, const std::function<void(QMenu*)>& drive) {
    m_menuShown = false;
    m_menuTexts.clear();
    // The callback is set before the click, because the menu opens while the click is being
    // handled. It receives null when no menu came up, which is how a refusal is seen.
    classlib::WhenPopupMenuShown([&](QMenu* menu) {
      m_menuShown = menu != nullptr;
      if (!menu) return;
      m_menuGeometry = menu->geometry();
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) m_menuTexts.push_back(a->text().toStdString());
      drive(menu);
    });
    QTest::mouseClick(ListWidget(), Qt::RightButton, {}, RowPoint(row));
    ProcessEventsForTesting();
  }

  static void Choose(QMenu* menu, const std::string& text, Qt::MouseButton button) {
    for (QAction* a : menu->actions()) {
      if (a->text().toStdString() != text) continue;
      QTest::mouseClick(menu, button, {}, menu->actionGeometry(a).center());
      return;
    }
    // Reached only when no text matched. Texts are compared whole, including the (&A) part, so a
    // changed label fails here.
    ADD_FAILURE() << "no item " << text;
  }

  // Compares the steps, the rows the list shows and the stored row texts with the start, so a
  // change to one without the others is caught too.
  void ExpectProgramUnchanged() {
    EXPECT_EQ(Distances(), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(ListRows(List()), m_rows);
    EXPECT_EQ(g_ProgramLines.Rows(), m_rows);
  }

  CWnd* m_previousMain = nullptr;
  RecordingWindow m_main;
  std::unique_ptr<RecordingWindow> m_parent;
  // Declared after m_parent and so destroyed before it: the page goes while its parent window
  // still exists.
  CDlgBar_1 m_page;
  std::vector<std::string> m_rows;
  win32::MessageBoxRecorder m_boxes{IDOK};
  bool m_menuShown = false;
  std::vector<std::string> m_menuTexts;
  QRect m_menuGeometry;
};

// The list draws its rows itself; on screen it looks as a list box holding the same texts does.
TEST_F(ProgramListBoxTest, TheRowsShowAsAPlainListWouldShowThem) {
  CRect place;
  List().GetWindowRect(&place);
  m_page.ScreenToClient(&place);
  CListBox plain;
  // The plain list has the same parent, place and remaining styles. The two styles removed are
  // those of a list that holds no texts and leaves the drawing to its owner; with them AddString
  // would have nothing to fill.
  ASSERT_TRUE(plain.SubclassWindow(CreateWindowEx(0, "ListBox", "", List().GetStyle() & ~(LBS_NODATA | LBS_OWNERDRAWFIXED),
                                                  place.left, place.top, place.Width(), place.Height(), m_page, 4711)));
  ::SendMessage(plain, WM_SETFONT, reinterpret_cast<WPARAM>(List().GetFontHandle()), 0);
  for (const std::string& row : m_rows) plain.AddString(row.c_str());
  // Both lists select the same row, so the highlighted row is part of the comparison as well as
  // the plain ones.
  List().SetCurSel(1);
  plain.SetCurSel(1);
  auto image = [](CListBox& list) {
    // Forces a repaint so the picture shows the current rows. The grab renders the widget itself,
    // so the two lists lying over each other does not matter.
    list.Invalidate();
    list.UpdateWindow();
    return list.m_hWnd->widget->grab().toImage();
  };
  const QImage drawn = image(List());
  const QImage expected = image(plain);
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn, expected);
  // Not an empty list either: the rows have ink.
  List().SetCount(0);
  EXPECT_NE(image(List()), drawn);
}

TEST_F(ProgramListBoxTest, RightClickShowsTheMenuOfTheLanguageCentredAtTheClickAndNoneForAnother) {
  struct Case {
    int lang;
    std::vector<std::string> texts;  // empty: no menu
  };
  const Case cases[] = {{0, {"Add(&A)", "Insert(&I)", "Modify(&M)", "Delet(&D)"}},
                        {1, {"添加(&A)", "插入(&I)", "修改(&M)", "删除(&D)"}},
                        {2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    g_nLangVer = c.lang;
    // The drive does nothing, so the menu is seen but no item is chosen, and no command may reach
    // the main window.
    RightClick(1, [](QMenu*) {});
    EXPECT_EQ(m_menuShown, !c.texts.empty());
    EXPECT_EQ(m_menuTexts, c.texts);
    if (m_menuShown) {
      const QPoint click = ListWidget()->mapToGlobal(RowPoint(1));
      EXPECT_EQ(m_menuGeometry.top(), click.y());
      // The menu is centred across the click and hangs down from it. The halving is in whole
      // pixels: a menu 101 wide starts 50 to the left.
      EXPECT_EQ(m_menuGeometry.left(), click.x() - m_menuGeometry.width() / 2);
    }
    EXPECT_TRUE(m_main.commands.empty());
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_EQ(List().GetCurSel(), -1);  // the right button selects nothing
    ExpectProgramUnchanged();
  }
}

TEST_F(ProgramListBoxTest, TheChosenItemReachesTheMainWindowAsItsProgramCommand) {
  struct Case {
    int lang;
    std::string item;
    Qt::MouseButton button;
    UINT command;
  };
  // Items are chosen with the left and the right button, because a menu opened by a right-click
  // must accept either.
  const Case cases[] = {
      {0, "Add(&A)", Qt::LeftButton, ID_PROGRAM_ADD},       {0, "Insert(&I)", Qt::LeftButton, ID_PROGRAM_INSERT},
      {0, "Modify(&M)", Qt::RightButton, ID_PROGRAM_MODIFY}, {0, "Delet(&D)", Qt::RightButton, ID_PROGRAM_DELETE},
      {1, "添加(&A)", Qt::RightButton, ID_PROGRAM_ADD},      {1, "插入(&I)", Qt::LeftButton, ID_PROGRAM_INSERT},
      {1, "修改(&M)", Qt::LeftButton, ID_PROGRAM_MODIFY},    {1, "删除(&D)", Qt::RightButton, ID_PROGRAM_DELETE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    g_nLangVer = c.lang;
    // Emptied for each case, so the size of 1 below means that this choice sent exactly one
    // command.
    m_main.commands.clear();
    RightClick(2, [&](QMenu* menu) { Choose(menu, c.item, c.button); });
    ASSERT_TRUE(m_menuShown);
    ASSERT_EQ(m_main.commands.size(), 1u);
    EXPECT_EQ(m_main.commands[0].id, c.command);
    EXPECT_FALSE(QApplication::activePopupWidget());
  }
  // The loop compares ids by name only, so it would still pass if they were renumbered. These
  // lines fix the numbers.
  EXPECT_EQ(ID_PROGRAM_ADD, 32777u);
  EXPECT_EQ(ID_PROGRAM_INSERT, 32778u);
  EXPECT_EQ(ID_PROGRAM_MODIFY, 32775u);
  EXPECT_EQ(ID_PROGRAM_DELETE, 32776u);
  // The recording window only notes the commands, so the choice by itself must leave the program
  // as it was.
  ExpectProgramUnchanged();
}

TEST_F(ProgramListBoxTest, DoubleClickModifiesTheSelectedStepInAFreshDialog) {
  bool opened = false;
  // Queued before the double-click, because the click opens a modal dialog and does not return
  // until it is closed. The lambda stores a new distance and then presses Exit.
  QTimer::singleShot(0, [&] {
    CProgInputDlg* dialog = g_pProgInputDlg;
    // ASSERT leaves only this lambda and not the test. The opened flag carries the result out, and
    // it also catches a timer that never found a dialog.
    ASSERT_NE(dialog, nullptr);
    opened = true;
    EXPECT_EQ(g_nProgInputMode, kProgInputModify);
    CString shown;
    dialog->m_ProgPtoPDlg.GetDlgItemText(kPtoPDistance[0], shown);
    EXPECT_EQ(std::string(shown), "20");  // the selected step is loaded
    dialog->m_ProgPtoPDlg.SetDlgItemText(kPtoPDistance[0], "77");
    ::SendMessage(dialog->m_ProgPtoPDlg.GetDlgItemHandle(IDC_PROG_STORE), BM_CLICK, 0, 0);
    ::SendMessage(dialog->m_ProgPtoPDlg.GetDlgItemHandle(IDC_PROG_EXIT), BM_CLICK, 0, 0);
  });
  QTest::mouseDClick(ListWidget(), Qt::LeftButton, {}, RowPoint(1));
  ProcessEventsForTesting();
  ASSERT_TRUE(opened);
  EXPECT_EQ(g_pProgInputDlg, nullptr);
  EXPECT_EQ(m_boxes.Count(), 0u);
  EXPECT_EQ(Distances(), (std::vector<double>{10, 77, 30}));
  const std::vector<std::string> rows = ListRows(List());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], m_rows[0]);
  EXPECT_EQ(rows[1], "G00 X77.00 FX20.00 M0.00");
  EXPECT_EQ(rows[2], m_rows[2]);
  EXPECT_EQ(g_ProgramLines.Rows(), rows);
  EXPECT_EQ(List().GetCurSel(), 1);
}

TEST_F(ProgramListBoxTest, KeysOtherThanDeleteAreTakenFromTheList) {
  // The middle row of three is selected, so a key that moved the selection up, down or to either
  // end would show.
  LeftClick(1);
  ASSERT_EQ(List().GetCurSel(), 1);
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_Right, Qt::Key_A,
                      Qt::Key_Space, Qt::Key_Return, Qt::Key_Backspace}) {
    Key(key);
    EXPECT_EQ(List().GetCurSel(), 1) << key;
  }
  EXPECT_EQ(m_boxes.Count(), 0u);
  EXPECT_TRUE(m_main.commands.empty());
  ExpectProgramUnchanged();
}

TEST_F(ProgramListBoxTest, DeleteRemovesTheSelectedStepAndItsRowAndLeavesNoSelection) {
  LeftClick(1);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Distances(), (std::vector<double>{10, 30}));
  EXPECT_EQ(ListRows(List()), (std::vector<std::string>{m_rows[0], m_rows[2]}));
  EXPECT_EQ(g_ProgramLines.Rows(), ListRows(List()));
  // The selection is dropped and not passed to the next row, so pressing Delete again cannot
  // remove a second step. The test has to click before its next delete.
  EXPECT_EQ(List().GetCurSel(), -1);
  // The last step, then the program is one shorter again.
  LeftClick(1);
  Key(Qt::Key_Delete);
  EXPECT_EQ(Distances(), (std::vector<double>{10}));
  EXPECT_EQ(ListRows(List()), (std::vector<std::string>{m_rows[0]}));
  EXPECT_EQ(List().GetCurSel(), -1);
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ProgramListBoxTest, EditingIsRefusedWhileAProgramRunsAndDeleteWithoutASelection) {
  struct Case {
    const char* name;
    bool running;
    std::function<void(ProgramListBoxTest&)> act;
    int error;
  };
  const Case cases[] = {
      {"right-click while running", true, [](ProgramListBoxTest& t) { t.RightClick(1, [](QMenu*) {}); },
       kErrDataInUse},
      {"double-click while running", true,
       [](ProgramListBoxTest& t) {
         QTest::mouseDClick(t.ListWidget(), Qt::LeftButton, {}, t.RowPoint(1));
         ProcessEventsForTesting();
       },
       kErrDataInUse},
      {"Delete while running", true, [](ProgramListBoxTest& t) { t.Key(Qt::Key_Delete); }, kErrDataInUse},
      {"Delete without a selection", false, [](ProgramListBoxTest& t) { t.Key(Qt::Key_Delete); },
       kErrNothingToDelete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.Clear();
    m_menuShown = false;
    // The running cases have a row selected, so the refusal can only come from the running
    // program. Delete without a selection is tried with nothing running, for the same reason.
    List().SetCurSel(c.running ? 1 : -1);
    g_bProgramRun = c.running;
    c.act(*this);
    // Cleared straight after the action, so the flag does not stay set if one of the checks below
    // ends the test.
    g_bProgramRun = false;
    EXPECT_FALSE(m_menuShown);
    EXPECT_EQ(g_pProgInputDlg, nullptr);
    // ASSERT stops here when no box was raised, before the first text is read from an empty list.
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Texts()[0], ErrorMsgText(c.error, 0));
    EXPECT_TRUE(m_main.commands.empty());
    ExpectProgramUnchanged();
  }
}

}  // namespace
