// The status page and the move pages as an operator meets them: the row and loop fields, the
// messages of a running program, the axis display of either group, and the move pages' fields
// loaded from their step records.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "core/MotionState.h"
#include "core/MotionTimer.h"
#include "core/ProgramStep.h"
#include "core/Runners.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/classlib/Gdi.h"
#include "platform/classlib/TestSupport.h"
#include "platform/win32/MessageBoxRecorder.h"
#include "resources/Resources.h"
#include "ui/ArcInterpDlg.h"
#include "ui/DlgBar1.h"
#include "ui/PageCommon.h"
#include "ui/PtoPMotionDlg.h"

namespace {

// Copies a control's text into a std::string, so that EXPECT_EQ compares it with a literal by
// content and prints both sides on failure.
std::string Text(CWnd& page, int id) {
  CString s;
  page.GetDlgItemText(id, s);
  return s.GetString();
}

// The pages read and write global state, so each test starts from the same settings: language 0,
// axis group 1, no program running and an empty program list. Globals that SetUp doesn't touch,
// such as g_nLoopsDone and g_TrackSegments, have to be put back by the test that changes them. The
// parent window is a fixture member, so it outlives the pages that the test bodies create on the
// stack.
class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    classlib::EnsureApplicationForTesting();
    resources::InstallResources();
    g_nLangVer = 0;
    g_nCtrler = 1;
    g_nCardCount = 1;
    g_nAxisGroup = 1;
    g_bProgramRun = false;
    g_ProgramList.RemoveAll();
    parent = std::make_unique<classlib::RecordingWindow>(1100, 700);
  }
  void TearDown() override { g_ProgramList.RemoveAll(); }
  std::unique_ptr<classlib::RecordingWindow> parent;
};

TEST_F(PagesTest, IdleStatusPageShowsRowCountsAndTheListSelection) {
  CDlgBar_1 page;
  ASSERT_TRUE(page.Create(IDD_STATUS_PAGE, parent.get()));
  EXPECT_EQ(g_pStatusBar, &page);
  EXPECT_EQ(Text(page, 1299), "Row NO.");
  EXPECT_EQ(g_EditStep.iCodeType, 0x2010000);
  EXPECT_EQ(g_EditStep.dbHighSpd[3], 50);

  g_ProgramList.Add(ProgramStep{});
  g_ProgramList.Add(ProgramStep{});
  // The timer message is sent directly and handled before SendMessage returns, so the refreshed
  // text can be read at once without waiting for a real timer.
  page.SendMessage(WM_TIMER, 0);
  EXPECT_EQ(Text(page, IDC_TOTAL_ROWS), "2");
  EXPECT_EQ(Text(page, IDC_ROW_NO), "0");  // no selection
  page.m_ProgramList.AddString("a");
  page.m_ProgramList.AddString("b");
  // The message carries a zero-based list index while the field shows a one-based row, so index 1
  // reads "2".
  page.SendMessage(WM_PROGRAM_SELECT, 1);
  page.SendMessage(WM_TIMER, 0);
  EXPECT_EQ(Text(page, IDC_ROW_NO), "2");

  // While a program runs the row comes from the runner only.
  g_bProgramRun = true;
  // Row 7 lies beyond the two listed rows, so the field can't have taken it from the selection,
  // which would still give 2.
  page.SendMessage(WM_PROGRAM_ROW, 7);
  page.SendMessage(WM_TIMER, 0);
  EXPECT_EQ(Text(page, IDC_ROW_NO), "7");
  g_bProgramRun = false;
}

TEST_F(PagesTest, LogoComesFromTheLanguagesFileInTheCurrentFolder) {
  const QString here = QDir::currentPath();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkpath("Picture"));
  QImage logo(12, 7, QImage::Format_RGB32);
  logo.fill(Qt::green);
  ASSERT_TRUE(logo.save(dir.path() + "/Picture/LOGO-CHS.bmp", "BMP"));
  // The folder and the language must both be set before Create, because the logo is checked
  // straight after it. The 12-pixel width tells this file from the 240-pixel built-in logo.
  QDir::setCurrent(dir.path());
  g_nLangVer = 1;
  {
    CDlgBar_1 page;
    ASSERT_TRUE(page.Create(IDD_STATUS_PAGE, parent.get()));
    ASSERT_NE(page.m_Logo.GetBitmap(), nullptr);
    EXPECT_EQ(page.m_Logo.GetBitmap()->image.width(), 12);
    EXPECT_EQ(Text(page, 1299), "当前行号");
    EXPECT_EQ(Text(page, 1291), "总循环次数");
  }
  g_nLangVer = 0;  // no English file there: the built-in logo
  {
    CDlgBar_1 page;
    ASSERT_TRUE(page.Create(IDD_STATUS_PAGE, parent.get()));
    ASSERT_NE(page.m_Logo.GetBitmap(), nullptr);
    EXPECT_EQ(page.m_Logo.GetBitmap()->image.width(), 240);
  }
  // The current folder belongs to the whole process, so it is restored before the temporary folder
  // is deleted at the end of the scope.
  QDir::setCurrent(here);
}

TEST_F(PagesTest, LoopCountOutsideItsRangeIsRefused) {
  win32::MessageBoxRecorder boxes;
  CDlgBar_1 page;
  ASSERT_TRUE(page.Create(IDD_STATUS_PAGE, parent.get()));
  struct Case { const char* text; bool ok; int value; };
  // Both ends of the range, 0 and 100000000, are accepted, and the nearest values outside are
  // refused. The value given for a refused case is never compared.
  const Case cases[] = {{"0", true, 0}, {"100000000", true, 100000000}, {"-1", false, 0}, {"100000001", false, 0}};
  for (const Case& c : cases) {
    page.SetDlgItemText(IDC_LOOP_COUNT, c.text);
    EXPECT_EQ(page.SaveControls() != FALSE, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(page.m_nLoopCount, c.value);
    }
  }
  // One message box for each of the two refused values, and none for the accepted ones.
  EXPECT_EQ(boxes.Count(), 2u);
}

TEST_F(PagesTest, AxisDisplayShowsTheChosenGroupInItsUnits) {
  CDlgBar_1 page;
  ASSERT_TRUE(page.Create(IDD_STATUS_PAGE, parent.get()));
  // The two equivalents are indexed by axis number from 1, the other arrays from 0. Axes 1 to 4
  // use pulses and 5 to 8 millimetres, so switching the group also switches the unit.
  for (int a = 1; a <= 8; ++a) {
    g_nUnit[a - 1] = a <= 4 ? UNIT_PULSE : UNIT_MM;
    g_PulseEquiv[a] = 0.5;
    g_EncEquiv[a] = 0.25;
    g_nEncFreq[a - 1] = 4;
    g_AxisSpeed[a - 1] = 100.0 * a;
    g_AxisPos[a - 1] = 10.0 * a;
    g_AxisEnc[a - 1] = a == 6 ? 0 : 40 * a;
  }
  page.SendMessage(WM_TIMER, 0);
  EXPECT_EQ(Text(page, IDC_SPEED_1), "100.00");
  EXPECT_EQ(Text(page, IDC_FEEDBACK_1 + 1), "20.00");  // pulses: the count 80 over the multiplication 4
  g_nAxisGroup = 2;
  // The same four rows now stand for axes 5 to 8, and the new group shows at the next timer
  // message.
  page.SendMessage(WM_TIMER, 0);
  EXPECT_EQ(Text(page, IDC_SPEED_1), "250.00");         // axis 5: 500 pulses/s x 0.5 mm
  EXPECT_EQ(Text(page, IDC_POSITION_1 + 3), "40.00");   // axis 8
  EXPECT_EQ(Text(page, IDC_FEEDBACK_1), "12.50");       // 200 / 4 x 0.25
  EXPECT_EQ(Text(page, IDC_FEEDBACK_1 + 1), "0.00");    // axis 6 has no count
  g_nAxisGroup = 1;
}

TEST_F(PagesTest, PathPlotWithoutTravelPlotsNothing) {
  CDlgBar_1 page;
  ASSERT_TRUE(page.Create(IDD_STATUS_PAGE, parent.get()));
  // With no extent in either direction there is nothing to scale by, so the plot stays unmapped.
  ResetPathPlot(0, 0, 0, 0);
  EXPECT_FALSE(g_PathPlot.mapped);
  ResetPathPlot(0, 1000, 0, 500);
  ASSERT_TRUE(g_PathPlot.mapped);
  g_bProgramRun = true;
  g_nLoopsDone = 0;
  g_dbPlotOriginX = 0;
  g_dbPlotOriginY = 0;
  // Segment counts are cumulative. The first point only gives a start, the repeated 500 adds
  // nothing, and 2000 lies beyond the 1000 limit and is left out. The corner 1000,500 is exactly
  // on the limits and still counts, giving 2.
  const struct { double x, y; int segments; } steps[] = {
      {0, 0, 0}, {500, 0, 1}, {500, 0, 1}, {2000, 0, 1}, {1000, 500, 2}};
  for (const auto& s : steps) {
    g_AxisPos[0] = s.x;
    g_AxisPos[1] = s.y;
    page.SendMessage(WM_TIMER, 0);
    EXPECT_EQ(g_TrackSegments.GetSize(), s.segments) << s.x << "," << s.y;
  }
  // Later passes move a marker and add no path.
  g_nLoopsDone = 1;
  g_AxisPos[0] = 200;
  page.SendMessage(WM_TIMER, 0);
  EXPECT_EQ(g_TrackSegments.GetSize(), 2);
  EXPECT_EQ(page.m_bMarkerDrawn, 1);
  EXPECT_EQ(g_PathPlot.lastRelX, 200);
  // SetUp resets neither the loop count nor the segments, so they are cleared here for later
  // tests.
  g_nLoopsDone = 0;
  g_bProgramRun = false;
  g_TrackSegments.RemoveAll();
}

TEST_F(PagesTest, ArcPageShowsItsStepAndNoModeForAnUnknownCode) {
  CArcInterpDlg page;
  ASSERT_TRUE(page.Create(IDD_ARC_PAGE, parent.get()));
  g_ArcStep = ProgramStep{};
  g_ArcStep.iCodeType = CODE_ARC_FAST;
  g_ArcStep.iAxes[0] = 2;
  g_ArcStep.iAxes[1] = 3;
  g_ArcStep.dbDis[2] = 90;
  page.LoadFromStep();
  EXPECT_TRUE(page.IsDlgButtonChecked(1032));
  EXPECT_TRUE(page.GetDlgItem(1012)->IsWindowEnabled());
  EXPECT_EQ(Text(page, 1014), "90");
  // The first load left 1032 checked, so this shows that an unknown code clears the earlier
  // choice, while m_nSpeedMode still reads 1.
  g_ArcStep.iCodeType = 0x1234;
  page.LoadFromStep();
  EXPECT_FALSE(page.IsDlgButtonChecked(1031));
  EXPECT_FALSE(page.IsDlgButtonChecked(1032));
  EXPECT_EQ(page.m_nSpeedMode, 1);
}

TEST_F(PagesTest, PtoPPageEnablesColumnsBySpeedModeAndCount) {
  CPtoPMotionDlg page;
  g_LineStep = ProgramStep{};
  g_LineStep.iCodeType = 0x6030000;  // three axes, constant
  // All four axes are filled in, so the disabled fourth column below must follow from the step
  // code's axis count and not from an empty axis entry. The step is set before Create because this
  // test never calls LoadFromStep.
  for (int k = 0; k < 4; ++k) g_LineStep.iAxes[k] = k + 1;
  ASSERT_TRUE(page.Create(IDD_PTOP_PAGE, parent.get()));
  EXPECT_TRUE(page.IsDlgButtonChecked(1181));
  EXPECT_TRUE(page.GetDlgItem(CPtoPMotionDlg::kDis[2])->IsWindowEnabled());
  EXPECT_FALSE(page.GetDlgItem(CPtoPMotionDlg::kDis[3])->IsWindowEnabled());
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(page.GetDlgItem(CPtoPMotionDlg::kHigh[k])->IsWindowEnabled());
  // The click goes through the page's own handling. It opens the acceleration fields for the axes
  // in use, but the fourth column stays disabled because the axis count hasn't changed.
  page.SendDlgItemMessage(1032, BM_CLICK);
  EXPECT_EQ(page.m_nSpeedMode, 1);
  EXPECT_TRUE(page.GetDlgItem(CPtoPMotionDlg::kAcc[0])->IsWindowEnabled());
  EXPECT_FALSE(page.GetDlgItem(CPtoPMotionDlg::kAcc[3])->IsWindowEnabled());
}

TEST_F(PagesTest, PaintingAPageMakesItWhatStartRuns) {
  CDlgBar_1 status;
  ASSERT_TRUE(status.Create(IDD_STATUS_PAGE, parent.get()));
  CPtoPMotionDlg ptop;
  ASSERT_TRUE(ptop.Create(IDD_PTOP_PAGE, parent.get()));
  CArcInterpDlg arc;
  ASSERT_TRUE(arc.Create(IDD_ARC_PAGE, parent.get()));
  // Neighbouring cases expect different numbers, so a page that failed to set g_nActivePage would
  // leave the previous one's value and be caught. The order also differs from the order of
  // creation.
  const struct { CWnd* page; int active; } cases[] = {{&ptop, 1}, {&status, 0}, {&arc, 3}};
  for (const auto& c : cases) {
    c.page->ShowWindow(SW_SHOW);
    // Invalidate marks the page as needing paint and UpdateWindow paints it immediately, so
    // g_nActivePage is already set when it is read.
    c.page->Invalidate();
    c.page->UpdateWindow();
    EXPECT_EQ(g_nActivePage, c.active);
  }
}

}  // namespace
