// The tab control with dialog pages: tab and page layout (both passes), switching pages by code
// and by clicking, the drawn frame and tabs, title fitting, pages made from a class, the slide-in
// and the passing on of notifications.
#include "controls/CoolTabCtrl.h"

#include <QTest>

#include "controls/tests/ButtonTestSupport.h"

namespace cool_tab_test {

// A dialog page the control can make from its class.
class TestPage : public CDialog {
  DECLARE_DYNCREATE(TestPage)
};
IMPLEMENT_DYNCREATE(TestPage, CDialog)

// A window class that is not creatable from its description.
class FixedPage : public CDialog {
  DECLARE_DYNAMIC(FixedPage)
};
IMPLEMENT_DYNAMIC(FixedPage, CDialog)

}  // namespace cool_tab_test

namespace {

using cool_tab_test::FixedPage;
using cool_tab_test::TestPage;
using testing_support::Rgb;

constexpr UINT kIcon = 9101;
constexpr UINT kPageTemplate = 9102;
constexpr int W = 400, H = 200;

// The control's parent, recording the notifications that reach it.
class NotifyParent : public classlib::RecordingWindow {
 public:
  NotifyParent() : RecordingWindow(W + 20, H + 20) {}
  std::vector<std::pair<WPARAM, LPARAM>> notes;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    notes.emplace_back(wParam, lParam);
    *result = 0;
    return TRUE;
  }
};

class CoolTabCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    classlib::EnsureApplicationForTesting();
    ResetSysColorsForTesting();
    RegisterIconResource(kIcon, [](int w, int h) {
      QImage i(w ? w : 32, h ? h : 32, QImage::Format_RGB32);
      i.fill(qRgb(255, 0, 0));
      return i;
    });
    DialogTemplate t;
    t.style = WS_CHILD;
    t.rect = RECT{0, 0, 50, 50};
    RegisterDialogTemplate(kPageTemplate, t);
    parent = std::make_unique<NotifyParent>();
  }
  void TearDown() override {
    tab.reset();
    pages.clear();
    parent.reset();
  }

  // A control of W x H with the given style and pages of these titles (icon on the i-th when set).
  void Make(DWORD style, std::vector<const char*> titles, int iconOn = -1) {
    tab = std::make_unique<CCoolTabCtrl>();
    ASSERT_TRUE(tab->Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, W, H), parent.get(), 125));
    for (size_t i = 0; i < titles.size(); ++i) {
      auto page = std::make_unique<CWnd>();
      ASSERT_TRUE(page->Create("AfxWnd", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), tab.get(), 0));
      ASSERT_TRUE(tab->AddPage(page.get(), titles[i], static_cast<int>(i) == iconOn ? kIcon : 0));
      EXPECT_FALSE(page->IsWindowVisible());
      pages.push_back(std::move(page));
    }
    tab->UpdateTabs();
    classlib::ProcessEventsForTesting();
  }
  CRect Tab(int i) const { return CRect(tab->GetPageWnd(i)->m_rect); }
  CRect Placed(const CWnd& w) const {
    CRect r;
    w.GetWindowRect(&r);
    tab->ScreenToClient(&r);
    return r;
  }
  int Extent(const char* text) const {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(tab->GetTabFont());
    return dc.GetTextExtent(text).cx;
  }

  std::unique_ptr<NotifyParent> parent;
  std::unique_ptr<CCoolTabCtrl> tab;
  std::vector<std::unique_ptr<CWnd>> pages;
};

TEST_F(CoolTabCtrlTest, BottomTabsSitSideBySideAndPagesFillThePageArea) {
  Make(CCoolTabCtrl::TCS_DOWN, {"Multi-Step Motion", " Single Step ", "Other Function"}, 1);
  EXPECT_EQ(tab->GetStyle(), CCoolTabCtrl::TCS_DOWN);
  // Without an icon a tab is the text plus 9, with one plus 27.
  const int w0 = Extent("Multi-Step Motion") + 9, w1 = Extent(" Single Step ") + 27, w2 = Extent("Other Function") + 9;
  EXPECT_EQ(Tab(0), CRect(6, H - 23, 6 + w0 - 1, H - 1));
  EXPECT_EQ(Tab(1), CRect(6 + w0, H - 23, 6 + w0 + w1 - 1, H - 1));
  EXPECT_EQ(Tab(2), CRect(6 + w0 + w1, H - 23, 6 + w0 + w1 + w2 - 1, H - 1));
  EXPECT_EQ(tab->GetPageRect(), CRect(2, 2, W - 2, H - 23));
  for (auto& p : pages) EXPECT_EQ(Placed(*p), CRect(4, 4, W - 4, H - 25));
  EXPECT_EQ(tab->GetActivePage(), 0);
  EXPECT_TRUE(pages[0]->IsWindowVisible());
  EXPECT_FALSE(pages[1]->IsWindowVisible());
}

TEST_F(CoolTabCtrlTest, TopTabsAndEqualWidths) {
  Make(CCoolTabCtrl::TCS_UP | CCoolTabCtrl::TCS_MONOSPACE, {"A", "B", "C"});
  const int strip = (W - 6) - 2, share = strip / 3;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Tab(i), CRect(2 + i * share, 0, 2 + (i + 1) * share - 1, 23)) << i;
  EXPECT_EQ(tab->GetPageRect(), CRect(2, 23, W - 2, H - 2));
  EXPECT_EQ(Placed(*pages[2]), CRect(4, 25, W - 4, H - 4));
  // Style 0 counts as tabs on top.
  CCoolTabCtrl plain;
  ASSERT_TRUE(plain.Create(WS_CHILD, CRect(0, 0, 50, 50), parent.get(), 126));
  EXPECT_EQ(plain.GetStyle(), CCoolTabCtrl::TCS_UP);
}

TEST_F(CoolTabCtrlTest, TooWideTabsShareTheStripWhereWiderThanTheTabBefore) {
  const char* a = "Another quite long first page title!";
  const char* b = "Short";
  const char* c = "A rather long third page title";
  Make(CCoolTabCtrl::TCS_DOWN, {a, b, c});
  const int strip = W - 12, share = strip / 3;
  const int wa = Extent(a) + 9, wb = Extent(b) + 9, wc = Extent(c) + 9;
  ASSERT_GT(wa + wb + wc, strip);
  ASSERT_GT(wa, wc);  // so the first tab, compared with the last one, keeps its own width
  ASSERT_GT(wc, wb);
  // a is compared with c (the last of the first pass), b with a's share, c with b.
  EXPECT_EQ(Tab(0), CRect(6, H - 23, 6 + share, H - 1));
  EXPECT_EQ(Tab(1), CRect(6 + share + 1, H - 23, 6 + share + 1 + wb, H - 1));
  EXPECT_EQ(Tab(2), CRect(6 + share + 1 + wb + 1, H - 23, 6 + share + 1 + wb + 1 + share, H - 1));
}

TEST_F(CoolTabCtrlTest, SetActivePageHidesAndShowsPages) {
  Make(CCoolTabCtrl::TCS_DOWN, {"One", "Two"});
  tab->SetActivePage(1);
  EXPECT_EQ(tab->GetActivePage(), 1);
  EXPECT_FALSE(pages[0]->IsWindowVisible());
  EXPECT_TRUE(pages[1]->IsWindowVisible());
  // The active index again changes nothing, even a page hidden meanwhile stays hidden.
  pages[1]->ShowWindow(SW_HIDE);
  tab->SetActivePage(1);
  EXPECT_FALSE(pages[1]->IsWindowVisible());
  pages[1]->ShowWindow(SW_SHOW);
  // Beyond the last page: the current page is only hidden.
  tab->SetActivePage(5);
  EXPECT_EQ(tab->GetActivePage(), 1);
  EXPECT_FALSE(pages[1]->IsWindowVisible());
  EXPECT_FALSE(pages[0]->IsWindowVisible());
  EXPECT_EQ(tab->GetPageWnd(2), nullptr);
  EXPECT_EQ(tab->GetPageWnd(-1), nullptr);
  EXPECT_EQ(tab->AddPage(static_cast<CWnd*>(nullptr), "none", 0), nullptr);
  EXPECT_EQ(tab->GetPageCount(), 2);
}

TEST_F(CoolTabCtrlTest, ClickingATabActivatesItsPage) {
  Make(CCoolTabCtrl::TCS_DOWN, {"One", "Two", "Three"});
  QWidget* w = tab->m_hWnd->widget;
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(Tab(2).left + 2, Tab(2).top + 5));
  EXPECT_EQ(tab->GetActivePage(), 2);
  EXPECT_TRUE(pages[2]->IsWindowVisible());
  EXPECT_FALSE(pages[0]->IsWindowVisible());
  // On the active tab, or outside every tab, nothing changes.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(Tab(2).left + 2, Tab(2).top + 5));
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(W - 3, H - 5));
  EXPECT_EQ(tab->GetActivePage(), 2);
  EXPECT_TRUE(pages[2]->IsWindowVisible());
  // A tab's rectangle excludes its right edge, and the next tab starts after it.
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(Tab(0).right, Tab(0).top + 5));
  EXPECT_EQ(tab->GetActivePage(), 2);
  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(Tab(0).right - 1, Tab(0).top + 5));
  EXPECT_EQ(tab->GetActivePage(), 0);
}

TEST_F(CoolTabCtrlTest, FrameAndBottomTabsAreDrawn) {
  Make(CCoolTabCtrl::TCS_DOWN, {"One", "Two"});
  for (auto& p : pages) p->ShowWindow(SW_HIDE);  // look under the pages
  tab->Invalidate();
  QImage img = tab->Grab();
  const QRgb white = Rgb(RGB(255, 255, 255)), black = Rgb(0), face = Rgb(GetSysColor(COLOR_BTNFACE)),
             shadow = Rgb(GetSysColor(COLOR_BTNSHADOW));
  // The page rectangle's 3-D frame: white top and left, black bottom and right.
  EXPECT_EQ(img.pixel(2, 2), white);
  EXPECT_EQ(img.pixel(2, 50), white);
  EXPECT_EQ(img.pixel(W - 3, 50), black);
  EXPECT_EQ(img.pixel(200, H - 24), black);
  EXPECT_EQ(img.pixel(W / 2, H / 2), face);
  // The active tab covers the frame's bottom line and joins the page; an inactive one does not.
  const CRect a = Tab(0), b = Tab(1);
  EXPECT_EQ(img.pixel(a.left + 6, H - 24), face);
  EXPECT_EQ(img.pixel(b.left + 6, H - 24), black);
  // Lines of the active tab (drawn from top - 1) and of the inactive one (to bottom - 1).
  EXPECT_EQ(img.pixel(a.left, a.top - 1), white);
  EXPECT_EQ(img.pixel(a.right, a.top + 3), black);
  EXPECT_EQ(img.pixel(a.left + 5, a.bottom), black);
  EXPECT_EQ(img.pixel(a.left + 5, a.bottom - 1), shadow);
  EXPECT_EQ(img.pixel(a.right - 1, a.top + 3), shadow);
  EXPECT_EQ(img.pixel(b.left, b.top + 1), white);
  EXPECT_EQ(img.pixel(b.left + 5, b.bottom - 1), black);
  EXPECT_EQ(img.pixel(b.left + 5, b.bottom - 2), shadow);
}

TEST_F(CoolTabCtrlTest, TitleStartsFivePixelsInAndAnIconTakesEighteen) {
  Make(CCoolTabCtrl::TCS_UP, {"MMM", "MMM"}, 1);
  for (auto& p : pages) p->ShowWindow(SW_HIDE);
  tab->Invalidate();
  QImage img = tab->Grab();
  const QRgb black = Rgb(0);
  auto firstTextColumn = [&](const CRect& r) {
    for (int x = r.left + 1; x < r.right - 2; ++x)
      for (int y = r.top + 4; y < r.bottom; ++y)
        if (img.pixel(x, y) == black) return x;
    return -1;
  };
  const CRect a = Tab(0), b = Tab(1);
  const int plain = firstTextColumn(a);
  EXPECT_GE(plain, a.left + 5);
  EXPECT_LE(plain, a.left + 7);
  // The icon, 16 x 16 at left + 5 and top + 3 (an inactive top tab starts 2 lower).
  const QRgb red = qRgb(255, 0, 0);
  EXPECT_EQ(img.pixel(b.left + 5, b.top + 2 + 3), red);
  EXPECT_EQ(img.pixel(b.left + 20, b.top + 2 + 18), red);
  EXPECT_NE(img.pixel(b.left + 21, b.top + 2 + 10), red);
  int x = b.left + 23;
  while (x < b.right && img.pixel(x, b.top + 2 + 10) != black) ++x;
  EXPECT_EQ(x - b.left - 18, plain - a.left);
}

TEST_F(CoolTabCtrlTest, TitlesAreCutToFit) {
  Make(CCoolTabCtrl::TCS_DOWN, {"x"});
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(tab->GetTabFont());
  const CString title = "Multi-Step Motion Program";  // 25 characters
  const int full = dc.GetTextExtent(title).cx;
  struct Case {
    int space;
    CString want;
  } cases[] = {
      {full, title},                                   // fits
      {full - 1, CString(title.str().substr(0, 21)) + "..."},  // one cut, then 2 more
      {1, CString(title.str().substr(0, 3)) + "..."},  // 10 cuts and 2 more: 22 fewer
  };
  for (const Case& c : cases) EXPECT_EQ(CCoolTabCtrl::FitTitle(&dc, title, c.space), c.want) << c.space;
  // Characters, not bytes, are cut.
  EXPECT_EQ(CCoolTabCtrl::FitTitle(&dc, "多步运动多步运动", 1), CString("..."));
  EXPECT_EQ(CCoolTabCtrl::FitTitle(&dc, "", 0), CString(""));
}

TEST_F(CoolTabCtrlTest, PagesMadeFromAClassAreOwnedAndFailuresAddNothing) {
  Make(CCoolTabCtrl::TCS_DOWN, {});
  EXPECT_TRUE(tab->AddPage(RUNTIME_CLASS(TestPage), kPageTemplate, "Made", 0));
  EXPECT_FALSE(tab->AddPage(RUNTIME_CLASS(FixedPage), kPageTemplate, "Fixed", 0));
  EXPECT_FALSE(tab->AddPage(RUNTIME_CLASS(TestPage), 9999, "No template", 0));
  EXPECT_FALSE(tab->AddPage(static_cast<const CRuntimeClass*>(nullptr), kPageTemplate, "None", 0));
  ASSERT_EQ(tab->GetPageCount(), 1);
  CoolTabPage* made = tab->GetPageWnd(0);
  EXPECT_TRUE(made->m_bOwned);
  EXPECT_EQ(made->m_strTitle, "Made");
  ASSERT_NE(made->m_pWnd, nullptr);
  EXPECT_EQ(made->m_pWnd->GetParent(), tab.get());
  EXPECT_TRUE(made->m_pWnd->GetRuntimeClass()->IsDerivedFrom(RUNTIME_CLASS(TestPage)));
  tab->UpdateTabs();
  EXPECT_TRUE(made->m_pWnd->IsWindowVisible());
  HWND page = made->m_pWnd->m_hWnd;
  tab.reset();
  EXPECT_FALSE(IsWindow(page));
  EXPECT_STREQ(RUNTIME_CLASS(CCoolTabCtrl)->m_lpszClassName, "CCoolTabCtrl");
}

TEST_F(CoolTabCtrlTest, ANewPageSlidesInFromTheLeft) {
  Make(CCoolTabCtrl::TCS_DOWN | CCoolTabCtrl::TCS_ANIMATE, {"One", "Two"});
  const CRect area = tab->GetPageArea();
  const int Wa = area.Width(), step = Wa / 10;
  for (int round = 0; round < 2; ++round) {  // the second slide starts afresh
    const int to = round == 0 ? 1 : 0;
    tab->SetActivePage(to);
    CWnd& page = *pages[static_cast<size_t>(to)];
    EXPECT_FALSE(page.IsWindowVisible());  // not before the first step
    std::vector<int> xs;
    for (int k = 0; k < 11; ++k) {
      tab->SendMessage(WM_TIMER, CCoolTabCtrl::kSlideTimer, 0);
      xs.push_back(Placed(page).left);
      if (k < 10) {
        EXPECT_EQ(Placed(page).Width(), Wa - 1);
        EXPECT_EQ(Placed(page).top, area.top);
      }
    }
    EXPECT_TRUE(page.IsWindowVisible());
    std::vector<int> want{11 - Wa};
    for (int k = 9; k >= 1; --k) want.push_back(1 - k * step);
    want.push_back(area.left);
    EXPECT_EQ(xs, want);
    EXPECT_EQ(Placed(page), area);
  }
}

TEST_F(CoolTabCtrlTest, NotificationsOfPagesGoOnToTheParent) {
  Make(CCoolTabCtrl::TCS_DOWN, {"One"});
  int payload = 7;
  EXPECT_EQ(pages[0]->GetParent()->SendMessage(WM_NOTIFY, 1234, reinterpret_cast<LPARAM>(&payload)), 0);
  ASSERT_EQ(parent->notes.size(), 1u);
  EXPECT_EQ(parent->notes[0].first, 1234u);
  EXPECT_EQ(parent->notes[0].second, reinterpret_cast<LPARAM>(&payload));
}

}  // namespace
