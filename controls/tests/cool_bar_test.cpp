// The docking bar: its client area and close button per dock side, the gripper and close button
// as drawn, closing, the idle update of the button and focus state, sizing by the edge, and the
// notifications of its children reaching the frame.
#include "controls/CoolBar.h"

#include <QTest>

#include "controls/CoolTabCtrl.h"
#include "controls/tests/ButtonTestSupport.h"

namespace {

using testing_support::Rgb;

constexpr int FW = 1024, FH = 768;
constexpr int kSize = CCoolBar::kCloseSize;

// The frame, recording the notifications that reach it.
class TestFrame : public CFrameWnd {
 public:
  std::vector<WPARAM> notes;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM, LRESULT* result) override {
    notes.push_back(wParam);
    *result = 0;
    return TRUE;
  }
};

// The bar, counting the non-client repaints it is sent.
class CountingBar : public CCoolBar {
 public:
  int ncPaints = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NCPAINT) ++ncPaints;
    return CCoolBar::WindowProc(message, wParam, lParam);
  }
};

class CoolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    classlib::EnsureApplicationForTesting();
    ResetSysColorsForTesting();
    ASSERT_TRUE(frame.Create("AfxWnd", "frame", WS_POPUP | WS_VISIBLE, CRect(50, 50, 50 + FW, 50 + FH), nullptr, 0));
    frame.EnableDocking(CBRS_ALIGN_ANY);
    // As the main frame builds it.
    ASSERT_TRUE(bar.Create("MY Contrl Bar", &frame, CSize(769, 260), TRUE, 123, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE | CCoolTabCtrl::TCS_DOWN, CRect(0, 0, 100, 100), &bar, 125));
    ASSERT_TRUE(page.Create("AfxWnd", "", WS_CHILD, CRect(0, 0, 10, 10), &tab, 0));
    tab.AddPage(&page, "Multi-Step Motion", 0);
    tab.UpdateTabs();
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    classlib::ProcessEventsForTesting();
  }

  CRect BarPlace() const {
    CRect r;
    bar.GetWindowRect(&r);
    frame.ScreenToClient(&r);
    return r;
  }
  QWidget* BarWidget() const { return bar.m_hWnd->widget; }
  QPoint CloseCentre() const { return QPoint(bar.GetCloseOrigin().x + 6, bar.GetCloseOrigin().y + 6); }
  UINT HitAt(QPoint local) {
    CPoint p(local.x(), local.y());
    bar.ClientToScreen(&p);
    return static_cast<UINT>(bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)));
  }

  TestFrame frame;
  CountingBar bar;
  CCoolTabCtrl tab;
  CWnd page;
};

TEST_F(CoolBarTest, ClientAreaAndCloseButtonFollowTheDockSide) {
  struct Case {
    UINT side;
    CRect place;   // in the frame
    CRect client;  // in the bar's window
    CPoint close;
  } cases[] = {
      // Docked left or right: the gripper takes 12 pixels at the top, the button sits at its right.
      {AFX_IDW_DOCKBAR_LEFT, CRect(0, 0, 769, FH), CRect(2, 14, 769 - 5, FH - 2), CPoint(769 - 5 - 12, 0)},
      {AFX_IDW_DOCKBAR_RIGHT, CRect(FW - 769, 0, FW, FH), CRect(5, 14, 769 - 2, FH - 2), CPoint(769 - 2 - 12, 0)},
      // Docked top or bottom: the gripper takes 12 pixels on the left, the button at its top.
      {AFX_IDW_DOCKBAR_TOP, CRect(0, 0, FW, 260), CRect(14, 2, FW - 2, 260 - 5), CPoint(0, 2)},
      {AFX_IDW_DOCKBAR_BOTTOM, CRect(0, FH - 260, FW, FH), CRect(14, 5, FW - 2, 260 - 2), CPoint(0, 5)},
  };
  for (const Case& c : cases) {
    frame.DockControlBar(&bar, c.side);
    EXPECT_EQ(bar.GetDockBarID(), c.side);
    EXPECT_EQ(BarPlace(), c.place) << c.side;
    EXPECT_EQ(bar.GetClientArea(), c.client) << c.side;
    EXPECT_EQ(bar.GetCloseOrigin(), c.close) << c.side;
    CRect inTab;
    tab.GetWindowRect(&inTab);
    bar.ScreenToClient(&inTab);
    EXPECT_EQ(inTab, c.client) << "the tab control fills the client area, side " << c.side;
    EXPECT_EQ(bar.IsHorzDocked(), c.side == AFX_IDW_DOCKBAR_TOP || c.side == AFX_IDW_DOCKBAR_BOTTOM);
  }
  EXPECT_EQ(bar.GetSCBStyle() & 0x2F, SCBS_SIZECHILD);
  EXPECT_EQ(bar.GetNotifyTarget(), frame.m_hWnd);
  EXPECT_STREQ(bar.GetRuntimeClass()->m_lpszClassName, "CCoolBar");
}

TEST_F(CoolBarTest, HitTestFindsTheCloseButtonAndTheSizingEdge) {
  const CPoint o = bar.GetCloseOrigin();
  EXPECT_EQ(HitAt(CloseCentre()), HTCLOSE);
  EXPECT_EQ(HitAt(QPoint(o.x, o.y)), HTCLOSE);
  EXPECT_EQ(HitAt(QPoint(o.x + 11, o.y + 12)), HTCLOSE);
  // Docked left the button's last column lies on the sizing edge, where the edge wins.
  EXPECT_EQ(HitAt(QPoint(o.x + 12, o.y + 12)), HTRIGHT);
  EXPECT_EQ(HitAt(QPoint(o.x + 5, o.y + 13)), HTCLIENT);
  EXPECT_EQ(HitAt(QPoint(o.x - 1, o.y + 5)), HTCLIENT);
  EXPECT_EQ(HitAt(QPoint(100, 5)), HTCLIENT);  // the gripper
  EXPECT_EQ(HitAt(QPoint(767, 300)), HTRIGHT);
}

TEST_F(CoolBarTest, GripperAndCloseButtonAreDrawn) {
  const QRgb hi = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)), sh = Rgb(GetSysColor(COLOR_BTNSHADOW)),
             face = Rgb(GetSysColor(COLOR_BTNFACE));
  QImage img = bar.Grab();
  // Docked left: two raised strips across the top, from y 3 and y 6, up to the button - 3.
  const CPoint o = bar.GetCloseOrigin();
  EXPECT_EQ(img.pixel(10, 3), hi);
  EXPECT_EQ(img.pixel(10, 4), face);
  EXPECT_EQ(img.pixel(10, 5), sh);
  EXPECT_EQ(img.pixel(10, 6), hi);
  EXPECT_EQ(img.pixel(10, 8), sh);
  EXPECT_EQ(img.pixel(3, 4), hi);
  EXPECT_EQ(img.pixel(o.x - 4, 4), sh);
  EXPECT_EQ(img.pixel(o.x - 2, 4), face);
  // A flat button: no frame, only the glyph in the button-text colour, from origin + (3, 3).
  EXPECT_EQ(img.pixel(o.x, o.y), face);
  EXPECT_EQ(img.pixel(o.x + 11, o.y + 12), face);
  EXPECT_FALSE(testing_support::BoxOf(img.copy(o.x + 3, o.y + 3, 10, 10), GetSysColor(COLOR_BTNTEXT)).isEmpty());
  EXPECT_TRUE(testing_support::BoxOf(img.copy(o.x, o.y, 3, 13), GetSysColor(COLOR_BTNTEXT)).isEmpty());
  // Docked on top, the strips run down the left side below the button.
  frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  classlib::ProcessEventsForTesting();
  img = bar.Grab();
  const CPoint t = bar.GetCloseOrigin();  // (0, 2); the strips from x 3 and x 6, below y 18
  EXPECT_EQ(img.pixel(3, 100), hi);
  EXPECT_EQ(img.pixel(5, 100), sh);
  EXPECT_EQ(img.pixel(6, 100), hi);
  EXPECT_EQ(img.pixel(8, 100), sh);
  EXPECT_EQ(img.pixel(3, t.y + 16), hi);
  EXPECT_EQ(img.pixel(4, t.y + 15), face);
}

TEST_F(CoolBarTest, CloseButtonShowsASymmetricCrossOnEverySide) {
  const QRgb ink = Rgb(GetSysColor(COLOR_BTNTEXT));
  for (UINT side : {AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_TOP}) {
    frame.DockControlBar(&bar, side);
    classlib::ProcessEventsForTesting();
    const CPoint o = bar.GetCloseOrigin();
    const QImage button = bar.Grab().copy(o.x, o.y, kSize, kSize);
    int inked = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const bool here = (button.pixel(x, y) | 0xFF000000u) == ink;
        inked += here;
        EXPECT_EQ(here, (button.pixel(kSize - 1 - x, y) | 0xFF000000u) == ink) << "left-right at " << x << "," << y;
        EXPECT_EQ(here, (button.pixel(x, kSize - 1 - y) | 0xFF000000u) == ink) << "top-bottom at " << x << "," << y;
      }
    // A cross through the middle: both diagonals and the centre, no ink halfway along an edge.
    EXPECT_GT(inked, 8) << side;
    for (QPoint p : {QPoint(6, 6), QPoint(3, 3), QPoint(9, 3), QPoint(3, 9), QPoint(9, 9)})
      EXPECT_EQ(button.pixel(p) | 0xFF000000u, ink) << side << " at " << p.x() << "," << p.y();
    for (QPoint p : {QPoint(6, 3), QPoint(3, 6), QPoint(9, 6), QPoint(6, 9)})
      EXPECT_NE(button.pixel(p) | 0xFF000000u, ink) << side << " at " << p.x() << "," << p.y();
  }
}

TEST_F(CoolBarTest, IdleUpdateTracksTheCloseButtonAndTheFocus) {
  const QRgb hi = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)), sh = Rgb(GetSysColor(COLOR_BTNSHADOW)),
             face = Rgb(GetSysColor(COLOR_BTNFACE));
  const CPoint o = bar.GetCloseOrigin();
  ASSERT_TRUE(classlib::MovePointerForTesting(BarWidget(), QPoint(300, 300)));
  frame.OnIdleUpdateCmdUI();
  const int before = bar.ncPaints;
  frame.OnIdleUpdateCmdUI();
  EXPECT_EQ(bar.ncPaints, before) << "no change, no repaint";

  ASSERT_TRUE(classlib::MovePointerForTesting(BarWidget(), CloseCentre()));
  frame.OnIdleUpdateCmdUI();
  EXPECT_TRUE(bar.IsCloseRaised());
  EXPECT_FALSE(bar.IsClosePushed());
  EXPECT_EQ(bar.ncPaints, before + 1);
  QImage img = bar.Grab();
  EXPECT_EQ(img.pixel(o.x, o.y), hi);
  EXPECT_EQ(img.pixel(o.x + 12, o.y + 12), sh);

  QTest::mousePress(BarWidget(), Qt::LeftButton, {}, CloseCentre());
  frame.OnIdleUpdateCmdUI();
  EXPECT_TRUE(bar.IsClosePushed());
  EXPECT_FALSE(bar.IsCloseRaised());
  img = bar.Grab();
  EXPECT_EQ(img.pixel(o.x, o.y), sh);
  EXPECT_EQ(img.pixel(o.x + 12, o.y + 12), hi);
  // Released elsewhere: the bar stays, the button goes flat.
  QTest::mouseRelease(BarWidget(), Qt::LeftButton, {}, QPoint(300, 300));
  ASSERT_TRUE(classlib::MovePointerForTesting(BarWidget(), QPoint(300, 300)));
  frame.OnIdleUpdateCmdUI();
  EXPECT_TRUE(bar.IsWindowVisible());
  EXPECT_FALSE(bar.IsClosePushed() || bar.IsCloseRaised());
  EXPECT_EQ(bar.Grab().pixel(o.x, o.y), face);

  EXPECT_FALSE(bar.IsActive());
  page.SetFocus();
  frame.OnIdleUpdateCmdUI();
  EXPECT_TRUE(bar.IsActive());
  frame.SetFocus();
  frame.OnIdleUpdateCmdUI();
  EXPECT_FALSE(bar.IsActive());
}

TEST_F(CoolBarTest, TheCloseButtonHidesTheBarUntilTheFrameShowsIt) {
  EXPECT_EQ(frame.GetPaneRect(), CRect(769, 0, FW, FH));
  QTest::mouseClick(BarWidget(), Qt::LeftButton, {}, CloseCentre());
  EXPECT_FALSE(bar.IsWindowVisible());
  EXPECT_EQ(frame.GetPaneRect(), CRect(0, 0, FW, FH));
  frame.ShowControlBar(&bar, TRUE, FALSE);
  EXPECT_TRUE(bar.IsWindowVisible());
  EXPECT_EQ(frame.GetPaneRect(), CRect(769, 0, FW, FH));
  // A delayed hide waits for the idle pass.
  frame.ShowControlBar(&bar, FALSE, TRUE);
  EXPECT_TRUE(bar.IsWindowVisible());
  frame.OnIdleUpdateCmdUI();
  EXPECT_FALSE(bar.IsWindowVisible());
}

TEST_F(CoolBarTest, DraggingTheSizingEdgeResizesTheBar) {
  QTest::mousePress(BarWidget(), Qt::LeftButton, {}, QPoint(766, 300));
  QTest::mouseMove(BarWidget(), QPoint(816, 300));
  QTest::mouseRelease(BarWidget(), Qt::LeftButton, {}, QPoint(816, 300));
  EXPECT_EQ(BarPlace(), CRect(0, 0, 819, FH));
  EXPECT_EQ(bar.GetVertSize().cx, 819);
  EXPECT_EQ(frame.GetPaneRect().left, 819);
  CRect inTab;
  tab.GetWindowRect(&inTab);
  EXPECT_EQ(inTab.Width(), 819 - 7);
  // Dragged past the frame's edge, the bar ends at the frame, where its edge can be taken again.
  QTest::mousePress(BarWidget(), Qt::LeftButton, {}, QPoint(816, 300));
  QTest::mouseMove(BarWidget(), QPoint(1400, 300));
  QTest::mouseRelease(BarWidget(), Qt::LeftButton, {}, QPoint(1400, 300));
  EXPECT_EQ(BarPlace(), CRect(0, 0, FW, FH));
  EXPECT_EQ(HitAt(QPoint(FW - 2, 300)), HTRIGHT);
  QTest::mousePress(BarWidget(), Qt::LeftButton, {}, QPoint(FW - 2, 300));
  QTest::mouseMove(BarWidget(), QPoint(700, 300));
  QTest::mouseRelease(BarWidget(), Qt::LeftButton, {}, QPoint(700, 300));
  EXPECT_EQ(BarPlace(), CRect(0, 0, FW + (700 - (FW - 2)), FH));
}

TEST_F(CoolBarTest, TitleChangeRepaintsAndNotificationsReachTheFrame) {
  const int before = bar.ncPaints;
  bar.SetWindowText("Renamed");
  EXPECT_EQ(bar.GetWindowText(), "Renamed");
  EXPECT_EQ(bar.ncPaints, before + 1);
  // A page's notification passes through the tab control and the bar to the frame.
  EXPECT_EQ(page.GetParent()->SendMessage(WM_NOTIFY, 4321, 0), 0);
  ASSERT_EQ(frame.notes.size(), 1u);
  EXPECT_EQ(frame.notes[0], 4321u);
}

TEST_F(CoolBarTest, AFloatingBarLivesInTheKitsFrameAndDocksBack) {
  frame.m_pFloatingFrameClass = RUNTIME_CLASS(CSCBMiniDockFrameWnd);
  frame.FloatControlBar(&bar, CPoint(200, 200));
  ASSERT_TRUE(bar.IsFloating());
  CWnd* holder = bar.GetParent();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->GetRuntimeClass()->IsDerivedFrom(RUNTIME_CLASS(CSCBMiniDockFrameWnd)));
  EXPECT_EQ(frame.GetPaneRect(), CRect(0, 0, FW, FH));
  holder->MoveWindow(200, 200, 300, 400);
  EXPECT_EQ(bar.GetFloatSize(), CSize(300, 400));
  frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
  EXPECT_EQ(bar.GetParent(), &frame);
  EXPECT_EQ(BarPlace(), CRect(0, 0, 769, FH));
}

}  // namespace
