// Popup menus as the operator meets them: a menu loaded from a resource, shown at a point with
// its alignment, chosen from with the mouse buttons and the keys, its choice posted to the owner.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <string>
#include <vector>

#include "platform/classlib/Menu.h"
#include "platform/classlib/TestSupport.h"

namespace {

using classlib::ProcessEventsForTesting;
using classlib::RecordingWindow;
using classlib::WhenPopupMenuShown;

// An arbitrary id: SetUp registers the menu under it and loads it back by the same number, so the
// two uses have to agree.
constexpr UINT kMenuId = 901;

// Each test gets a fresh fixture, so the members start empty per test but are shared by all cases
// looped over inside one test.
class PopupMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    classlib::EnsureApplicationForTesting();
    // The resource is a bar with one entry, the popup at position 0, and its four children are
    // what the tests see. GetSubMenu(0) reaches them; the bar itself is never tracked.
    RegisterMenuResource(kMenuId, {{MF_POPUP, 0, "popup", {{MF_STRING, 11, "One(&O)", {}},
                                                           {MF_SEPARATOR, 0, "", {}},
                                                           {MF_STRING, 12, "Two(&T)", {}},
                                                           {MF_GRAYED, 13, "Off(&F)", {}}}}});
    ASSERT_TRUE(m_menu.LoadMenu(kMenuId));
    m_popup = m_menu.GetSubMenu(0);
    ASSERT_NE(m_popup, nullptr);
  }

  // Tracks the popup at (x, y) with flags; drive runs on the shown menu. Returns what
  // TrackPopupMenu returned, after the posted messages were handled.
  BOOL Track(UINT flags, int x, int y, const std::function<void(QMenu*)>& drive) {
    // Cleared first, so a true left by an earlier call cannot hide a menu that failed to appear.
    // The callback is registered before TrackPopupMenu because that call returns only after the
    // menu has closed.
    m_shown = false;
    WhenPopupMenuShown([&](QMenu* menu) {
      m_shown = menu != nullptr;
      if (menu) {
        // Geometry and texts are copied while the menu is up, since the tests read them after it
        // has closed.
        m_geometry = menu->geometry();
        m_texts.clear();
        for (QAction* a : menu->actions())
          if (!a->isSeparator()) m_texts.push_back(a->text().toStdString());
        drive(menu);
      }
    });
    BOOL result = m_popup->TrackPopupMenu(flags, x, y, &m_owner);
    // The choice is posted, not sent, so it reaches m_owner only once events are processed;
    // without this step commands would still be empty when the test looks.
    ProcessEventsForTesting();
    return result;
  }

  // Matches the whole text including the mnemonic mark, so "One(&O)" is found and "One" gives
  // null.
  static QAction* Item(QMenu* menu, const char* text) {
    for (QAction* a : menu->actions())
      if (a->text() == QString::fromUtf8(text)) return a;
    return nullptr;
  }
  static void Click(QMenu* menu, const char* text, Qt::MouseButton button) {
    QAction* item = Item(menu, text);
    // A failed ASSERT leaves only this helper, not the calling test; the menu then simply gets no
    // click.
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(menu, button, {}, menu->actionGeometry(item).center());
  }

  RecordingWindow m_owner;
  CMenu m_menu;
  CMenu* m_popup = nullptr;
  bool m_shown = false;
  QRect m_geometry;
  std::vector<std::string> m_texts;
};

TEST_F(PopupMenuTest, TheMenuStandsAtThePointByItsAlignmentAndShowsTheResourceItems) {
  struct Case {
    const char* name;
    UINT flags;
    int expectedLeftFromX;  // 0: left edge at x; 1: centre at x; 2: right edge at x
  };
  const Case cases[] = {{"left", TPM_LEFTALIGN, 0}, {"centre", TPM_CENTERALIGN, 1}, {"right", TPM_RIGHTALIGN, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Track(c.flags, 300, 200, [](QMenu*) {});
    ASSERT_TRUE(m_shown);
    EXPECT_EQ(m_texts, (std::vector<std::string>{"One(&O)", "Two(&T)", "Off(&F)"}));
    EXPECT_EQ(m_geometry.top(), 200);
    const int width = m_geometry.width();
    // With a width of 120 the expected left edges are 300, 240 and 180. An odd width rounds down:
    // 121 / 2 is 60, so the centred menu also starts at 240.
    const int left = c.expectedLeftFromX == 0 ? 300 : c.expectedLeftFromX == 1 ? 300 - width / 2 : 300 - width;
    EXPECT_EQ(m_geometry.left(), left);
    EXPECT_TRUE(m_owner.commands.empty());  // closed without a choice
  }
}

TEST_F(PopupMenuTest, TheChoiceIsPostedToTheOwnerOrReturned) {
  struct Case {
    const char* name;
    UINT flags;
    std::function<void(QMenu*)> drive;
    UINT posted;  // 0: nothing
    // Without TPM_RETURNCMD this is TRUE even when nothing was chosen; with it, it is the chosen
    // id, 12 in the last case, and nothing is posted.
    BOOL result;
  };
  const Case cases[] = {
      {"left click", TPM_LEFTALIGN, [](QMenu* m) { Click(m, "Two(&T)", Qt::LeftButton); }, 12, TRUE},
      {"mnemonic key", TPM_CENTERALIGN, [](QMenu* m) { QTest::keyClick(m, Qt::Key_O); }, 11, TRUE},
      {"right click with right-button tracking", TPM_CENTERALIGN | TPM_RIGHTBUTTON,
       [](QMenu* m) { Click(m, "Two(&T)", Qt::RightButton); }, 12, TRUE},
      {"right click without it chooses nothing, the left button still does", TPM_LEFTALIGN,
       [](QMenu* m) {
         // The two clicks aim at different items, so the posted id tells which one chose: 11 is
         // the left click, 12 would be the right.
         Click(m, "Two(&T)", Qt::RightButton);
         EXPECT_TRUE(m->isVisible());
         Click(m, "One(&O)", Qt::LeftButton);
       },
       11, TRUE},
      {"a greyed item is not chosen", TPM_LEFTALIGN,
       [](QMenu* m) {
         Click(m, "Off(&F)", Qt::LeftButton);
         // The click on the greyed item leaves the menu open, so Escape ends the tracking; had the
         // item been chosen, 13 would have been posted.
         QTest::keyClick(m, Qt::Key_Escape);
       },
       0, TRUE},
      {"Escape closes it", TPM_LEFTALIGN, [](QMenu* m) { QTest::keyClick(m, Qt::Key_Escape); }, 0, TRUE},
      {"returned, not posted", TPM_RETURNCMD, [](QMenu* m) { Click(m, "Two(&T)", Qt::LeftButton); }, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The owner outlives the case, so an earlier choice would otherwise be counted again.
    m_owner.commands.clear();
    EXPECT_EQ(Track(c.flags, 300, 200, c.drive), c.result);
    EXPECT_TRUE(m_shown);
    EXPECT_FALSE(QApplication::activePopupWidget());
    if (c.posted) {
      ASSERT_EQ(m_owner.commands.size(), 1u);
      EXPECT_EQ(m_owner.commands[0].id, c.posted);
      // A menu choice carries notification code 0, which sets it apart from a control's
      // notification.
      EXPECT_EQ(m_owner.commands[0].code, 0u);
    } else {
      EXPECT_TRUE(m_owner.commands.empty());
    }
  }
}

}  // namespace
