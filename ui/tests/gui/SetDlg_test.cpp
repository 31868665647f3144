// The jog and home setting dialogs driven as an operator drives them: type into the edits, choose
// the card and the home directions, press Save and Exit, answer the boxes, and check what reaches
// the parameters, sysparam.cfg and the message boxes.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <string>

#include "core/Messages.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "core/tests/TestFolder.h"
#include "platform/classlib/TestSupport.h"
#include "platform/win32/MessageBoxRecorder.h"
#include "ui/HomeSetDlg.h"
#include "ui/PtoPSetDlg.h"

namespace {

// Runs body once the modal loop of the dialog is running; body ends by pressing Exit.
void WhenRunning(std::function<void()> body) { QTimer::singleShot(0, std::move(body)); }

// SendMessage returns only after the button's handler has run, message boxes included, so a test
// can check the result on the next line.
void Click(CWnd& dialog, int id) { ::SendMessage(dialog.GetDlgItemHandle(id), BM_CLICK, 0, 0); }
// Replaces the whole text of the edit, so a test need not clear it first. The parameters keep
// their old values until a save goes through.
void Type(CWnd& dialog, int id, const char* text) { dialog.SetDlgItemText(id, text); }
std::string Text(CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return text.GetString();
}
// Chooses a combo item as the operator does: the selection, then the notification.
void Choose(CWnd& dialog, int id, int item) {
  // CB_SETCURSEL changes the selection without telling the parent, so the CBN_SELCHANGE is sent by
  // hand. Without it the dialog would not learn that another card was chosen.
  HWND combo = dialog.GetDlgItemHandle(id);
  ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  ::SendMessage(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}
// Gives the zero-based item, or -1 (CB_ERR) when nothing is chosen.
int Selection(CWnd& dialog, int id) {
  return static_cast<int>(::SendMessage(dialog.GetDlgItemHandle(id), CB_GETCURSEL, 0, 0));
}

constexpr int kCard = CAxisGroupSetDlg::kCardCombo;
constexpr int kSave = CAxisGroupSetDlg::kSaveButton;
// Jog edits: start-up speed, maximum speed, acceleration, step distance of column 1 (and 4).
constexpr int kJogLow1 = 1152, kJogHigh1 = 1156, kJogHigh4 = 1159, kJogAcc1 = 1054, kJogStep4 = 1069;
// Home edits: maximum speed and compensation of column 1 and 2.
constexpr int kHomeHigh1 = 1156, kHomeExp1 = 1027, kHomeExp2 = 1028;

// The dialogs work on global parameters, so these are reset before and after each test. Each test
// writes to its own folder, and the recorder answers the message boxes, with IDOK unless a test
// sets another answer.
class SetDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    classlib::EnsureApplicationForTesting();
    // The reset has to come before GiveEverySpeed, as it would put the speeds back to 0.
    ResetSysParam();
    GiveEverySpeed();
    g_nLangVer = 0;
    g_strSysParamPath = m_folder.File("sysparam.cfg");
  }
  // The dialogs save a zero speed of no axis: every jog and home speed of the built-in
  // parameters (all 0) becomes kSpeed.
  static constexpr double kSpeed = 1.0;
  // Covers the axes of both cards, as a test may save either one. Steps and compensations are left
  // at 0, which the refusal tests rely on when they check that nothing was stored.
  static void GiveEverySpeed() {
    for (int a = 0; a < kParamAxes; ++a)
      for (auto* v : {g_dbPMoveSetLowSpd, g_dbPMoveSetHighSpd, g_dbPMoveSetAccSpd, g_dbLowSpd,
                      g_dbHighSpd, g_dbAccSpd})
        v[a] = kSpeed;
  }
  void TearDown() override { ResetSysParam(); }

  std::string File() const { return ReadWholeFile(m_folder.File("sysparam.cfg")); }
  // An empty text counts as not saved, so a file without content would not pass for a save.
  bool Saved() const { return !File().empty(); }

  TestFolder m_folder;
  win32::MessageBoxRecorder m_boxes{IDOK};
};

// The speeds 100 to 107 make each axis recognisable: card 1 holds indices 0 to 3, so column 4
// shows 103, and 104 is the first axis of card 2.
TEST_F(SetDlgTest, JogSaveStoresTheShownCardAndWritesTheFile) {
  for (int a = 0; a < 8; ++a) g_dbPMoveSetHighSpd[a] = 100 + a;
  CPtoPSetDlg dialog;
  // Queued before DoModal, which does not return until Exit is pressed. The body may hold
  // references to locals because it runs inside that call.
  WhenRunning([&] {
    EXPECT_EQ(Text(dialog, kJogHigh1), "100");
    EXPECT_EQ(Text(dialog, kJogHigh4), "103");
    EXPECT_EQ(Text(dialog, kSave), "No.1 Card Save(&S)");
    EXPECT_EQ(Text(dialog, CAxisGroupSetDlg::kCaptionFirst + 3), "T");
    Type(dialog, kJogLow1, "12.5");
    Type(dialog, kJogHigh1, "250");
    Type(dialog, kJogAcc1, "40");
    Type(dialog, kJogStep4, "0.75");
    Click(dialog, kSave);
    Click(dialog, CPtoPSetDlg::kExitButton);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The question is the only box: a save that succeeds reports nothing more.
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Are you sure to save it?"});
  EXPECT_EQ(g_dbPMoveSetLowSpd[0], 12.5);
  EXPECT_EQ(g_dbPMoveSetHighSpd[0], 250);
  EXPECT_EQ(g_dbPMoveSetAccSpd[0], 40);
  EXPECT_EQ(g_dbPMoveSetStep[3], 0.75);
  EXPECT_EQ(g_dbPMoveSetHighSpd[4], 104);  // card 2 untouched
  std::string file = File();
  // Keys in the file carry the zero-based axis index, numbers have six decimals and lines end in
  // CR LF.
  EXPECT_NE(file.find("[PMoveSetHighSpd[0]]=250.000000\r\n"), std::string::npos);
  EXPECT_NE(file.find("[PMoveSetStep[3]]=0.750000\r\n"), std::string::npos);
}

// Column 4 stands for index card * 4 + 3. With steps 10 to 17, card item 1 shows index 7, which is
// 17, and card item 0 shows index 3, which is 13.
TEST_F(SetDlgTest, SwitchingTheCardShowsItsAxesAndDropsUnsavedEdits) {
  for (int a = 0; a < 8; ++a) g_dbPMoveSetStep[a] = 10 + a;
  CPtoPSetDlg dialog;
  WhenRunning([&] {
    Type(dialog, kJogStep4, "999");  // never saved
    Choose(dialog, kCard, 1);
    EXPECT_EQ(Text(dialog, kJogStep4), "17");
    EXPECT_EQ(Text(dialog, kSave), "No.2 Card Save(&S)");
    EXPECT_EQ(Text(dialog, CAxisGroupSetDlg::kCaptionFirst), "A");
    EXPECT_EQ(Text(dialog, CAxisGroupSetDlg::kCaptionFirst + 3), "D");
    // Saved while card 2 is shown, so the 5 must land in index 7 and leave index 3 at 13.
    Type(dialog, kJogStep4, "5");
    Click(dialog, kSave);
    Choose(dialog, kCard, 0);
    EXPECT_EQ(Text(dialog, kJogStep4), "13");  // card 1 reloaded from the parameters
    EXPECT_EQ(Text(dialog, CAxisGroupSetDlg::kCaptionFirst), "X");
    Click(dialog, CPtoPSetDlg::kExitButton);
  });
  dialog.DoModal();
  EXPECT_EQ(g_dbPMoveSetStep[3], 13);
  EXPECT_EQ(g_dbPMoveSetStep[7], 5);
}

// Exit neither asks nor saves: the speed keeps the value given in SetUp and no box appears.
TEST_F(SetDlgTest, ExitDropsWhatWasNotSaved) {
  CPtoPSetDlg dialog;
  WhenRunning([&] {
    Type(dialog, kJogHigh1, "77");
    Click(dialog, CPtoPSetDlg::kExitButton);
  });
  dialog.DoModal();
  EXPECT_EQ(g_dbPMoveSetHighSpd[0], kSpeed);
  EXPECT_EQ(m_boxes.Count(), 0u);
  EXPECT_FALSE(Saved());
}

// A refused save leaves every parameter as it was and writes no file.
TEST_F(SetDlgTest, RefusedSavesStoreNothing) {
  // The answer goes to the save question; boxes lists every text expected, in order.
  struct Case {
    const char* name;
    const char* maxSpeed;
    int answer;
    std::vector<std::string> boxes;
  };
  // The first case has a valid speed, so only the Cancel refuses it. The others are confirmed and
  // then fail the speed check, which therefore runs after the question. The limit of 2000000 is
  // itself refused.
  const Case cases[] = {
      {"cancelled", "60", IDCANCEL, {"Are you sure to save it?"}},
      {"speed at the pulse limit", "2000000", IDOK,
       {"Are you sure to save it?", "Error:The parameter of speed is outside, Please try it again!"}},
      {"zero speed", "0", IDOK,
       {"Are you sure to save it?", "Error:The parameter of speed is outside, Please try it again!"}},
      {"negative speed", "-5", IDOK,
       {"Are you sure to save it?", "Error:The parameter of speed is outside, Please try it again!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, so each case restores the starting state itself, with
    // the path set again after the reset.
    ResetSysParam();
    GiveEverySpeed();
    g_strSysParamPath = m_folder.File("sysparam.cfg");
    m_boxes.Clear();
    m_boxes.SetAnswer(c.answer);
    CHomeSetDlg dialog;
    WhenRunning([&] {
      // A valid edit on another axis than the bad speed. It must not be stored either, which shows
      // that a save takes all values or none.
      Type(dialog, kHomeExp1, "3");
      Type(dialog, 1159, c.maxSpeed);  // maximum speed of the fourth axis
      Click(dialog, kSave);
      m_boxes.SetAnswer(IDOK);
      Click(dialog, CHomeSetDlg::kExitButton);
    });
    dialog.DoModal();
    // Comparing the whole list also shows that Exit adds no box after a refused save.
    EXPECT_EQ(m_boxes.Texts(), c.boxes);
    EXPECT_EQ(g_dbExpiation[0], 0.0);
    EXPECT_EQ(g_dbHighSpd[3], kSpeed);
    EXPECT_FALSE(Saved());
  }
}

// 3e9 exceeds 2147483647, the largest signed 32-bit value. A step has its own error text,
// different from that for speeds, and it too comes after the question.
TEST_F(SetDlgTest, AJogStepPastThePulseRangeIsRefused) {
  CPtoPSetDlg dialog;
  WhenRunning([&] {
    Type(dialog, kJogStep4, "3e9");  // pulses: past the 32-bit range of the cards
    Click(dialog, kSave);
    Click(dialog, CPtoPSetDlg::kExitButton);
  });
  dialog.DoModal();
  EXPECT_EQ(m_boxes.Texts(),
            (std::vector<std::string>{"Are you sure to save it?", "Error:The motion is outside!"}));
  EXPECT_EQ(g_dbPMoveSetStep[3], 0.0);
  EXPECT_FALSE(Saved());
}

// At 0.00125 mm per pulse, 2500 mm/s would be exactly 2000000 pulses/s, the value refused above.
// The check must therefore convert to pulses before comparing.
TEST_F(SetDlgTest, ASpeedJustBelowTheLimitIsStoredOnAMillimetreAxis) {
  // 0.00125 mm per pulse: 2499.99 mm/s is 1999992 pulses/s.
  g_nUnit[4] = 1;
  g_PulseEquiv[5] = 0.00125;
  CHomeSetDlg dialog;
  WhenRunning([&] {
    Choose(dialog, kCard, 1);
    Type(dialog, kHomeHigh1, "2499.99");
    Click(dialog, kSave);
    Click(dialog, CHomeSetDlg::kExitButton);
  });
  dialog.DoModal();
  EXPECT_EQ(g_dbHighSpd[4], 2499.99);
  // One box means the question alone, with no error after it.
  EXPECT_EQ(m_boxes.Count(), 1u);
}

// Item 0 is "-" and item 1 is "+", stored as -1 and 1. The test swaps the first two axes, so both
// conversions are checked in each direction.
TEST_F(SetDlgTest, HomeDirectionsShowAndStoreTheSign) {
  g_nDir[0] = 1;
  g_nDir[1] = -1;
  g_nDir[2] = 1;
  g_nDir[3] = 1;
  CHomeSetDlg dialog;
  WhenRunning([&] {
    EXPECT_EQ(Selection(dialog, CHomeSetDlg::kDirCombo[0]), 1);  // "+"
    EXPECT_EQ(Selection(dialog, CHomeSetDlg::kDirCombo[1]), 0);  // "-"
    ::SendMessage(dialog.GetDlgItemHandle(CHomeSetDlg::kDirCombo[0]), CB_SETCURSEL, 0, 0);
    ::SendMessage(dialog.GetDlgItemHandle(CHomeSetDlg::kDirCombo[1]), CB_SETCURSEL, 1, 0);
    Type(dialog, kHomeExp2, "2.5");
    // The direction combos were changed without a CBN_SELCHANGE, so the save has to read their
    // selections itself.
    Click(dialog, kSave);
    Click(dialog, CHomeSetDlg::kExitButton);
  });
  dialog.DoModal();
  EXPECT_EQ(g_nDir[0], -1);
  EXPECT_EQ(g_nDir[1], 1);
  EXPECT_EQ(g_dbExpiation[1], 2.5);
  EXPECT_NE(File().find("[Dir[0]]=-1\r\n"), std::string::npos);
}

// 0 matches neither item, so the combo shows no selection. Saving must then leave the stored 0
// alone instead of turning -1 into a direction, and the rest is still written.
TEST_F(SetDlgTest, ADirectionOutsideTheSignsIsShownUnchosenAndKept) {
  g_nDir[2] = 0;  // as a damaged file may give
  CHomeSetDlg dialog;
  WhenRunning([&] {
    EXPECT_EQ(Selection(dialog, CHomeSetDlg::kDirCombo[2]), -1);
    Click(dialog, kSave);
    Click(dialog, CHomeSetDlg::kExitButton);
  });
  dialog.DoModal();
  EXPECT_EQ(g_nDir[2], 0);
  EXPECT_TRUE(Saved());
}

// The edits are read before the question is asked, so unreadable text gives one box of its own and
// the save ends there.
TEST_F(SetDlgTest, ANumberThatCannotBeReadStopsTheSaveBeforeTheQuestion) {
  CPtoPSetDlg dialog;
  WhenRunning([&] {
    Type(dialog, kJogHigh1, "fast");
    Click(dialog, kSave);
    Type(dialog, kJogHigh1, "50");  // Exit reads the edits too: it closes once they can be read
    Click(dialog, CPtoPSetDlg::kExitButton);
  });
  dialog.DoModal();
  ASSERT_EQ(m_boxes.Count(), 1u);
  EXPECT_NE(m_boxes.Last().text, "Are you sure to save it?");
  EXPECT_FALSE(Saved());
}

// The language is set before the dialog is built. The number in the button text follows the chosen
// card, and the save of card 2 passes because SetUp gave its axes a speed too.
TEST_F(SetDlgTest, ChineseTexts) {
  g_nLangVer = 1;
  CHomeSetDlg dialog;
  WhenRunning([&] {
    EXPECT_EQ(Text(dialog, kSave), "1号卡参数保存(&S)");
    Choose(dialog, kCard, 1);
    EXPECT_EQ(Text(dialog, kSave), "2号卡参数保存(&S)");
    Click(dialog, kSave);
    Click(dialog, CHomeSetDlg::kExitButton);
  });
  dialog.DoModal();
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"您确定保存修改后的参数?"});
}

TEST_F(SetDlgTest, TheHomeDialogsUnusedButtonsAreHiddenAndDisabled) {
  CHomeSetDlg dialog;
  // The buttons are looked up while the dialog runs, as its controls exist only then.
  WhenRunning([&] {
    for (int id : {1147, 1164}) {
      CWnd* button = dialog.GetDlgItem(id);
      ASSERT_NE(button, nullptr);
      EXPECT_FALSE(button->IsWindowVisible());
      EXPECT_FALSE(button->IsWindowEnabled());
    }
    Click(dialog, CHomeSetDlg::kExitButton);
  });
  dialog.DoModal();
}

}  // namespace
