// The single-move page: its move tabs by card model, switching pages by clicking a tab (the shown
// page reloads its step), the unit labels of both display pages, and the linear page's fields.
#include <gtest/gtest.h>

#include <QTest>
#include <string>

#include "core/MotionState.h"
#include "core/MotionTimer.h"
#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/classlib/TestSupport.h"
#include "platform/classlib/WindowObject.h"
#include "platform/win32/MessageBoxRecorder.h"
#include "resources/Resources.h"
#include "ui/DlgBar1.h"
#include "ui/DlgBar2.h"
#include "ui/PageCommon.h"

namespace {

// Takes any window, so the same helper reads the display bars and the move pages inside them.
std::string Text(CWnd& page, int id) {
  CString s;
  page.GetDlgItemText(id, s);
  return s.GetString();
}

// Sets the globals the pages read while they are being created, so a test that wants another
// model, language or card count changes them before Create.
class SingleMovePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    classlib::EnsureApplicationForTesting();
    // The pages are created from dialog templates by id, so the resources must be installed first.
    resources::InstallResources();
    g_nLangVer = 0;
    g_nCtrler = 2;
    g_nCardCount = 1;
    g_nAxisGroup = 1;
    parent = std::make_unique<classlib::RecordingWindow>(1200, 800);
  }
  // The timer is program-wide, not owned by a page object; left running it would carry on into the
  // next test.
  void TearDown() override { StopMotionTimer(g_nMotionTimerId); }

  // Clicks the middle of the tab's rectangle, then lets pending events run so that the page switch
  // is complete on return. A failed ASSERT leaves only this helper, not the calling test.
  void ClickTab(CDlgBar_2& page, int index) {
    RECT r{};
    ASSERT_TRUE(page.m_Tab.GetItemRect(index, &r));
    QTest::mouseClick(page.m_Tab.m_hWnd->widget, Qt::LeftButton, {},
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    classlib::ProcessEventsForTesting();
  }

  win32::MessageBoxRecorder boxes;
  std::unique_ptr<classlib::RecordingWindow> parent;
};

TEST_F(SingleMovePageTest, ArcTabExistsOnlyForTheThirdCardModel) {
  const struct { int ctrler; int tabs; } cases[] = {{0, 2}, {1, 2}, {2, 3}};
  for (const auto& c : cases) {
    g_nCtrler = c.ctrler;
    CDlgBar_2 page;
    ASSERT_TRUE(page.Create(IDD_SINGLE_MOVE_PAGE, parent.get()));
    page.ShowWindow(SW_SHOW);  // as the frame's tab control shows its active page
    EXPECT_EQ(page.m_Tab.GetItemCount(), c.tabs) << c.ctrler;
    EXPECT_TRUE(page.m_PtoPPage.IsWindowVisible());
    EXPECT_FALSE(page.m_ArcPage.IsWindowVisible());
    EXPECT_EQ(g_pArcPage, &page.m_ArcPage);
    // Each round creates its own page, so the timer is stopped here and not only in TearDown.
    StopMotionTimer(g_nMotionTimerId);
  }
  // The last page has been destroyed by now, and the global pointer to it has been cleared with
  // it.
  EXPECT_EQ(g_pMotionBar, nullptr);
}

TEST_F(SingleMovePageTest, ClickingATabShowsItsPageLoadedFromItsStep) {
  CDlgBar_2 page;
  ASSERT_TRUE(page.Create(IDD_SINGLE_MOVE_PAGE, parent.get()));
  page.ShowWindow(SW_SHOW);
  // Filled after the page was created, so the values checked below can only come from the reload
  // that the tab click causes.
  g_ArcStep = ProgramStep{};
  g_ArcStep.iCodeType = CODE_ARC_CON;
  g_ArcStep.iAxes[0] = 1;
  g_ArcStep.iAxes[1] = 2;
  g_ArcStep.dbLowSpd[0] = 12.5;
  ClickTab(page, 2);
  EXPECT_TRUE(page.m_ArcPage.IsWindowVisible());
  EXPECT_FALSE(page.m_PtoPPage.IsWindowVisible());
  EXPECT_EQ(Text(page.m_ArcPage, 1011), "12.5");
  EXPECT_FALSE(page.m_ArcPage.GetDlgItem(1013)->IsWindowEnabled());

  g_InterStep = ProgramStep{};
  g_InterStep.iCodeType = 0x6036000;  // three axes, fast
  // All four axes are given although the code type moves three. The disabled fourth distance field
  // below therefore follows from the code type, not from a missing axis.
  for (int k = 0; k < 4; ++k) g_InterStep.iAxes[k] = k + 1;
  g_InterStep.dbHighSpd[0] = 40;
  ClickTab(page, 1);
  EXPECT_TRUE(page.m_LinePage.IsWindowVisible());
  EXPECT_TRUE(page.m_LinePage.IsDlgButtonChecked(1181));
  EXPECT_TRUE(page.m_LinePage.GetDlgItem(1012)->IsWindowEnabled());
  EXPECT_EQ(Text(page.m_LinePage, 1012), "40");
  EXPECT_FALSE(page.m_LinePage.GetDlgItem(CLineInterpDlg::kDis[3])->IsWindowEnabled());
  // Constant speed: only the vector start-up speed stays editable.
  page.m_LinePage.SendDlgItemMessage(1031, BM_CLICK);
  EXPECT_TRUE(page.m_LinePage.GetDlgItem(1011)->IsWindowEnabled());
  EXPECT_FALSE(page.m_LinePage.GetDlgItem(1012)->IsWindowEnabled());
  EXPECT_FALSE(page.m_LinePage.GetDlgItem(1013)->IsWindowEnabled());
}

TEST_F(SingleMovePageTest, UnitLabelsReachBothDisplayPages) {
  // Indices 0 and 1 are the first two axes of card 1, index 4 is the first axis of card 2.
  g_nUnit[0] = UNIT_MM;
  g_nUnit[1] = UNIT_UM;
  g_nUnit[4] = UNIT_DEGREE;
  CDlgBar_1 status;
  ASSERT_TRUE(status.Create(IDD_STATUS_PAGE, parent.get()));
  CDlgBar_2 page;
  ASSERT_TRUE(page.Create(IDD_SINGLE_MOVE_PAGE, parent.get()));
  EXPECT_EQ(Text(page, IDC_SPEED_UNIT_1), "mm/s");
  EXPECT_EQ(Text(status, IDC_POS_UNIT_1 + 1), "μm");
  // Switches to the second group of four axes: its first row is index (2 - 1) * 4 = 4, so both
  // pages must show letter A and degrees there.
  SetUnitLabels(2);
  // The two pages have different classes; the casts give the list one element type.
  for (CWnd* w : {static_cast<CWnd*>(&status), static_cast<CWnd*>(&page)}) {
    EXPECT_EQ(Text(*w, IDC_AXIS_LETTER_1), "A");
    EXPECT_EQ(Text(*w, IDC_FEEDBACK_UNIT_1), "°");
  }
}

TEST_F(SingleMovePageTest, ChineseTabsAndAxisItems) {
  g_nLangVer = 1;
  CDlgBar_2 page;
  ASSERT_TRUE(page.Create(IDD_SINGLE_MOVE_PAGE, parent.get()));
  const char* const expected[] = {"点位运动", "直线插补", "圆弧插补"};
  for (int i = 0; i < 3; ++i) {
    char buffer[64] = {};
    TCITEM item;
    // The mask asks for the text only, which GetItem copies into the caller's buffer, up to
    // cchTextMax.
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    ASSERT_TRUE(page.m_Tab.GetItem(i, &item));
    EXPECT_STREQ(buffer, expected[i]);
  }
  EXPECT_EQ(Text(page, 1303), "反馈位置");
  char axis[32] = {};
  // Item 3 is the fourth axis, since the list counts from 0.
  page.m_ArcPage.SendDlgItemMessage(1183, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(axis));
  EXPECT_STREQ(axis, "T轴");
  g_nLangVer = 0;
}

TEST_F(SingleMovePageTest, TwoCardsListEightAxes) {
  // Set before Create, when the axis lists are filled: two cards of four axes give eight items.
  g_nCardCount = 2;
  CDlgBar_2 page;
  ASSERT_TRUE(page.Create(IDD_SINGLE_MOVE_PAGE, parent.get()));
  EXPECT_EQ(page.m_PtoPPage.SendDlgItemMessage(1183, CB_GETCOUNT), 8);
  EXPECT_EQ(page.m_ArcPage.SendDlgItemMessage(1184, CB_GETCOUNT), 8);
  // Put back so that code running after this test sees one card again.
  g_nCardCount = 1;
}

}  // namespace
