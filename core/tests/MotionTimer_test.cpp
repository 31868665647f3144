// The motion tick on the card simulator (the position hold, the polling, the order of the
// runners), card initialisation, the start and stop of the real timer, quit, and the tick's
// message boxes while the GUI thread stops the timer or quits.
#include "core/MotionTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/Messages.h"
#include "core/tests/MotionTickSupport.h"
#include "platform/win32/Module.h"

namespace {

using namespace std::chrono_literals;

const char* const kOutsideMsg = "Error:The motion is outside!";

using TickTest = MotionTickTest;

TEST_F(TickTest, PositionHoldCorrectsADriftOnlyWhenItsConditionsHold) {
  struct Case {
    const char* name;
    int model, input, kind, cards, axis;
    std::vector<std::string> corrections;
  };
  const Case cases[] = {
      {"first group", 1, 1, MOTION_MOVING, 2, 1, {"fast_pmove(1,-50)"}},
      {"second group with two cards", 1, 1, MOTION_MOVING, 2, 6, {"fast_pmove(6,-50)"}},
      {"second group with one card", 1, 1, MOTION_MOVING, 1, 6, {}},
      {"Input 0", 1, 0, MOTION_MOVING, 2, 1, {}},
      {"after a stop", 1, 1, MOTION_STOPPED, 2, 1, {}},
      {"after homing", 1, 1, MOTION_HOMING, 2, 1, {}},
      {"ZRV31", 0, 1, MOTION_MOVING, 2, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseModel(c.model);
    ASSERT_EQ(Sim().sim_set_card_count(2), 0);
    g_nCardCount = c.cards;
    g_nInput = c.input;
    g_nMotionKind = c.kind;
    g_nHoldTicks1 = g_nHoldTicks2 = 0;
    // The mechanism drifts by 50 um while the axis stands still at its commanded position 0.
    ASSERT_EQ(Sim().sim_shift_encoder(c.axis, 50), 0);
    std::vector<std::string> corrections;
    int firstTick = 0;
    for (int tick = 1; tick <= 40; ++tick) {
      RunTick();
      std::vector<std::string> moves = Calls(TakeLog(), {"fast_pmove"});
      if (!moves.empty() && firstTick == 0) firstTick = tick;
      corrections.insert(corrections.end(), moves.begin(), moves.end());
    }
    EXPECT_EQ(corrections, c.corrections);
    // Out of tolerance for CheckTime (4 ticks) before the first correction.
    if (!c.corrections.empty()) {
      EXPECT_EQ(firstTick, 4);
    }
  }
}

TEST_F(TickTest, PollsTheShownAxesInto1To4Or1To8) {
  g_nCardCount = 1;  // the second card's axes are polled when shown, whatever the count
  ASSERT_EQ(Sim().sim_shift_encoder(6, 77), 0);
  StartStep(Move1(6, 1000));
  for (int i = 0; i < 40; ++i) Tick();
  TakeLog();
  struct Case {
    int group, axes;
  };
  for (Case c : {Case{1, 4}, Case{2, 8}, Case{0, 0}, Case{3, 0}}) {
    SCOPED_TRACE(c.group);
    g_nAxisGroup = c.group;
    for (int i = 0; i < 8; ++i) g_AxisEnc[i] = -1;
    MotionTimerProc(0, 0, 0, 0, 0);
    std::vector<std::string> expected;
    for (int a = 1; a <= c.axes; ++a) {
      expected.push_back("get_abs_pos(" + std::to_string(a) + ",p)");
      expected.push_back("get_encoder(" + std::to_string(a) + ",p)");
      expected.push_back("get_rate(" + std::to_string(a) + ")");
    }
    EXPECT_EQ(Calls(TakeLog(), {"get_abs_pos", "get_encoder", "get_rate"}), expected);
    EXPECT_EQ(g_AxisEnc[5], c.axes == 8 ? 77 + 1000 : -1);
    if (c.axes == 8) {
      EXPECT_EQ(g_AxisPos[5], 1000.0);
      EXPECT_EQ(g_AxisSpeed[5], 0.0);
      EXPECT_EQ(g_AxisEnc[3], 0);
    }
  }
}

TEST_F(TickTest, RunnersGoInTheirOrderEachTick) {
  g_ProgramList.Add(Move1(1, 100));
  g_nLoopCount = 1;
  g_LineStep = Move1(2, 100);
  g_InterStep = Move(CODE_FAST_LINE2, {3, 4, 1, 2}, {100, 100, 0, 0});
  g_PanelHomeStep = ProgramStep{CODE_HOME1, {5, 6, 7, 8}, 0, {1}, {}, {}, {}};
  g_dbLowSpd[4] = 5;  // the home speeds of axis 5, um/s
  g_dbHighSpd[4] = 20;
  g_dbAccSpd[4] = 200;
  for (auto* flag : {&g_bProgramRun, &g_bLineStepRun, &g_bInterStepRun, &g_bPanelHomeRun})
    *flag = true;
  MotionTimerProc(0, 0, 0, 0, 0);
  EXPECT_EQ(Calls(TakeLog(), {"fast_pmove", "fast_line2", "fast_hmove"}),
            (std::vector<std::string>{"fast_pmove(1,100)", "fast_pmove(2,100)",
                                      "fast_line2(3,100,4,100)", "fast_hmove(5,1)"}));
}

TEST_F(TickTest, InitCardCountsCardsAndAxesAndShowsThem) {
  struct Case {
    const char* name;
    int language;
    bool autoSet, initBoard;
    std::vector<std::string> boxes;
    int cards, axes;
  };
  const Case cases[] = {
      {"English", 0, true, true, {"Card(s) = 2,Axis = 8"}, 2, 8},
      {"Chinese", 1, true, true, {"卡数 = 2,轴数 = 8"}, 2, 8},
      {"another language", 2, true, true, {}, 2, 8},
      {"no card", 0, false, true, {"Error: Can't detect the PCI !", "Card(s) = 2,Axis = -100"}, 2,
       -100},
      {"failed initialisation", 0, true, false, {"Initializing Error!"}, -100, 8},
  };
  auto& lib = g_CardDispatcher.m_Zrv32Lib;
  const auto autoSet = lib.auto_set;
  const auto initBoard = lib.init_board;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.Clear();
    g_nLangVer = c.language;
    // The configured model reaches the dispatcher first.
    g_nCtrler = 1;
    g_CardDispatcher.m_nCardType = 0;
    lib.auto_set = c.autoSet ? autoSet : nullptr;
    lib.init_board = c.initBoard ? initBoard : nullptr;
    EXPECT_EQ(InitCard(), 0);
    lib.auto_set = autoSet;
    lib.init_board = initBoard;
    EXPECT_EQ(g_CardDispatcher.m_nCardType, 1);
    EXPECT_EQ(m_boxes.Texts(), c.boxes);
    EXPECT_EQ(g_nCardCount, c.cards);
    EXPECT_EQ(g_nAxisCount, c.axes);
  }
}

// A card library that reports any count of cards: the recording library of the test fixtures
// answers auto_set and init_board with the result it is given.
TEST_F(TickTest, ACardCountPastFourIsHeldToFourAndSaidSo) {
  win32::SetLibraryFolderForTesting(std::string(VEXO_FIXTURE_DIR) + "/full");
  CZrv32Lib fixture;
  win32::SetLibraryFolderForTesting("");
  ASSERT_NE(fixture.m_hModule, nullptr);
  auto setResult =
      reinterpret_cast<void (*)(int)>(GetProcAddress(fixture.m_hModule, "fixture_set_result"));
  ASSERT_NE(setResult, nullptr);

  struct Case {
    int reported;
    std::vector<std::string> boxes;
    int cards, axes;
  };
  const Case cases[] = {
      {0, {"Error: Can't detect the PCI !", "Initializing Error!"}, 0, 0},
      {1, {"Card(s) = 1,Axis = 1"}, 1, 1},
      {4, {"Card(s) = 4,Axis = 4"}, 4, 4},
      {5,
       {"The card library reports 5 cards: only the first 4 are used!", "Card(s) = 4,Axis = 5"},
       4, 5},
      {100,
       {"The card library reports 100 cards: only the first 4 are used!",
        "Card(s) = 4,Axis = 16"},
       4, 16},
  };
  auto& lib = g_CardDispatcher.m_Zrv32Lib;
  const auto autoSet = lib.auto_set;
  const auto initBoard = lib.init_board;
  lib.auto_set = fixture.auto_set;
  lib.init_board = fixture.init_board;
  g_nLangVer = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    m_boxes.Clear();
    setResult(c.reported);
    EXPECT_EQ(InitCard(), 0);
    EXPECT_EQ(m_boxes.Texts(), c.boxes);
    EXPECT_EQ(g_nCardCount, c.cards);
    EXPECT_EQ(g_nAxisCount, c.axes);
  }
  g_nLangVer = 1;
  m_boxes.Clear();
  setResult(5);
  InitCard();
  EXPECT_EQ(m_boxes.Texts(),
            (std::vector<std::string>{"卡库报告 5 张卡：只使用前 4 张!", "卡数 = 4,轴数 = 5"}));
  lib.auto_set = autoSet;
  lib.init_board = initBoard;

  // Held to four cards, the runners wait for every axis of the four: one moving on the fourth
  // card keeps the machine busy.
  UseCards(4);
  g_nCardCount = 4;
  ClearLogs();
  g_CardDispatcher.con_vmove(14, 1);
  EXPECT_TRUE(AnyAxisBusy());
  g_CardDispatcher.sudden_stop(14);
  EXPECT_FALSE(AnyAxisBusy());
}

TEST_F(TickTest, ATimerResolutionAbove1msStartsNoTimer) {
  win32::SetTimerDevCapsForTesting(TIMERR_NOERROR, TIMECAPS{2, 1000000});
  StartMotionTimer();
  EXPECT_EQ(g_nMotionTimerId, 0u);
  EXPECT_EQ(g_nTimerRes, 2u);
  // A failed query keeps the resolution known last.
  win32::SetTimerDevCapsForTesting(TIMERR_NOCANDO, TIMECAPS{});
  StartMotionTimer();
  EXPECT_EQ(g_nMotionTimerId, 0u);
  win32::ResetTimerDevCapsForTesting();
  EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{"The resolving power of MMTimer is 2",
                                                       "The resolving power of MMTimer is 2"}));
  g_nTimerRes = 0;
}

// Waits until pred holds; false after 10 s (a hang, not a timing check).
template <typename Pred>
bool WaitFor(Pred pred) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST_F(TickTest, TheRealTimerRunsAProgramAndStops) {
  g_nAxisGroup = 2;
  StartProgram({ProgramStep{CODE_OUTPUT, {2, 5, 0, 0}, 0, {}, {}, {}, {}}}, 3);
  StartMotionTimer();
  const UINT id = g_nMotionTimerId;
  ASSERT_NE(id, 0u);
  StartMotionTimer();  // a second start keeps the one timer
  EXPECT_EQ(g_nMotionTimerId, id);
  EXPECT_TRUE(WaitFor([] { return !g_bProgramRun; }));
  StopMotionTimer(id);
  EXPECT_EQ(g_nMotionTimerId, 0u);
  EXPECT_EQ(Sim().sim_get_output(2, 5), 0);
  EXPECT_EQ(Calls(TakeLog(), {"outport_bit"}).size(), 3u);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);  // no longer running
  StopMotionTimer(0);
  EXPECT_EQ(g_nMotionTimerId, 0u);
}

TEST_F(TickTest, QuitStopsTheTimerEmptiesTheArraysAndPostsQuit) {
  g_ProgramList.Add(Move1(1, 10));
  g_TrackSegments.Add(TrackSegment{1, 2, 3, 4});
  StartMotionTimer();
  const UINT id = g_nMotionTimerId;
  ASSERT_NE(id, 0u);
  QuitApplication();
  EXPECT_EQ(g_nMotionTimerId, 0u);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM);
  EXPECT_EQ(g_ProgramList.GetAllocatedSize(), 0);
  EXPECT_EQ(g_TrackSegments.GetAllocatedSize(), 0);
  EXPECT_EQ(m_queue->QuitCode(), 0);
}

TEST_F(TickTest, PumpDeliversOneMessageAtATime) {
  SetProgramRowWindow(kPage);
  win32::PostMessage(kPage, WM_PROGRAM_ROW, 7, 0);
  win32::PostMessage(kPage, WM_PROGRAM_SELECT, 6, 0);
  PumpOneMessage();
  EXPECT_EQ(TakePosted(), (std::vector<Posted>{{WM_PROGRAM_ROW, 7}}));
  PumpOneMessage();
  PumpOneMessage();
  EXPECT_EQ(TakePosted(), (std::vector<Posted>{{WM_PROGRAM_SELECT, 6}}));
}

// The tick's boxes with the real timer: a program whose first move starts on the limit switch
// ahead of it, so that the tick stops it and raises message 12 within a few ticks.
class TickBoxTest : public MotionTickTest {
 protected:
  static inline const HWND kFrame = reinterpret_cast<HWND>(0xF4A3);

  void StartLimitStop() {
    ASSERT_EQ(Sim().sim_place_switches(1, -200000, 0, -40000, -39000), 0);
    SetTickBoxWindow(kFrame);
    SetProgramRowWindow(nullptr);  // the box is the only message posted
    StartProgram({Move1(1, 100)}, 1);
    StartMotionTimer();
    ASSERT_NE(g_nMotionTimerId, 0u);
    // The box waits for the GUI thread, which has not come to it yet.
    ASSERT_TRUE(WaitFor([this] { return m_queue->PendingCount() > 0; }));
    ASSERT_FALSE(g_bProgramRun);
  }
};

TEST_F(TickBoxTest, TheGuiThreadShowsTheBoxAndTheTickWaitsForTheAnswer) {
  StartLimitStop();
  const auto polled = [] { return Calls(CSimControl(Module(1)).sim_take_log(), {"check_done"}); };
  polled();
  std::this_thread::sleep_for(30ms);
  EXPECT_TRUE(polled().empty());  // no tick runs while the box is open
  EXPECT_EQ(m_boxes.Count(), 0u);
  Pump();
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{kOutsideMsg});
  // Answered: the ticks go on, and the next one without a program resets its step counter.
  g_nCurStep = 5;
  EXPECT_TRUE(WaitFor([] { return g_nCurStep == 0; }));
  StopMotionTimer(g_nMotionTimerId);
}

TEST_F(TickBoxTest, StoppingTheTimerWithdrawsABoxNotYetShown) {
  StartLimitStop();
  StopMotionTimer(g_nMotionTimerId);  // returns although the box is unanswered
  EXPECT_EQ(g_nMotionTimerId, 0u);
  Pump();
  EXPECT_EQ(m_boxes.Count(), 0u);
  // Boxes wait for the GUI thread again with the next timer.
  StartLimitStop();
  Pump();
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{kOutsideMsg});
}

TEST_F(TickBoxTest, QuittingFromInsideTheBoxEndsTheTicksWait) {
  StartLimitStop();
  std::vector<std::string> shown;
  bool onThisThread = false;
  const auto self = std::this_thread::get_id();
  // The operator closes the program while the box is open; its answer comes after the quit.
  auto previous = win32::SetMessageBoxHandler(
      [&](HWND, const std::string& text, const std::string&, UINT type) {
        shown.push_back(text);
        onThisThread = std::this_thread::get_id() == self;
        QuitApplication();
        return win32::DefaultButton(type);
      });
  Pump();
  win32::SetMessageBoxHandler(std::move(previous));
  EXPECT_EQ(shown, std::vector<std::string>{kOutsideMsg});
  EXPECT_TRUE(onThisThread);
  EXPECT_EQ(g_nMotionTimerId, 0u);
  EXPECT_EQ(m_queue->QuitCode(), 0);
}

TEST_F(TickTest, ATickBoxWithoutTheTimerIsShownAtOnce) {
  SetTickBoxWindow(reinterpret_cast<HWND>(0xF4A3));
  ShowErrorMsg(kErrMotionOutside);
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{kOutsideMsg});
  EXPECT_EQ(m_queue->PendingCount(), 0u);
}

}  // namespace
