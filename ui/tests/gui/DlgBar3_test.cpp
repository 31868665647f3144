// The I/O panel over the card simulator, driven as an operator drives it: choose the card, press
// output buttons and enable boxes, let the page's timer refresh the lamps, and check what reached
// the card and what the lamps show.
#include "ui/DlgBar3.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <string>

#include "core/tests/CardTestSupport.h"
#include "platform/classlib/TestSupport.h"
#include "resources/Resources.h"

namespace {

constexpr int kRed = 0, kGreen = 1, kBlue = 2;

class DlgBar3Test : public CardSimTest {
 protected:
  void SetUp() override {
    CardSimTest::SetUp();
    classlib::EnsureApplicationForTesting();
    resources::InstallIoPanelResources();
    for (int& level : g_nOutputState) level = 1;
    g_nLangVer = 0;
  }

  // Makes the page as the tab control does: the object, then its window inside a host. The
  // tests refresh the lamps themselves, at the step they choose, so the page's own timer is
  // stopped: it would refresh them whenever the event loop runs, on a loaded machine between
  // any two steps (with a library function taken away, or the card model changed).
  void Open() {
    OpenWithTimer();
    m_page->KillTimer(CDlgBar_3::kRefreshTimer);
  }
  void OpenWithTimer() {
    m_page = std::make_unique<CDlgBar_3>();
    ASSERT_TRUE(m_page->Create(CDlgBar_3::IDD, &m_host));
  }
  // One refresh as the page's timer makes it.
  void Refresh() { ::SendMessage(m_page->m_hWnd, WM_TIMER, CDlgBar_3::kRefreshTimer, 0); }
  void Click(int id) { ::SendMessage(m_page->GetDlgItemHandle(id), BM_CLICK, 0, 0); }
  void ChooseCard(int item) {
    HWND combo = m_page->GetDlgItemHandle(CDlgBar_3::kCardCombo);
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessage(m_page->m_hWnd, WM_COMMAND, MAKEWPARAM(CDlgBar_3::kCardCombo, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(combo));
  }
  int LampState(int id) { return m_page->Lamp(id)->GetLampState(); }
  std::string Text(int id) {
    CString text;
    m_page->GetDlgItemText(id, text);
    return text.GetString();
  }
  bool Shown(int id) { return (m_page->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }
  int CardItems() {
    return static_cast<int>(::SendMessage(m_page->GetDlgItemHandle(CDlgBar_3::kCardCombo), CB_GETCOUNT, 0, 0));
  }

  classlib::RecordingWindow m_host{1000, 320};
  std::unique_ptr<CDlgBar_3> m_page;
};

TEST_F(DlgBar3Test, MakingThePageSwitchesOffEveryOutputOfCardOneOnly) {
  Open();
  std::string expected;
  for (int n = 1; n <= 24; ++n) expected += "outport_bit(1," + std::to_string(n) + ",1)\n";
  EXPECT_EQ(TakeLog(), expected);
}

TEST_F(DlgBar3Test, StandardInputsShowHighRedAndLowGreenOfTheChosenCard) {
  Sim().sim_set_input(1, 3, 0);
  Sim().sim_set_input(2, 5, 0);
  Open();
  Refresh();
  EXPECT_EQ(LampState(CDlgBar_3::kInputLamp[2]), kGreen);
  EXPECT_EQ(LampState(CDlgBar_3::kInputLamp[3]), kRed);
  EXPECT_EQ(LampState(CDlgBar_3::kInputLamp[4]), kRed);
  ChooseCard(1);
  Refresh();
  EXPECT_EQ(LampState(CDlgBar_3::kInputLamp[2]), kRed);
  EXPECT_EQ(LampState(CDlgBar_3::kInputLamp[4]), kGreen);
}

// Left to itself, the page's timer follows an input while the event loop runs.
TEST_F(DlgBar3Test, ThePagesTimerRefreshesTheLampsByItself) {
  OpenWithTimer();
  Sim().sim_set_input(1, 7, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return LampState(CDlgBar_3::kInputLamp[6]) == kGreen; }, 60000));
  Sim().sim_set_input(1, 7, 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return LampState(CDlgBar_3::kInputLamp[6]) == kRed; }, 60000));
}

// Origin, slow-down and alarm lamps: the switch's reading against the configured active level.
TEST_F(DlgBar3Test, SpecificInputsCompareTheReadingWithTheActiveLevel) {
  const double inf = INFINITY;
  ASSERT_EQ(Sim().sim_place_switches(2, -inf, inf, -10, 10), 0);  // axis 2 stands on its origin
  ASSERT_EQ(Sim().sim_set_axis_input(3, kSimSlowDown, 1), 0);
  ASSERT_EQ(Sim().sim_set_axis_input(5, kSimAlarm, 1), 0);
  ASSERT_EQ(g_CardDispatcher.check_home(2), 1);
  ASSERT_EQ(g_CardDispatcher.check_home(1), 0);
  ASSERT_EQ(g_CardDispatcher.check_SD(3), 1);
  ASSERT_EQ(g_CardDispatcher.check_alarm(5), 1);
  g_nOrgEffLev[0] = 0;
  g_nOrgEffLev[1] = 1;
  g_nOrgEffLev[2] = 5;  // no level of its own: the lamp is left
  g_nSdEffLev[2] = 0;
  g_nAlarmEffLev[0] = 1;
  g_nAlarmEffLev[4] = 1;
  Open();
  Refresh();
  EXPECT_EQ(LampState(CDlgBar_3::kOrgLamp[0]), kRed);    // 0 at level 0
  EXPECT_EQ(LampState(CDlgBar_3::kOrgLamp[1]), kRed);    // 1 at level 1
  EXPECT_EQ(LampState(CDlgBar_3::kOrgLamp[2]), kRed);    // left at its first state
  EXPECT_EQ(LampState(CDlgBar_3::kSdLamp[2]), kGreen);   // 1 against level 0
  EXPECT_EQ(LampState(CDlgBar_3::kAlarmLamp), kGreen);   // card 1's alarm: 0 against level 1
  g_nOrgEffLev[1] = 0;
  ChooseCard(1);
  Refresh();
  EXPECT_EQ(LampState(CDlgBar_3::kAlarmLamp), kRed);     // axis 5: 1 at level 1
  ChooseCard(0);
  Refresh();
  EXPECT_EQ(LampState(CDlgBar_3::kOrgLamp[1]), kGreen);  // 1 against level 0
}

TEST_F(DlgBar3Test, LimitLampsTellWhichSideIsHit) {
  const double inf = INFINITY;
  ASSERT_EQ(Sim().sim_place_switches(1, -inf, 0, -inf, -inf), 0);  // on the positive limit
  ASSERT_EQ(Sim().sim_place_switches(2, 0, inf, -inf, -inf), 0);   // on the negative limit
  ASSERT_EQ(Sim().sim_place_switches(4, 0, 0, -inf, -inf), 0);     // on both
  ASSERT_EQ(g_CardDispatcher.check_limit(1), 1);
  ASSERT_EQ(g_CardDispatcher.check_limit(2), -1);
  ASSERT_EQ(g_CardDispatcher.check_limit(3), 0);
  ASSERT_EQ(g_CardDispatcher.check_limit(4), 2);
  g_nElEffLev[3] = 1;
  Open();
  Refresh();
  struct Row {
    int k, plus, minus;
  };
  // hit XOR level: level 0 for axes 1-3, 1 for axis 4.
  for (Row r : {Row{0, kGreen, kRed}, Row{1, kRed, kGreen}, Row{2, kRed, kRed}, Row{3, kRed, kRed}}) {
    SCOPED_TRACE(r.k);
    EXPECT_EQ(LampState(CDlgBar_3::kLimitPlusLamp[r.k]), r.plus);
    EXPECT_EQ(LampState(CDlgBar_3::kLimitMinusLamp[r.k]), r.minus);
  }
}

// A missing library function (-100) leaves the standard lamps and turns the specific ones blue;
// an unknown card model reads the standard inputs as -1, blue.
TEST_F(DlgBar3Test, UnreadableInputsShowBlueOrAreLeft) {
  Sim().sim_set_input(1, 1, 0);
  Open();
  Refresh();
  ASSERT_EQ(LampState(CDlgBar_3::kInputLamp[0]), kGreen);
  auto& lib = g_CardDispatcher.m_Zrv32Lib;
  auto checkin = lib.checkin_bit;
  auto home = lib.check_home;
  auto sd = lib.check_SD;
  auto alarm = lib.check_alarm;
  auto limit = lib.check_limit;
  lib.checkin_bit = nullptr;
  lib.check_home = nullptr;
  lib.check_SD = nullptr;
  lib.check_alarm = nullptr;
  lib.check_limit = nullptr;
  Refresh();
  lib.checkin_bit = checkin;
  lib.check_home = home;
  lib.check_SD = sd;
  lib.check_alarm = alarm;
  lib.check_limit = limit;
  EXPECT_EQ(LampState(CDlgBar_3::kInputLamp[0]), kGreen);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(LampState(CDlgBar_3::kOrgLamp[k]), kBlue);
    EXPECT_EQ(LampState(CDlgBar_3::kSdLamp[k]), kBlue);
    EXPECT_EQ(LampState(CDlgBar_3::kLimitPlusLamp[k]), kBlue);
    EXPECT_EQ(LampState(CDlgBar_3::kLimitMinusLamp[k]), kBlue);
  }
  EXPECT_EQ(LampState(CDlgBar_3::kAlarmLamp), kBlue);
  EXPECT_FALSE(m_page->GetDlgItem(CDlgBar_3::kAlarmLamp)->IsWindowEnabled());

  g_CardDispatcher.m_nCardType = 7;
  Refresh();
  g_CardDispatcher.m_nCardType = 1;
  EXPECT_EQ(LampState(CDlgBar_3::kInputLamp[0]), kBlue);
  Refresh();
  EXPECT_EQ(LampState(CDlgBar_3::kInputLamp[0]), kGreen);
  EXPECT_TRUE(m_page->GetDlgItem(CDlgBar_3::kInputLamp[0])->IsWindowEnabled());
}

TEST_F(DlgBar3Test, OutputButtonsToggleFromTheLevelLastWrittenOnEitherCard) {
  Open();
  TakeLog();
  const int out3 = CDlgBar_3::kOutputFirst + 2;
  Click(out3);
  EXPECT_EQ(TakeLog(), "outport_bit(1,3,0)\n");
  EXPECT_EQ(Sim().sim_get_output(1, 3), 0);
  EXPECT_EQ(g_nOutputState[2], 0);
  QImage on = m_page->GetDlgItem(out3)->Grab();
  ChooseCard(1);
  Click(out3);  // output 3 stands on: the press switches card 2's output 3 off
  EXPECT_EQ(TakeLog(), "outport_bit(2,3,1)\n");
  EXPECT_EQ(Sim().sim_get_output(1, 3), 0);
  QImage off = m_page->GetDlgItem(out3)->Grab();
  // Green while on, red while off.
  QColor onFace = on.pixelColor(6, 6), offFace = off.pixelColor(6, 6);
  EXPECT_GT(onFace.green(), onFace.red());
  EXPECT_GT(offFace.red(), offFace.green());
}

TEST_F(DlgBar3Test, EnableBoxesSwitchTheInputsOfTheRowsAxis) {
  UseModel(2);  // the model with all four enable functions
  Open();
  EXPECT_EQ(m_page->IsDlgButtonChecked(CDlgBar_3::kEnableOrg[0]), 1u);
  TakeLog();
  Click(CDlgBar_3::kEnableOrg[1]);
  Click(CDlgBar_3::kEnableSd[3]);
  ChooseCard(1);
  Click(CDlgBar_3::kEnableLimit[0]);
  Click(CDlgBar_3::kEnableAlarm);
  Click(CDlgBar_3::kEnableAlarm);
  Click(CDlgBar_3::kEnableOrg[1]);
  EXPECT_EQ(TakeLog(),
            "enable_org(2,0)\nenable_sd(4,0)\nenable_el(5,0)\nenable_alm(5,0)\nenable_alm(5,1)\n"
            "enable_org(6,1)\n");
}

TEST_F(DlgBar3Test, TheCardModelHidesTheInputsAndOutputsItLacks) {
  struct Case {
    int model;
    bool inputs17;
    bool outputs17;
  };
  for (Case c : {Case{0, false, true}, Case{1, false, false}, Case{2, true, true}}) {
    SCOPED_TRACE(c.model);
    g_nCtrler = c.model;
    Open();
    EXPECT_EQ(Shown(CDlgBar_3::kInputLamp[16]), c.inputs17);
    EXPECT_EQ(Shown(CDlgBar_3::kInputLamp[17]), c.inputs17);
    EXPECT_EQ(Shown(CDlgBar_3::kInputLabel17 + 1), c.inputs17);
    EXPECT_TRUE(Shown(CDlgBar_3::kInputLamp[15]));
    EXPECT_EQ(Shown(CDlgBar_3::kOutputFirst + 16), c.outputs17);
    EXPECT_EQ(Shown(CDlgBar_3::kOutputFirst + 23), c.outputs17);
    EXPECT_EQ(Shown(CDlgBar_3::kOutputLabel17 + 7), c.outputs17);
    EXPECT_TRUE(Shown(CDlgBar_3::kOutputFirst + 15));
  }
}

TEST_F(DlgBar3Test, TextsCardItemsAndRowLettersByLanguage) {
  g_nLangVer = 1;
  Open();
  EXPECT_EQ(Text(1293), "减速");
  EXPECT_EQ(Text(1259), " 说明： 绿色 = 低电平， 红色 = 高电平");
  EXPECT_EQ(CardItems(), 2);
  ChooseCard(1);
  EXPECT_EQ(Text(CDlgBar_3::kRowLabel[0]), "A");
  EXPECT_EQ(Text(CDlgBar_3::kRowLabel[3]), "D");
  ChooseCard(0);
  EXPECT_EQ(Text(CDlgBar_3::kRowLabel[3]), "T");

  g_nLangVer = 0;
  g_nCardCount = 1;
  Open();
  EXPECT_EQ(Text(1307), " Description: Click the button to switch the signal output.");
  EXPECT_EQ(CardItems(), 1);

  g_nLangVer = 5;  // neither language: the template's texts and no card items
  Open();
  EXPECT_EQ(Text(1052), "Limit+");
  EXPECT_EQ(CardItems(), 0);
}

}  // namespace
