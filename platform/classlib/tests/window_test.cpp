// Windows and buttons: notifications to the parent, reflection, owner drawing, double clicks,
// colour-change broadcasts, timers, mouse-leave tracking, tab order and resources by id.
#include <gtest/gtest.h>

#include <QTest>

#include "platform/classlib/Button.h"
#include "platform/classlib/CRuntime.h"
#include "platform/classlib/Dialog.h"
#include "platform/classlib/TestSupport.h"

namespace {

using classlib::RecordingWindow;

// A window that counts the messages the tests look for.
class CountingWnd : public CWnd {
 public:
  int sysColorChanges = 0, leaves = 0;
  std::vector<UINT_PTR> timers;

 protected:
  // The handlers only count and do not call the base class.
  void OnSysColorChange() override { ++sysColorChanges; }
  LRESULT OnMouseLeave(WPARAM, LPARAM) override {
    ++leaves;
    return 0;
  }
  void OnTimer(UINT_PTR id) override { timers.push_back(id); }
};

// Stores the item state of every paint and fills the item with one fixed colour, so a test can
// tell from a pixel that DrawItem ran and from states.back() which state the latest paint was
// given.
class OwnerDrawn : public CButton {
 public:
  std::vector<UINT> states;

 protected:
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    states.push_back(dis->itemState);
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, RGB(1, 2, 3));
  }
};

QWidget* WidgetOf(const CWnd& w) { return w.m_hWnd->widget; }

TEST(WindowTest, ClickNotifiesTheParentWithIdAndCode) {
  RecordingWindow parent;
  HWND item = CreateWindowEx(0, "Button", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 24, parent, 1121);
  ASSERT_TRUE(item);
  // (40, 12) is the middle of the 80 by 24 button, in the button's own coordinates.
  QTest::mouseClick(item->widget, Qt::LeftButton, {}, QPoint(40, 12));
  ASSERT_EQ(parent.commands.size(), 1u);
  EXPECT_EQ(parent.commands[0].id, 1121u);
  EXPECT_EQ(parent.commands[0].code, static_cast<UINT>(BN_CLICKED));
  EXPECT_EQ(GetFocus(), item);

  // Released outside the button: no click.
  QTest::mousePress(item->widget, Qt::LeftButton, {}, QPoint(40, 12));
  // Also in button coordinates, so (200, 100) lies well outside 80 by 24. The press began inside,
  // yet the count stays at the 1 left by the first click.
  QTest::mouseMove(item->widget, QPoint(200, 100));
  QTest::mouseRelease(item->widget, Qt::LeftButton, {}, QPoint(200, 100));
  EXPECT_EQ(parent.commands.size(), 1u);
}

TEST(WindowTest, OwnerDrawnButtonPaintsWithItemStateAndTreatsDoubleClickApart) {
  RecordingWindow parent;
  CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 40, 20, parent, 7);
  OwnerDrawn button;
  // The control has to exist before this: SubclassDlgItem finds the child with id 7 and attaches
  // the C++ object, which is how DrawItem comes to be called.
  ASSERT_TRUE(button.SubclassDlgItem(7, &parent));
  QImage image = button.Grab();
  EXPECT_EQ(image.pixel(5, 5), qRgb(1, 2, 3));
  ASSERT_FALSE(button.states.empty());
  EXPECT_EQ(button.states.back() & ODS_SELECTED, 0u);

  button.SetState(TRUE);
  // SetState only changes the highlight; Grab paints the button again so that states.back()
  // reflects it. The disabled check below works the same way.
  button.Grab();
  EXPECT_NE(button.states.back() & ODS_SELECTED, 0u);
  button.SetState(FALSE);
  button.EnableWindow(FALSE);
  button.Grab();
  EXPECT_NE(button.states.back() & ODS_DISABLED, 0u);
  // Enabled again because a disabled button would take none of the clicks that follow.
  button.EnableWindow(TRUE);

  // What a double click delivers: press, release, double click, release.
  QTest::mouseClick(WidgetOf(button), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseDClick(WidgetOf(button), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(WidgetOf(button), Qt::LeftButton, {}, QPoint(5, 5));
  // The first press and release give the one BN_CLICKED, and the double click gives
  // BN_DOUBLECLICKED. The last release must not add a second BN_CLICKED.
  EXPECT_EQ(parent.CountOf(7, BN_CLICKED), 1);
  EXPECT_EQ(parent.CountOf(7, BN_DOUBLECLICKED), 1);
}

TEST(WindowTest, ColourChangeReachesEveryWindowAndTimersCarryTheirId) {
  RecordingWindow parent;
  CountingWnd child;
  ASSERT_TRUE(child.Create("AfxWnd", "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &parent, 3));
  const int index[] = {COLOR_BTNFACE};
  const COLORREF value[] = {RGB(10, 20, 30)};
  SetSysColors(1, index, value);
  // The change is broadcast, so it reaches a child window too, and exactly once.
  EXPECT_EQ(child.sysColorChanges, 1);
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(10, 20, 30));
  // System colours are shared by the whole process, so they are put back before other tests paint
  // with them.
  ResetSysColorsForTesting();

  child.SetTimer(100, 5);
  // At a 5 ms interval about eight ticks fit into 40 ms, but the test asks for at least one, since
  // the exact number depends on how busy the machine is.
  QTest::qWait(40);
  child.KillTimer(100);
  ASSERT_FALSE(child.timers.empty());
  EXPECT_EQ(child.timers.front(), 100u);
  size_t seen = child.timers.size();
  // Four intervals pass after KillTimer, and the count must not move.
  QTest::qWait(20);
  EXPECT_EQ(child.timers.size(), seen);
}

TEST(WindowTest, MouseLeaveIsSentOnceAfterTrackingWasAsked) {
  RecordingWindow parent;
  CountingWnd a, b;
  // a covers x from 0 to 49 and b from 60 to 109 in the parent, so the two never overlap and
  // entering b means having left a.
  a.Create("AfxWnd", "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 50, 50}, &parent, 1);
  b.Create("AfxWnd", "", WS_CHILD | WS_VISIBLE, RECT{60, 0, 110, 50}, &parent, 2);
  ASSERT_TRUE(classlib::MovePointerForTesting(WidgetOf(a), QPoint(10, 10)));
  // One request, made while the pointer is already inside a. It is good for one notice: moving
  // within a gives none, entering b gives one, and the second move in b does not repeat it.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, a.m_hWnd, 0};
  ASSERT_TRUE(TrackMouseEvent(&track));
  ASSERT_TRUE(classlib::MovePointerForTesting(WidgetOf(a), QPoint(20, 10)));
  EXPECT_EQ(a.leaves, 0);
  ASSERT_TRUE(classlib::MovePointerForTesting(WidgetOf(b), QPoint(10, 10)));
  ASSERT_TRUE(classlib::MovePointerForTesting(WidgetOf(b), QPoint(20, 10)));
  EXPECT_EQ(a.leaves, 1);
  EXPECT_EQ(b.leaves, 0);  // b never asked
}

// A top-level window shown by the program becomes the active one, so that keys reach it even
// where no window manager hands it the input focus; a child shown, or a window shown with
// SW_SHOWNA, leaves the active window as it was.
TEST(WindowTest, ShowingATopLevelWindowMakesItTheActiveOne) {
  RecordingWindow first;
  EXPECT_EQ(GetActiveWindow(), first.m_hWnd);
  // Waits until the platform has really activated the first window, so that a late activation
  // cannot disturb the checks on the second.
  ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(first)));

  CWnd second, child;
  ASSERT_TRUE(second.Create("AfxWnd", "second", WS_POPUP, RECT{500, 100, 700, 300}, nullptr, 0));
  ASSERT_TRUE(child.Create("AfxWnd", "", WS_CHILD, RECT{0, 0, 20, 20}, &second, 1));
  // Neither window was created with WS_VISIBLE, so these two calls are what first show them.
  second.ShowWindow(SW_SHOWNA);
  child.ShowWindow(SW_SHOW);
  EXPECT_TRUE(second.IsWindowVisible());
  EXPECT_EQ(GetActiveWindow(), first.m_hWnd);

  // Hidden first, so that SW_SHOW below is a real showing and not a call on a window already on
  // screen.
  second.ShowWindow(SW_HIDE);
  second.ShowWindow(SW_SHOW);
  // The active window is checked right after the call, without waiting, and again once the
  // platform's own activation has come through, which must not change it.
  EXPECT_EQ(GetActiveWindow(), second.m_hWnd);
  ASSERT_TRUE(QTest::qWaitForWindowActive(WidgetOf(second)));
  EXPECT_EQ(GetActiveWindow(), second.m_hWnd);
  second.DestroyWindow();
}

TEST(WindowTest, NextTabItemSkipsDisabledAndHiddenControls) {
  RecordingWindow parent;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  HWND first = CreateWindowEx(0, "Button", "1", style, 0, 0, 10, 10, parent, 1);
  CreateWindowEx(0, "Button", "2", style | WS_DISABLED, 0, 20, 10, 10, parent, 2);
  // Keeps WS_TABSTOP and clears only WS_VISIBLE, so being hidden is the sole reason to skip this
  // button.
  CreateWindowEx(0, "Button", "3", (style & ~static_cast<DWORD>(WS_VISIBLE)), 0, 40, 10, 10, parent, 3);
  HWND fourth = CreateWindowEx(0, "Button", "4", style, 0, 60, 10, 10, parent, 4);
  // From 1 the search passes 2 (disabled) and 3 (hidden) and stops at 4; from 4 it wraps round to
  // 1.
  EXPECT_EQ(parent.GetNextDlgTabItem(CWnd::FromHandle(first))->m_hWnd, fourth);
  EXPECT_EQ(parent.GetNextDlgTabItem(CWnd::FromHandle(fourth))->m_hWnd, first);
  CWnd::FromHandle(fourth)->EnableWindow(FALSE);
  // With 4 disabled, only the starting button is left, and the answer is null, not the start
  // itself.
  EXPECT_EQ(parent.GetNextDlgTabItem(CWnd::FromHandle(first)), nullptr);
}

// A window is on screen exactly as its style and ShowWindow say, and IsWindowVisible answers for
// it and every parent; a disabled window (or one inside it) takes no click.
TEST(WindowTest, OnScreenFollowsStyleAndShowWindowAndParents) {
  RecordingWindow parent;  // shown
  HWND pane = CreateWindowEx(0, "AfxWnd", "", WS_CHILD, 0, 0, 100, 100, parent, 5);
  HWND hidden = CreateWindowEx(0, "Button", "h", WS_CHILD | BS_PUSHBUTTON, 0, 0, 50, 20, parent, 6);
  // Visible by its own style but placed in a pane that is not, so it separates a window's own flag
  // from what is on screen.
  HWND inPane = CreateWindowEx(0, "Button", "p", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 50, 20, pane, 7);
  ASSERT_TRUE(pane && hidden && inPane);
  CWnd::FromHandle(parent.m_hWnd)->ShowWindow(SW_HIDE);
  CWnd::FromHandle(parent.m_hWnd)->ShowWindow(SW_SHOW);  // showing the parent again shows no hidden child
  EXPECT_FALSE(hidden->widget->isVisible());
  EXPECT_FALSE(CWnd::FromHandle(hidden)->IsWindowVisible());
  EXPECT_FALSE(inPane->widget->isVisible());
  EXPECT_FALSE(CWnd::FromHandle(inPane)->IsWindowVisible()) << "its parent is hidden";
  CWnd::FromHandle(pane)->ShowWindow(SW_SHOW);
  EXPECT_TRUE(inPane->widget->isVisible());
  EXPECT_TRUE(CWnd::FromHandle(inPane)->IsWindowVisible());
  CWnd::FromHandle(hidden)->ShowWindow(SW_SHOW);
  EXPECT_TRUE(CWnd::FromHandle(hidden)->IsWindowVisible());

  parent.EnableWindow(FALSE);
  // Both buttons are visible by now, so only the disabled parent can stop these clicks. Each click
  // is sent straight to its widget, so it does not matter that the two overlap.
  QTest::mouseClick(hidden->widget, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseClick(inPane->widget, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(parent.commands.empty());
  parent.EnableWindow(TRUE);
  QTest::mouseClick(hidden->widget, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(parent.CountOf(6, BN_CLICKED), 1);
}

class BoundDialog : public CDialog {
 public:
  // 300 is the template id, which the test registers before it opens the dialog.
  BoundDialog() : CDialog(300) {}
  CButton start;
  int initCalls = 0;

 protected:
  // Ties the member to the template's control 1121; both numbers must match for start to get a
  // window.
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 1121, start); }
  BOOL OnInitDialog() override {
    ++initCalls;
    return CDialog::OnInitDialog();
  }
};

TEST(DialogTest, TemplateControlsAreBoundByDataExchangeAndOkEndsTheModalLoop) {
  classlib::EnsureApplicationForTesting();
  DialogTemplate t;
  t.caption = "Test";
  t.rect = RECT{0, 0, 200, 100};
  t.items = {{"Button", "Start(&T)", 1121, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, RECT{10, 10, 90, 40}},
             {"Button", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, RECT{100, 10, 180, 40}}};
  RegisterDialogTemplate(300, t);
  BoundDialog dialog;
  // Queued before DoModal, because DoModal does not return until the dialog ends. The call runs
  // inside the dialog's own loop, after initialisation, when start is already bound.
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(dialog.start.m_hWnd);
    EXPECT_EQ(dialog.start.GetWindowText(), CString("Start(&T)"));
    ::SendMessage(dialog.GetDlgItemHandle(IDOK), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.initCalls, 1);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(dialog.start.m_hWnd, nullptr);  // went with the dialog
  BoundDialog missing;
  // No template is registered here under 301, so Create fails; the id passed to Create counts, not
  // the 300 given to the constructor.
  EXPECT_FALSE(missing.Create(301));
}

TEST(ResourceTest, IconsKeepTheirSizeAndHotSpotAndUnknownIdsLoadNothing) {
  classlib::EnsureApplicationForTesting();
  // A size of 0 asks for the picture's natural size, 24 by 20 here; any other size is drawn as
  // requested.
  RegisterIconResource(9001, [](int w, int h) {
    QImage image(w ? w : 24, h ? h : 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
  });
  // Taken before any icon is loaded, so the equal count further down shows that every object made
  // in between was released.
  int before = GdiLiveObjectCount();
  auto* own = static_cast<HICON>(LoadImage(9001, IMAGE_ICON, 0, 0, 0));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(own, &info));
  // The hot spot defaults to the centre: 24 / 2 is 12 and 20 / 2 is 10.
  EXPECT_EQ(info.xHotspot, 12u);
  EXPECT_EQ(info.yHotspot, 10u);
  // GetIconInfo hands the caller two new bitmaps, which have to be deleted apart from the icon or
  // the live count would not come back to before.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(own);
  HICON sized = LoadIcon(9001);
  ASSERT_TRUE(sized);
  // LoadIcon asks for the standard 32 pixels, not the natural 24.
  EXPECT_EQ(sized->color.width(), 32);
  DestroyIcon(sized);
  EXPECT_EQ(GdiLiveObjectCount(), before);
  EXPECT_EQ(LoadImage(9002, IMAGE_ICON, 0, 0, 0), nullptr);
  // 9001 is known, but as an icon; ids are looked up per kind of resource, so it is not found as a
  // bitmap.
  EXPECT_EQ(LoadBitmap(9001), nullptr);
}

TEST(RuntimeTest, RandomValuesStayInFifteenBitsAndRepeatForASeed) {
  crt::srand(7);
  std::vector<int> first;
  for (int i = 0; i < 1000; ++i) {
    int v = crt::rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, crt::kRandMax);
    first.push_back(v);
  }
  // The same seed starts the sequence over, so all 1000 values must come back in the same order.
  // Another call to rand in between would shift them.
  crt::srand(7);
  for (int v : first) ASSERT_EQ(crt::rand(), v);
}

}  // namespace
