// The program editor driven as an operator drives it: choose a command type, type into the
// page, press the store button, and check what reaches g_ProgramList, the list rows, the list
// selection and the message boxes.
#include "ui/ProgInputDlg.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/classlib/ListBox.h"
#include "platform/classlib/TestSupport.h"
#include "platform/win32/MessageBoxRecorder.h"
#include "ui/ProgramFile.h"
#include "ui/ProgramLineText.h"

namespace {

using classlib::EnsureApplicationForTesting;

// Runs body once the modal loop of the dialog is running.
void WhenRunning(std::function<void()> body) { QTimer::singleShot(0, std::move(body)); }

// SendMessage returns only after the press has been handled, so the next line already sees its
// effect. The button is looked up by id inside the page passed in, which lets one id such as
// IDC_PROG_STORE serve several pages.
void Click(CWnd& page, UINT id) { ::SendMessage(page.GetDlgItemHandle(static_cast<int>(id)), BM_CLICK, 0, 0); }
void Type(CWnd& page, UINT id, const char* text) { page.SetDlgItemText(static_cast<int>(id), text); }
// CB_SETCURSEL moves the selection without sending CBN_SELCHANGE, so this suits combos that are
// read when the step is stored. A combo whose change must be acted on at once needs the
// notification too, as ChooseCommand sends it.
void Pick(CWnd& page, UINT id, int item) {
  ::SendMessage(page.GetDlgItemHandle(static_cast<int>(id)), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}
bool Enabled(CWnd& page, UINT id) { return page.GetDlgItem(static_cast<int>(id))->IsWindowEnabled(); }

// Chooses a command type as the operator does: the combo's selection and its notification.
void ChooseCommand(CProgInputDlg& dialog, int item) {
  // Setting the selection notifies nobody, so the WM_COMMAND below has to follow it. Without that
  // message the combo would show the new item while the page and g_nCmdCode stayed on the old one.
  dialog.m_CmdSelect.SetCurSel(item);
  ::SendMessage(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(1044, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(dialog.m_CmdSelect.m_hWnd));
}

std::string ItemText(CComboBox& combo, int index) {
  CString text;
  combo.GetLBText(index, text);
  return text.GetString();
}

// Builds a step without the dialog. Columns not named in axes keep axis numbers 1 to 4, and
// distances not given stay 0. Neither vector may hold more than four entries, the number of
// columns filled here. The speeds 5, 15 and 7 differ from the page's own 20, so a row reading
// FX5.00 came from here and one reading FX20.00 from the page.
ProgramStep Step(std::int32_t code, std::vector<int> axes, std::vector<double> dis, double delay = 0) {
  ProgramStep s{};
  s.iCodeType = code;
  for (int k = 0; k < 4; ++k) s.iAxes[k] = k + 1;
  for (size_t k = 0; k < axes.size(); ++k) s.iAxes[k] = axes[k];
  for (size_t k = 0; k < dis.size(); ++k) s.dbDis[k] = dis[k];
  for (int k = 0; k < 4; ++k) {
    s.dbLowSpd[k] = 5;
    s.dbHighSpd[k] = 15;
    s.dbAccSpd[k] = 7;
  }
  s.dbDelayTime = delay;
  return s;
}

class ProgramEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplicationForTesting();
    g_ProgramList.RemoveAll();
    g_ProgramLines.ResetContent();
    // The selection is kept outside the list of steps, so emptying the program does not stand in
    // for clearing it. Tests that depend on having no selection rely on this -1.
    ProgramListSetCurSel(-1);
    g_EditStep = ProgramStep{};
    g_nCtrler = 1;
    g_nCardCount = 2;
    g_nLangVer = 0;
    g_bProgramRun = false;
    // The two tables are indexed differently: g_nUnit by axis - 1 and g_PulseEquiv by the axis
    // number itself. With an equivalent of 1.0 a typed distance equals its pulse count, so the
    // limits in the tests can be written as plain numbers.
    for (int a = 1; a <= 8; ++a) {
      g_nUnit[a - 1] = 0;  // pulses: the speed is its pulse rate
      g_PulseEquiv[a] = 1.0;
    }
  }
  void TearDown() override {
    g_ProgramList.RemoveAll();
    g_ProgramLines.ResetContent();
    ProgramListSetCurSel(-1);
  }

  // Adds a program step and its row, as a program file read does.
  static void Have(const ProgramStep& s) {
    // AddProgramLineText is given only the code type, so g_EditStep is set to the same step before
    // the call. List and rows must grow together, because a row index is also used as a step
    // index.
    g_ProgramList.Add(s);
    g_EditStep = s;
    AddProgramLineText(s.iCodeType);
  }

  // Opens a dialog in mode, runs body inside it, and closes it through the shown page's Exit.
  static int Run(CProgInputDlg& dialog, int mode, const std::function<void(CProgInputDlg&)>& body) {
    // The mode is a global and has to be set before DoModal, which opens the dialog in it.
    g_nProgInputMode = mode;
    // The lambda holds references to this frame, which is sound because DoModal keeps the frame
    // alive until the dialog closes. Run is therefore meant for dialogs that stay open: if DoModal
    // returned at once, the timer would fire later with its references gone. A case that closes at
    // once calls DoModal directly.
    WhenRunning([&] {
      body(dialog);
      // The body may have closed the dialog itself, so the window is checked first. Exit is
      // pressed on the output page whichever page is showing, since BM_CLICK does not need a
      // visible button.
      if (dialog.m_hWnd) Click(dialog.m_ProgOutDlg, IDC_PROG_EXIT);
    });
    const int result = dialog.DoModal();
    // The dialogs are locals of the tests, so the global pointer is cleared before the object it
    // refers to goes out of scope.
    g_pProgInputDlg = nullptr;
    return result;
  }

  // Lives as long as the test, so boxes raised in several dialog runs add up in it. Tests that
  // loop over cases make a second recorder per case, and that one then holds the boxes of its case
  // alone.
  win32::MessageBoxRecorder boxes{IDOK};
};

TEST_F(ProgramEditorTest, TheCommandTypesOfEachModelChooseTheirPageAndCode) {
  struct Case {
    // The order of the types follows the model. Model 0 has up to three axes: constant
    // point-to-point 0-2, fast 3-5, constant linear 6-7, fast linear 8-9, home 10, output 11.
    // Models 1 and 2 have up to four: 0-3, 4-7, 8-10, 11-13, 14 and 15. Linear types start at two
    // axes. The bare item numbers in the other tests follow the second layout.
    int ctrler;
    int items;
    int item;
    std::string text;
    std::int32_t code;
    int page;  // 0 point-to-point, 1 linear, 2 home, 3 output
  };
  const Case cases[] = {
      {0, 12, 0, "Constant Monaxial PtoP Motion", 0x2010000, 0},
      {0, 12, 5, "Fast Three-Axis PtoP Motion", 0x6034000, 0},
      {0, 12, 6, "Constant Two-Axis Linear Interpolation", 0x4022000, 1},
      {0, 12, 9, "Fast Three-Axis Linear Interpolation", 0x6036000, 1},
      {0, 12, 10, "Fast Monaxial Home Motion", 0x2014200, 2},
      {0, 12, 11, "Switch Logic Output", 0x3000105, 3},
      {1, 16, 3, "Constant Four-Axis PtoP Motion", 0x8040000, 0},
      {1, 16, 7, "Fast Four-Axis PtoP Motion", 0x8044000, 0},
      {2, 16, 13, "Fast Four-Axis Linear Interpolation", 0x8046000, 1},
      {2, 16, 14, "Fast Monaxial Home Motion", 0x2014200, 2},
      {1, 16, 15, "Switch Logic Output", 0x3000105, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Set before the dialog opens, because the number of items already depends on it when the body
    // starts.
    g_nCtrler = c.ctrler;
    CProgInputDlg dialog;
    Run(dialog, kProgInputAdd, [&](CProgInputDlg& d) {
      EXPECT_EQ(g_pProgInputDlg, &d);
      EXPECT_EQ(d.m_CmdSelect.GetCount(), c.items);
      // Add mode opens on item 0 with the point-to-point page showing. For the cases on another
      // page, the check after ChooseCommand therefore proves a real change of page.
      EXPECT_EQ(d.m_CmdSelect.GetCurSel(), 0);
      EXPECT_TRUE(d.m_ProgPtoPDlg.IsWindowVisible());
      ChooseCommand(d, c.item);
      EXPECT_EQ(ItemText(d.m_CmdSelect, c.item), c.text);
      EXPECT_EQ(g_nCmdCode, c.code);
      CWnd* pages[4] = {&d.m_ProgPtoPDlg, &d.m_ProgLineDlg, &d.m_ProgHomeDlg, &d.m_ProgOutDlg};
      // Checks the three pages that must be hidden as well as the one that must show, so two pages
      // left visible together would fail.
      for (int p = 0; p < 4; ++p) EXPECT_EQ(pages[p]->IsWindowVisible(), p == c.page) << p;
    });
  }
}

TEST_F(ProgramEditorTest, TheLanguageSetsTheTextsAndAnyOtherLeavesAnEmptyComboOnTheOutputPage) {
  g_nLangVer = 1;
  {
    CProgInputDlg dialog;
    Run(dialog, kProgInputAdd, [](CProgInputDlg& d) {
      EXPECT_EQ(std::string(d.GetWindowText().GetString()), "编程输入");
      EXPECT_EQ(ItemText(d.m_CmdSelect, 15), "输出开关量状态");
      // Axis items count from 0, so item 4 is axis 5, the axis that program rows write as A.
      EXPECT_EQ(ItemText(d.m_ProgPtoPDlg.m_cmbAxis[0], 4), "A轴");
      EXPECT_EQ(std::string(d.m_ProgPtoPDlg.GetDlgItem(IDC_PROG_STORE)->GetWindowText().GetString()), "添加(&A)");
    });
  }
  g_nLangVer = 2;
  CProgInputDlg dialog;
  Run(dialog, kProgInputAdd, [](CProgInputDlg& d) {
    // With no items there is no command to choose, and the dialog still has to settle on a page.
    // It takes the output page and its code, not the point-to-point page used when item 0 exists.
    EXPECT_EQ(d.m_CmdSelect.GetCount(), 0);
    EXPECT_TRUE(d.m_ProgOutDlg.IsWindowVisible());
    EXPECT_FALSE(d.m_ProgPtoPDlg.IsWindowVisible());
    EXPECT_EQ(g_nCmdCode, 0x3000105);
  });
}

TEST_F(ProgramEditorTest, ALoopOfFastTwoAxisStepsGoesBackAndForthAndShowsOnlyTheUsedFields) {
  CProgInputDlg dialog;
  Run(dialog, kProgInputAdd, [](CProgInputDlg& d) {
    CProgPtoPDlg& page = d.m_ProgPtoPDlg;
    ChooseCommand(d, 1);  // constant two-axis: no maximum speed or acceleration, two columns
    EXPECT_TRUE(Enabled(page, kPtoPLowSpeed[1]));
    EXPECT_FALSE(Enabled(page, kPtoPHighSpeed[0]));
    EXPECT_FALSE(Enabled(page, kPtoPAxisCombo[2]));
    // The linear page is hidden at this point, yet its third column is off too: the choice of a
    // type sets the fields of both move pages.
    EXPECT_FALSE(Enabled(d.m_ProgLineDlg, kLineDistance[2]));
    ChooseCommand(d, 5);  // fast two-axis
    EXPECT_TRUE(Enabled(page, kPtoPHighSpeed[1]));
    EXPECT_TRUE(Enabled(page, kPtoPAcc[0]));
    EXPECT_FALSE(Enabled(page, kPtoPDistance[2]));

    Type(page, kPtoPDistance[0], "10");
    Type(page, kPtoPDistance[1], "-5");
    Type(page, kPtoPHighSpeed[0], "50");
    Type(page, kPtoPHighSpeed[1], "40");
    Type(page, IDC_PROG_DELAY, "0.5");
    // A loop count of L above zero stores L passes of two steps, one out and one back, so 2 gives
    // four steps. A count of 0 stores the single step.
    Type(page, IDC_PROG_LOOP, "2");
    Click(page, IDC_PROG_STORE);
  });
  ASSERT_EQ(g_ProgramList.GetSize(), 4);
  const double signs[4] = {1, -1, 1, -1};
  for (int i = 0; i < 4; ++i) {
    const ProgramStep& s = g_ProgramList[i];
    EXPECT_EQ(s.iCodeType, 0x4024000);
    EXPECT_EQ(s.dbDis[0], 10 * signs[i]);
    // The sign applies to the typed value, so a distance of -5 gives -5, 5, -5, 5. The return step
    // negates both columns, which brings the axes back to where the pass began.
    EXPECT_EQ(s.dbDis[1], -5 * signs[i]);
    EXPECT_EQ(s.dbHighSpd[1], 40);
    // No acceleration was typed; 20 is the value the page starts with.
    EXPECT_EQ(s.dbAccSpd[0], 20);
    EXPECT_EQ(s.dbDelayTime, 0.5);
  }
  // For a fast type the F fields show the maximum speed, here 50 and 40. For a constant type they
  // show the start-up speed instead.
  EXPECT_EQ(g_ProgramLines.GetText(0), "G00 X10.00 Y-5.00 FX50.00 FY40.00 M0.50");
  EXPECT_EQ(g_ProgramLines.GetText(1), "G00 X-10.00 Y5.00 FX50.00 FY40.00 M0.50");
  EXPECT_EQ(g_ProgramLines.GetCount(), 4);
  EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(ProgramEditorTest, APointToPointStoreRefusesAFastSpeedThenARepeatedAxisAndANegativeLoop) {
  struct Case {
    const char* name;
    int command;     // combo item (model 1)
    int axis2;       // the second column's axis item
    const char* low0, *high0, *loop;
    int stored;
    std::vector<std::string> boxTexts;
  };
  // The expected texts come from the same function the program uses, so a change of wording leaves
  // this test alone. What it pins is which message appears, and that there is only one.
  const std::string speedBox = ErrorMsgText(kErrSpeedOutside, 0);
  const std::string axisBox = ErrorMsgText(kErrSameAxis, 0);
  // The order of the checks shows in the second row: speed and axes are both wrong, and only the
  // speed box appears. A typed speed of exactly 2000000 is refused, so the limit itself is already
  // outside. A negative loop count stores nothing and raises no box. In the last row both columns
  // name the same axis, but a one-axis type does not look at the second.
  const Case cases[] = {
      {"fast speed at the limit", 5, 1, "20", "2000000", "0", 0, {speedBox}},
      {"speed checked before the axes", 5, 0, "20", "2000000", "0", 0, {speedBox}},
      {"same axis", 5, 0, "20", "50", "0", 0, {axisBox}},
      {"negative loop", 5, 1, "20", "50", "-1", 0, {}},
      {"constant type ignores the maximum speed", 1, 1, "20", "9000000", "0", 1, {}},
      {"constant type checks the start-up speed", 1, 1, "2000000", "50", "0", 0, {speedBox}},
      {"columns beyond n are not checked", 0, 0, "20", "50", "0", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_ProgramList.RemoveAll();
    g_ProgramLines.ResetContent();
    CProgInputDlg dialog;
    win32::MessageBoxRecorder caseBoxes{IDOK};
    Run(dialog, kProgInputAdd, [&](CProgInputDlg& d) {
      CProgPtoPDlg& page = d.m_ProgPtoPDlg;
      ChooseCommand(d, c.command);
      // Column 1 is left on its first axis, so item 0 here makes the two columns the same axis and
      // item 1 makes them differ.
      Pick(page, kPtoPAxisCombo[1], c.axis2);
      Type(page, kPtoPLowSpeed[0], c.low0);
      // SetDlgItemText also writes to a disabled field. That is how the constant types get an
      // excessive maximum speed that they must then ignore.
      Type(page, kPtoPHighSpeed[0], c.high0);
      // Column 2's maximum speed is beyond the limit, which only a used fast column would catch.
      Type(page, kPtoPHighSpeed[1], c.command == 5 ? "50" : "9000000");
      Type(page, IDC_PROG_LOOP, c.loop);
      Click(page, IDC_PROG_STORE);
    });
    EXPECT_EQ(g_ProgramList.GetSize(), c.stored);
    EXPECT_EQ(g_ProgramLines.GetCount(), c.stored);
    EXPECT_EQ(caseBoxes.Texts(), c.boxTexts);
  }
}

// Traced by distance: the program starts as 1, 2. The first store has no selection and gives 7, 1,
// 2. Row 1 is then the step with distance 1, and the looped store after it gives 7, 1, 7, -7, 2.
TEST_F(ProgramEditorTest, InsertPutsTheStepsAfterTheSelectionOrAtTheStartWithoutOne) {
  Have(Step(CODE_CON_PMOVE1, {1}, {1}));
  Have(Step(CODE_CON_PMOVE1, {1}, {2}));
  CProgInputDlg dialog;
  Run(dialog, kProgInputInsert, [](CProgInputDlg& d) {
    CProgPtoPDlg& page = d.m_ProgPtoPDlg;
    EXPECT_EQ(std::string(page.GetDlgItem(IDC_PROG_STORE)->GetWindowText().GetString()), "Insert(&I)");
    ChooseCommand(d, 0);
    Type(page, kPtoPDistance[0], "7");
    Click(page, IDC_PROG_STORE);  // no selection: at the start
    ProgramListSetCurSel(1);
    Type(page, IDC_PROG_LOOP, "1");
    Click(page, IDC_PROG_STORE);  // after row 1: +7, -7 at 2 and 3
  });
  ASSERT_EQ(g_ProgramList.GetSize(), 5);
  const double expected[5] = {7, 1, 7, -7, 2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(g_ProgramList[i].dbDis[0], expected[i]) << i;
  EXPECT_EQ(g_ProgramLines.GetText(3), "G00 X-7.00 FX20.00 M0.00");
  // The old last step has moved from row 1 to row 4 and still reads FX5.00, so inserting shifts
  // existing rows and does not write them again from the page.
  EXPECT_EQ(g_ProgramLines.GetText(4), "G00 X2.00 FX5.00 M0.00");
}

TEST_F(ProgramEditorTest, ModifyLoadsTheSelectedStepReplacesItAndKeepsTheSelection) {
  Have(Step(CODE_CON_PMOVE1, {1}, {1}));
  Have(Step(CODE_FAST_PMOVE2, {3, 5}, {4, -6}, 1.5));
  Have(Step(CODE_CON_PMOVE1, {1}, {3}));
  ProgramListSetCurSel(1);
  CProgInputDlg dialog;
  Run(dialog, kProgInputModify, [](CProgInputDlg& d) {
    CProgPtoPDlg& page = d.m_ProgPtoPDlg;
    // The combo item is found from the code of the selected step, and the page is then filled from
    // that step. Axis numbers become items by subtracting 1, so axes 3 and 5 select items 2 and 4.
    EXPECT_EQ(d.m_CmdSelect.GetCurSel(), 5);  // fast two-axis with model 1
    EXPECT_EQ(g_nCmdCode, CODE_FAST_PMOVE2);
    EXPECT_EQ(page.m_cmbAxis[0].GetCurSel(), 2);
    EXPECT_EQ(page.m_cmbAxis[1].GetCurSel(), 4);
    EXPECT_EQ(std::string(page.GetDlgItem(kPtoPDistance[1])->GetWindowText().GetString()), "-6");
    // Modify replaces one step with one step, so a loop count has no meaning here.
    EXPECT_FALSE(Enabled(page, IDC_PROG_LOOP));
    Type(page, kPtoPDistance[0], "8");
    Click(page, IDC_PROG_STORE);
  });
  ASSERT_EQ(g_ProgramList.GetSize(), 3);
  EXPECT_EQ(g_ProgramList[1].dbDis[0], 8);
  EXPECT_EQ(g_ProgramList[1].iAxes[1], 5);
  // The delay was not typed in this run. It has to travel from the step into the page and back, as
  // do the second axis and the speeds of 15 in the row text below.
  EXPECT_EQ(g_ProgramList[1].dbDelayTime, 1.5);
  EXPECT_EQ(g_ProgramList[2].dbDis[0], 3);
  EXPECT_EQ(g_ProgramLines.GetText(1), "G00 Z8.00 A-6.00 FZ15.00 FA15.00 M1.50");
  EXPECT_EQ(ProgramListGetCurSel(), 1);
}

TEST_F(ProgramEditorTest, ModifyWithoutASelectionClosesAtOnceAndAnUnofferedCodeOpensOnItemZero) {
  Have(Step(CODE_FAST_PMOVE4, {1, 2, 3, 4}, {1, 2, 3, 4}));
  {
    CProgInputDlg dialog;
    // Run is not used because no modal loop stays open for its timer. Have adds a step without
    // selecting it, so Modify finds nothing to edit and DoModal returns by itself.
    g_nProgInputMode = kProgInputModify;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes.Last().text, ErrorMsgText(kErrNothingToModify, 0));
    EXPECT_EQ(g_pProgInputDlg, nullptr);
  }
  g_nCtrler = 0;  // no four-axis types
  ProgramListSetCurSel(0);
  CProgInputDlg dialog;
  Run(dialog, kProgInputModify, [](CProgInputDlg& d) {
    EXPECT_EQ(d.m_CmdSelect.GetCurSel(), 0);
    EXPECT_TRUE(d.m_ProgPtoPDlg.IsWindowVisible());
    // The dialog has replaced the four-axis code with that of item 0, so the code no longer
    // matches the selected step. No box announces this: the count below is still the one from the
    // first half.
    EXPECT_EQ(g_nCmdCode, CODE_CON_PMOVE1);
  });
  EXPECT_EQ(boxes.Count(), 1u);
}

TEST_F(ProgramEditorTest, TheFramesDialogKeepsTypedValuesAndAFreshOneStartsFromDefaults) {
  CProgInputDlg frameDialog;
  Run(frameDialog, kProgInputAdd, [](CProgInputDlg& d) {
    Type(d.m_ProgPtoPDlg, kPtoPDistance[0], "33");
    Click(d.m_ProgPtoPDlg, IDC_PROG_STORE);
    ChooseCommand(d, 11);
    Type(d.m_ProgLineDlg, IDC_LINE_HIGH_SPEED, "77");
    Click(d.m_ProgLineDlg, IDC_PROG_STORE);
    // The body leaves through Exit itself here, the case that the window check in Run allows for.
    Click(d.m_ProgPtoPDlg, IDC_PROG_EXIT);
  });
  // The same object is opened a second time. Typed values must therefore outlive the closed
  // window, and on both pages, including the one that is not showing.
  Run(frameDialog, kProgInputAdd, [](CProgInputDlg& d) {
    EXPECT_EQ(std::string(d.m_ProgPtoPDlg.GetDlgItem(kPtoPDistance[0])->GetWindowText().GetString()), "33");
    EXPECT_EQ(std::string(d.m_ProgLineDlg.GetDlgItem(IDC_LINE_HIGH_SPEED)->GetWindowText().GetString()), "77");
    EXPECT_EQ(d.m_ProgPtoPDlg.m_cmbAxis[3].GetCurSel(), 3);
  });
  CProgInputDlg fresh;
  Run(fresh, kProgInputAdd, [](CProgInputDlg& d) {
    EXPECT_EQ(std::string(d.m_ProgPtoPDlg.GetDlgItem(kPtoPDistance[0])->GetWindowText().GetString()), "10");
  });
  // One point-to-point and one linear step, since the loop count was 0 for both stores. Reopening
  // the dialog and closing it adds nothing.
  EXPECT_EQ(g_ProgramList.GetSize(), 2);
}

TEST_F(ProgramEditorTest, TheEntriesRefuseWhileAProgramRunsAndModifyRefusesAnEmptyProgram) {
  CProgInputDlg dialog;
  // These entries are called without a queued body, because a refusal must come before any dialog
  // opens. A dialog that did open would wait here with nobody to close it.
  RunProgramInput(dialog, kProgInputModify);
  EXPECT_EQ(boxes.Last().text, ErrorMsgText(kErrNoData, 0));
  // The program is still empty at this point. The modify entry answers with the data-in-use
  // message and not the no-data one, so the check for a running program comes first.
  g_bProgramRun = true;
  RunProgramInput(dialog, kProgInputAdd);
  RunProgramModifyFromList();
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{ErrorMsgText(kErrNoData, 0), ErrorMsgText(kErrDataInUse, 0),
                                                     ErrorMsgText(kErrDataInUse, 0)}));
  g_bProgramRun = false;
}

TEST_F(ProgramEditorTest, LinearStepsCheckThePathSpeedAndLoopWithOppositeDistances) {
  CProgInputDlg dialog;
  Run(dialog, kProgInputAdd, [](CProgInputDlg& d) {
    CProgLineDlg& page = d.m_ProgLineDlg;
    ChooseCommand(d, 11);  // fast two-axis linear
    EXPECT_TRUE(d.m_ProgLineDlg.IsWindowVisible());
    EXPECT_TRUE(Enabled(page, IDC_LINE_ACC));
    EXPECT_FALSE(Enabled(page, kLineAxisCombo[2]));
    Type(page, kLineDistance[0], "3");
    Type(page, kLineDistance[1], "-4");
    Type(page, IDC_LINE_HIGH_SPEED, "5000000");  // beyond the pulse limit: refused
    // Typed before the refused store and not touched again. A refusal leaves the page's values in
    // place, so the second store uses this count and these distances, and the three-axis store
    // further down still loops once.
    Type(page, IDC_PROG_LOOP, "1");
    Click(page, IDC_PROG_STORE);
    Type(page, IDC_LINE_HIGH_SPEED, "50000");
    Click(page, IDC_PROG_STORE);

    ChooseCommand(d, 9);  // constant three-axis linear
    EXPECT_FALSE(Enabled(page, IDC_LINE_HIGH_SPEED));
    EXPECT_TRUE(Enabled(page, IDC_LINE_LOW_SPEED));
    Type(page, IDC_LINE_LOW_SPEED, "12");
    Type(page, IDC_PROG_DELAY, "2");
    Click(page, IDC_PROG_STORE);
    Pick(page, kLineAxisCombo[2], 0);  // the same axis as column 1
    Click(page, IDC_PROG_STORE);
  });
  // Two steps from the second store and two from the three-axis store; the refused speed and the
  // repeated axis add none. Z10.00 in the third row is the page's starting distance, because
  // column 3 was not typed.
  ASSERT_EQ(g_ProgramList.GetSize(), 4);
  EXPECT_EQ(g_ProgramList[0].dbHighSpd[0], 50000);
  EXPECT_EQ(g_ProgramLines.GetText(0), "G01 X3.00 Y-4.00 F50000.00 M0.00");
  EXPECT_EQ(g_ProgramLines.GetText(1), "G01 X-3.00 Y4.00 F50000.00 M0.00");
  EXPECT_EQ(g_ProgramLines.GetText(2), "G01 X3.00 Y-4.00 Z10.00 F12.00 M2.00");
  EXPECT_EQ(g_ProgramLines.GetText(3), "G01 X-3.00 Y4.00 Z-10.00 F12.00 M2.00");
  EXPECT_EQ(g_ProgramList[2].iCodeType, CODE_CON_LINE3);
  EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{ErrorMsgText(kErrSpeedOutside, 0),
                                                     ErrorMsgText(kErrSameAxis, 0)}));
}

TEST_F(ProgramEditorTest, ALoopThatWouldOverfillTheProgramIsRefusedWithNothingStored) {
  // A program four steps short of the most a file may hold (its storage allocated whole, so
  // that the steps at the bound need no second copy of it).
  const int start = kMaxProgramSteps - 4;
  auto fill = [start] {
    g_ProgramList.SetSize(kMaxProgramSteps);
    g_ProgramList.SetSize(start);
    g_ProgramLines.ResetContent();
    // Empty rows are enough, since only their number matters. It has to match the number of steps
    // for the count checks below to hold.
    for (int i = 0; i < start; ++i) g_ProgramLines.AddString(std::string());
  };
  struct Case {
    const char* name;
    int command;  // combo item with model 1: 0 point-to-point, 8 linear
    int lang;
    const char* loop;
    int stored;
    std::string box;
  };
  const std::string english =
      "Error:The loop would give the program 1000002 steps, but a program holds at most 1000000 steps; "
      "nothing was stored!";
  const std::string chinese = "错误：循环后程序将有 1000002 步，程序最多只能有 1000000 步，未存入任何步!";
  // The start is 999996 steps. Two passes add 4 and reach the bound of 1000000, which is allowed;
  // three add 6 and would give 1000002. The largest count adds 4294967294 and gives 4295967290.
  // That is more than 32 bits hold, so the sum must be formed in a wider type to be refused with
  // the right number.
  const Case cases[] = {
      {"point-to-point at the bound", 0, 0, "2", 4, ""},
      {"point-to-point one pass past it", 0, 0, "3", 0, english},
      {"linear at the bound", 8, 0, "2", 4, ""},
      {"linear one pass past it, in Chinese", 8, 1, "3", 0, chinese},
      {"the largest loop count", 0, 0, "2147483647", 0,
       "Error:The loop would give the program 4295967290 steps, but a program holds at most 1000000 "
       "steps; nothing was stored!"},
  };
  fill();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_nLangVer = c.lang;
    win32::MessageBoxRecorder caseBoxes{IDOK};
    CProgInputDlg dialog;
    Run(dialog, kProgInputAdd, [&](CProgInputDlg& d) {
      ChooseCommand(d, c.command);
      // The two pages are different classes, so the conditional needs one side cast to their
      // common base before it has a type.
      CProgPage& page = c.command == 0 ? static_cast<CProgPage&>(d.m_ProgPtoPDlg) : d.m_ProgLineDlg;
      Type(page, IDC_PROG_LOOP, c.loop);
      Click(page, IDC_PROG_STORE);
    });
    EXPECT_EQ(g_ProgramList.GetSize(), start + c.stored);
    EXPECT_EQ(g_ProgramLines.GetCount(), start + c.stored);
    if (c.box.empty()) {
      EXPECT_TRUE(caseBoxes.Texts().empty());
    } else {
      EXPECT_EQ(caseBoxes.Texts(), std::vector<std::string>{c.box});
    }
    // Refilled only after a store that succeeded. A refused one must leave the program at its
    // starting size, and the next case depends on that.
    if (c.stored) {
      EXPECT_EQ(g_ProgramList.GetSize(), kMaxProgramSteps);
      fill();
    }
  }
  g_nLangVer = 0;
}

TEST_F(ProgramEditorTest, AHomeStepTakesTheHomingSetUpAsItStandsAndInsertNeedsASelection) {
  // The homing tables are indexed by axis - 1, so index 1 is axis 2, the one picked as item 1
  // below and written as Y in the row.
  g_nDir[1] = -1;
  g_dbLowSpd[1] = 3;
  g_dbHighSpd[1] = 30;
  g_dbAccSpd[1] = 9;
  CProgInputDlg dialog;
  Run(dialog, kProgInputInsert, [](CProgInputDlg& d) {
    CProgHomeDlg& page = d.m_ProgHomeDlg;
    ChooseCommand(d, 14);
    EXPECT_EQ(g_nCmdCode, CODE_HOME1);
    EXPECT_FALSE(Enabled(page, IDC_PROG_LOOP));
    EXPECT_EQ(page.m_cmbAxis.GetCount(), 8);
    Pick(page, IDC_HOME_AXIS, 1);
    // Unlike the point-to-point page, which inserts at the start when nothing is selected, the
    // home page refuses with a box.
    Click(page, IDC_PROG_STORE);  // no selection: refused
    EXPECT_EQ(g_ProgramList.GetSize(), 0);
    Have(Step(CODE_CON_PMOVE1, {1}, {1}));
    Have(Step(CODE_CON_PMOVE1, {1}, {2}));
    ProgramListSetCurSel(0);
    Click(page, IDC_PROG_STORE);
  });
  g_dbHighSpd[1] = 60;  // a later change leaves the stored step alone
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{ErrorMsgText(kErrNoInsertPlace, 0)});
  ASSERT_EQ(g_ProgramList.GetSize(), 3);
  const ProgramStep& s = g_ProgramList[1];
  EXPECT_EQ(s.iCodeType, CODE_HOME1);
  EXPECT_EQ(s.iAxes[0], 2);
  // A home step has no distance to hold, so the first distance carries the homing direction.
  EXPECT_EQ(s.dbDis[0], -1.0);
  EXPECT_EQ(s.dbLowSpd[0], 3);
  EXPECT_EQ(s.dbHighSpd[0], 30);
  EXPECT_EQ(s.dbAccSpd[0], 9);
  EXPECT_EQ(g_ProgramLines.GetText(1), "G29 Y00 M0.00");
  g_nDir[1] = 1;
}

TEST_F(ProgramEditorTest, TheOutputPageOffersTheCardsAndPortsOfTheModelAndStoresAnM09Line) {
  // The card combo offers as many items as there are cards. The port combo depends on the model:
  // 16 ports for model 1, 24 for models 0 and 2.
  struct Case {
    int ctrler, cards, cardItems, portItems;
  };
  for (const Case& c : {Case{1, 2, 2, 16}, Case{0, 1, 1, 24}, Case{2, 2, 2, 24}}) {
    SCOPED_TRACE(c.ctrler);
    g_nCtrler = c.ctrler;
    g_nCardCount = c.cards;
    CProgInputDlg dialog;
    Run(dialog, kProgInputAdd, [&](CProgInputDlg& d) {
      CProgOutDlg& page = d.m_ProgOutDlg;
      EXPECT_EQ(page.m_cmbCard.GetCount(), c.cardItems);
      EXPECT_EQ(page.m_cmbPort.GetCount(), c.portItems);
      EXPECT_EQ(ItemText(page.m_cmbPort, 0), "No.1");
      EXPECT_EQ(ItemText(page.m_cmbCard, 0), "No.1");
      if (c.portItems == 24) {
        // The output type comes last in each model's list, at item 11 or 15, so it is reached from
        // the count and not by a fixed number.
        ChooseCommand(d, d.m_CmdSelect.GetCount() - 1);
        Pick(page, IDC_OUT_PORT, 23);
        Pick(page, IDC_OUT_LEVEL, 1);
        Type(page, IDC_PROG_DELAY, "0.5");
        Click(page, IDC_PROG_STORE);
      }
    });
  }
  // The program is not cleared between cases, so the two models with 24 ports leave one step each.
  ASSERT_EQ(g_ProgramList.GetSize(), 2);
  EXPECT_EQ(g_ProgramLines.GetText(0), "M09 C1 P24 S1 M0.50");
  EXPECT_EQ(g_ProgramList[0].iAxes[1], 24);
  EXPECT_EQ(g_ProgramList[0].iCodeType, CODE_OUTPUT);
}

TEST_F(ProgramEditorTest, ModifyOfAnOutputStepSelectsItsCardPortAndLevel) {
  // Filled by hand because Step would write axis numbers into the fields. In an output step iAxes
  // holds the card, the port and the level instead.
  ProgramStep out{};
  out.iCodeType = CODE_OUTPUT;
  out.iAxes[0] = 2;
  out.iAxes[1] = 7;
  out.iAxes[2] = 1;
  Have(out);
  ProgramListSetCurSel(0);
  CProgInputDlg dialog;
  Run(dialog, kProgInputModify, [](CProgInputDlg& d) {
    CProgOutDlg& page = d.m_ProgOutDlg;
    EXPECT_TRUE(page.IsWindowVisible());
    // Card and port count from 1 in the step and from 0 in the combos, so card 2 and port 7 select
    // items 1 and 6. The level is its own index and is not shifted.
    EXPECT_EQ(page.m_cmbCard.GetCurSel(), 1);
    EXPECT_EQ(page.m_cmbPort.GetCurSel(), 6);
    EXPECT_EQ(page.m_cmbLevel.GetCurSel(), 1);
    Pick(page, IDC_OUT_LEVEL, 0);
    Click(page, IDC_PROG_STORE);
  });
  ASSERT_EQ(g_ProgramList.GetSize(), 1);
  EXPECT_EQ(g_ProgramLines.GetText(0), "M09 C2 P7 S0 M0.00");
  EXPECT_EQ(ProgramListGetCurSel(), 0);
}

TEST_F(ProgramEditorTest, ARegisteredListBoxGetsTheSameRowsAndHoldsTheSelection) {
  classlib::RecordingWindow page(400, 300);
  CListBox list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, RECT{0, 0, 300, 200}, &page, 1006));
  SetProgramListWindow(&list);
  CProgInputDlg dialog;
  Run(dialog, kProgInputAdd, [](CProgInputDlg& d) {
    Type(d.m_ProgPtoPDlg, IDC_PROG_LOOP, "1");
    Click(d.m_ProgPtoPDlg, IDC_PROG_STORE);
  });
  // The selection is set on the list box itself. Modify must then pick up row 1 from the
  // registered window, which is the return step of the loop.
  list.SetCurSel(1);
  Run(dialog, kProgInputModify, [](CProgInputDlg& d) {
    Type(d.m_ProgPtoPDlg, kPtoPDistance[0], "4");
    Click(d.m_ProgPtoPDlg, IDC_PROG_STORE);
  });
  // The list is a local of this test, so it is unregistered before it goes away; later tests would
  // otherwise write rows to a destroyed window.
  SetProgramListWindow(nullptr);
  ASSERT_EQ(list.GetCount(), 2);
  for (int i = 0; i < 2; ++i) {
    CString row;
    list.GetText(i, row);
    EXPECT_EQ(std::string(row.GetString()), g_ProgramLines.GetText(i));
  }
  EXPECT_EQ(g_ProgramLines.GetText(1), "G00 X4.00 FX20.00 M0.00");
  EXPECT_EQ(list.GetCurSel(), 1);
}

}  // namespace

// Typed speeds and distances that cannot become motion are refused with a box and store
// nothing, on both move pages; the same page with ordinary values stores its step.
TEST_F(ProgramEditorTest, TypedValuesThatCannotBecomeMotionStoreNothing) {
  enum Page { kPtoP, kLine };
  struct Case {
    const char* name;
    Page page;
    int command;  // combo item (model 1)
    UINT field;   // the field typed, 0 for none
    const char* text;
    int message;  // -1: stored
  };
  // With one pulse per unit, -2147483647 is still stored, while 3e9 is more than a signed 32-bit
  // count can hold. The exponent form is read as a number, so it is the range that refuses it and
  // not the spelling.
  const Case cases[] = {
      {"ordinary constant move", kPtoP, 0, 0, "", -1},
      {"ordinary fast move", kPtoP, 5, 0, "", -1},
      {"negative speed", kPtoP, 0, kPtoPLowSpeed[0], "-20", kErrSpeedOutside},
      {"zero speed", kPtoP, 0, kPtoPLowSpeed[0], "0", kErrSpeedOutside},
      {"negative maximum speed", kPtoP, 5, kPtoPHighSpeed[0], "-50", kErrSpeedOutside},
      {"zero acceleration", kPtoP, 5, kPtoPAcc[0], "0", kErrSpeedOutside},
      {"distance at the pulse range", kPtoP, 0, kPtoPDistance[0], "-2147483647", -1},
      {"distance past the pulse range", kPtoP, 0, kPtoPDistance[0], "3e9", kErrMotionOutside},
      {"second column's distance past the range", kPtoP, 5, kPtoPDistance[1], "-2e10",
       kErrMotionOutside},
      {"ordinary linear move", kLine, 11, 0, "", -1},
      {"negative path speed", kLine, 11, IDC_LINE_LOW_SPEED, "-5", kErrSpeedOutside},
      {"zero constant path speed", kLine, 9, IDC_LINE_LOW_SPEED, "0", kErrSpeedOutside},
      {"zero maximum path speed", kLine, 11, IDC_LINE_HIGH_SPEED, "0", kErrSpeedOutside},
      {"linear distance past the pulse range", kLine, 11, kLineDistance[1], "3e9",
       kErrMotionOutside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_ProgramList.RemoveAll();
    g_ProgramLines.ResetContent();
    g_EditStep = ProgramStep{};
    CProgInputDlg dialog;
    win32::MessageBoxRecorder caseBoxes{IDOK};
    Run(dialog, kProgInputAdd, [&](CProgInputDlg& d) {
      ChooseCommand(d, c.command);
      if (c.page == kPtoP) {
        CProgPtoPDlg& page = d.m_ProgPtoPDlg;
        Pick(page, kPtoPAxisCombo[1], 1);
        // Both columns get sound values first and the value under test overwrites one of them
        // afterwards. A refusal can then only come from that one field.
        for (int k = 0; k < 2; ++k) {
          Type(page, kPtoPDistance[k], "10");
          Type(page, kPtoPLowSpeed[k], "20");
          Type(page, kPtoPHighSpeed[k], "50");
          Type(page, kPtoPAcc[k], "100");
        }
        if (c.field != 0) Type(page, c.field, c.text);
        Type(page, IDC_PROG_LOOP, "0");
        Click(page, IDC_PROG_STORE);
      } else {
        CProgLineDlg& page = d.m_ProgLineDlg;
        for (int k = 0; k < 3; ++k) {
          Pick(page, kLineAxisCombo[k], k);
          Type(page, kLineDistance[k], "10");
        }
        Type(page, IDC_LINE_LOW_SPEED, "20");
        Type(page, IDC_LINE_HIGH_SPEED, "50");
        Type(page, IDC_LINE_ACC, "100");
        if (c.field != 0) Type(page, c.field, c.text);
        Type(page, IDC_PROG_LOOP, "0");
        Click(page, IDC_PROG_STORE);
      }
    });
    EXPECT_EQ(g_ProgramList.GetSize(), c.message < 0 ? 1 : 0);
    EXPECT_EQ(g_ProgramLines.GetCount(), c.message < 0 ? 1 : 0);
    // No box may appear on a stored step either, so a value accepted with a warning would fail as
    // well.
    if (c.message < 0)
      EXPECT_EQ(caseBoxes.Texts(), std::vector<std::string>{});
    else
      EXPECT_EQ(caseBoxes.Texts(), std::vector<std::string>{ErrorMsgText(c.message, 0)});
  }
}
