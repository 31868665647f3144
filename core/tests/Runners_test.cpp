// The runners on the card simulator, tick by tick through the motion tick: the order of steps and
// passes with the rows and list lines posted to the status page, the settle and dwell lengths,
// the corrections and their limit, the limit stop of every runner, output steps, home steps and
// the loop counts that finish at once.
#include "core/Runners.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/tests/MotionTickSupport.h"

namespace {

const char* const kOutsideMsg = "Error:The motion is outside!";

class RunnerTest : public MotionTickTest {
 protected:
  // Runs the program to its end; the ticks spent in each state on its steps (pass ends not
  // counted).
  std::vector<int> TicksPerState() {
    std::vector<int> ticks(7, 0);
    while (g_bProgramRun) {
      const int state = g_nProgState;
      const bool onStep = g_nCurStep < g_ProgramList.GetSize();
      RunTick();
      if (g_bProgramRun && onStep && state >= 0 && state < 7) ++ticks[state];
    }
    return ticks;
  }
};

TEST_F(RunnerTest, ThreeStepsTwoPassesRunInOrderAndPostRowBeforeLine) {
  StartProgram({Move1(1, 1000), Move1(2, 400), Move1(3, -300)}, 2);
  std::string log;
  int secondPassEndTick = -1;
  int ticks = 0;
  while (g_bProgramRun && ticks < 20000) {
    RunTick();
    ++ticks;
    log += TakeLog();
    if (secondPassEndTick < 0 && g_nLoopsDone == 2) secondPassEndTick = ticks;
  }
  ASSERT_FALSE(g_bProgramRun);
  EXPECT_EQ(g_nLoopsDone, 2);
  EXPECT_EQ(ticks, secondPassEndTick + 1);
  EXPECT_EQ(Calls(log, {"fast_pmove"}),
            (std::vector<std::string>{"fast_pmove(1,1000)", "fast_pmove(2,400)",
                                      "fast_pmove(3,-300)", "fast_pmove(1,1000)",
                                      "fast_pmove(2,400)", "fast_pmove(3,-300)"}));
  // Each step's row comes before its list line; the pass end shows row 4; the finish row 1.
  using P = Posted;
  const std::vector<P> pass = {{WM_PROGRAM_ROW, 1}, {WM_PROGRAM_SELECT, 0}, {WM_PROGRAM_ROW, 2},
                               {WM_PROGRAM_SELECT, 1}, {WM_PROGRAM_ROW, 3}, {WM_PROGRAM_SELECT, 2},
                               {WM_PROGRAM_ROW, 4}};
  std::vector<P> expected = pass;
  expected.insert(expected.end(), pass.begin(), pass.end());
  expected.push_back({WM_PROGRAM_ROW, 1});
  EXPECT_EQ(TakePosted(), expected);
  // Each pass end takes the positions of axes 1 and 2 as the plot origin.
  EXPECT_EQ(g_dbPlotOriginX, 2000);
  EXPECT_EQ(g_dbPlotOriginY, 800);
  EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(RunnerTest, NothingToRunFinishesOnTheFirstTick) {
  struct Case {
    const char* name;
    int steps;
    int loops;
    std::vector<std::string> boxes;
  };
  const Case cases[] = {
      {"loop count 0", 2, 0, {}},
      {"empty program", 0, 5, {"Error:There is no data!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_boxes.Clear();
    ClearLogs();
    g_ProgramList.RemoveAll();
    for (int i = 0; i < c.steps; ++i) g_ProgramList.Add(Move1(1, 100));
    g_nLoopCount = c.loops;
    g_bProgramRun = true;
    RunTick();
    EXPECT_FALSE(g_bProgramRun);
    EXPECT_EQ(Calls(TakeLog(), {"fast_pmove", "set_profile"}), std::vector<std::string>{});
    EXPECT_EQ(m_boxes.Texts(), c.boxes);
  }
}

TEST_F(RunnerTest, SettleAndDwellLastTheirTimeInTicks) {
  struct Case {
    double checkTime, delay;
    int settle, dwell;
  };
  const Case cases[] = {{3.0, 0.3, 600, 60}, {0.02, 0.0, 4, 1}, {0.0, 0.0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "CheckTime " << c.checkTime << " delay " << c.delay);
    g_dbCheckTime = c.checkTime;
    StartProgram({Move1(1, 100, c.delay)}, 1);
    std::vector<int> ticks = TicksPerState();
    EXPECT_EQ(ticks[3], c.settle);
    EXPECT_EQ(ticks[6], c.dwell);
    EXPECT_EQ(ticks[0], 1);
    EXPECT_EQ(ticks[4], 1);  // in tolerance at the first check
    EXPECT_EQ(ticks[5], 0);
    RunTick();
  }
}

TEST_F(RunnerTest, OutputStepGoesStraightToItsDwell) {
  ProgramStep out{CODE_OUTPUT, {1, 3, 0, 0}, 0.015, {}, {}, {}, {}};
  StartProgram({out}, 1);
  std::vector<int> ticks = TicksPerState();
  EXPECT_EQ(ticks, (std::vector<int>{1, 1, 0, 0, 0, 0, 3}));
  EXPECT_EQ(Sim().sim_get_output(1, 3), 0);
  // No wait for the axes and no check: the card hears only the output.
  EXPECT_EQ(Calls(TakeLog(), {"outport_bit", "check_done", "get_encoder"}),
            std::vector<std::string>{"outport_bit(1,3,0)"});
}

// Which runner a case drives, and how it is started.
enum class Runner { kProgram, kLine, kInter, kArc };

std::atomic<bool>& FlagOf(Runner r) {
  switch (r) {
    case Runner::kProgram: return g_bProgramRun;
    case Runner::kLine: return g_bLineStepRun;
    case Runner::kInter: return g_bInterStepRun;
    default: return g_bArcStepRun;
  }
}

// As the control form's Start: commanded positions zeroed, the record written, the flag last.
void StartRunner(Runner r, const ProgramStep& step) {
  for (int a = 1; a < kEngineAxes; ++a) g_CmdPos[a] = 0.0;
  switch (r) {
    case Runner::kProgram:
      g_ProgramList.RemoveAll();
      g_ProgramList.Add(step);
      g_nLoopCount = 1;
      break;
    case Runner::kLine: g_LineStep = step; break;
    case Runner::kInter: g_InterStep = step; break;
    case Runner::kArc: g_ArcStep = step; break;
  }
  g_nMotionKind = MOTION_MOVING;
  FlagOf(r) = true;
}

TEST_F(RunnerTest, AMoveNeverInToleranceIsCorrectedTenTimesThenGoesOn) {
  // The encoder of axis 1 counts nothing: every check finds the whole distance missing.
  ASSERT_EQ(Sim().sim_set_encoder_slip(1, 1.0), 0);
  // The point-to-point move first: it leaves its correction count at 10, and the program's step
  // after it still gets its own 10.
  for (Runner r : {Runner::kLine, Runner::kProgram, Runner::kInter}) {
    SCOPED_TRACE(static_cast<int>(r));
    ClearLogs();
    const ProgramStep step = r == Runner::kInter
                                 ? Move(CODE_FAST_LINE2, {1, 2, 3, 4}, {300, 0, 0, 0})
                                 : Move1(1, 300);
    StartRunner(r, step);
    RunWhile(FlagOf(r));
    ASSERT_FALSE(FlagOf(r));
    const std::vector<std::string> moves = Calls(TakeLog(), {"fast_pmove", "fast_line2"});
    ASSERT_EQ(moves.size(), 11u);
    EXPECT_EQ(moves[0], r == Runner::kInter ? "fast_line2(1,300,2,0)" : "fast_pmove(1,300)");
    for (std::size_t i = 1; i < moves.size(); ++i) EXPECT_EQ(moves[i], "fast_pmove(1,300)") << i;
  }
  EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(RunnerTest, ALimitAheadStopsEveryRunnerAtOnceWithMessage12) {
  for (Runner r : {Runner::kProgram, Runner::kLine, Runner::kInter, Runner::kArc}) {
    SCOPED_TRACE(static_cast<int>(r));
    m_boxes.Clear();
    ASSERT_EQ(Sim().sim_set_card_count(2), 0);  // the machine back at 0, default switches
    // Axis 3 meets its positive limit switch at +500 (the arc's axis stands on it); axis 1 starts
    // on its negative switch, which lies behind it and does not count.
    ASSERT_EQ(Sim().sim_place_switches(1, 0, 200000, -40000, -39000), 0);
    ASSERT_EQ(Sim().sim_place_switches(3, -200000, r == Runner::kArc ? 0 : 500, -40000, -39000),
              0);
    if (r == Runner::kProgram) {
      // Axis 3 comes to the switch in the second pass of a two-step program.
      StartProgram({Move1(2, 100), Move(CODE_FAST_LINE4, {1, 2, 3, 4}, {2000, 1500, 400, -1000})},
                   2);
      while (g_bProgramRun && g_nLoopsDone == 0) RunTick();
      ASSERT_EQ(g_nLoopsDone, 1);
    } else if (r == Runner::kArc) {
      StartRunner(r, Move(CODE_ARC_FAST, {3, 2, 1, 4}, {0, 1000, 180, 1}));
    } else {
      StartRunner(r, Move(CODE_FAST_LINE4, {1, 2, 3, 4}, {2000, 1500, 2000, -1000}));
    }
    std::string lastTick;
    while (FlagOf(r)) {
      MotionTimerProc(0, 0, 0, 0, 0);
      lastTick = TakeLog();
      Tick();
      Pump();
    }
    const std::vector<std::string> expected =
        r == Runner::kArc ? std::vector<std::string>{"sudden_stop(3)", "sudden_stop(2)",
                                                     "sudden_stop(1)", "sudden_stop(4)"}
                          : std::vector<std::string>{"sudden_stop(1)", "sudden_stop(2)",
                                                     "sudden_stop(3)", "sudden_stop(4)"};
    EXPECT_EQ(Calls(lastTick, {"sudden_stop"}), expected);
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{kOutsideMsg});
    EXPECT_EQ(g_nMotionKind, MOTION_STOPPED);
    EXPECT_EQ(g_nCurStep, 0);
    EXPECT_EQ(g_nLoopsDone, 0);
    EXPECT_EQ(g_nProgState, 0);
    EXPECT_EQ(g_nLineStepState + g_nInterStepState + g_nArcStepState, 0);
    EXPECT_LT(Sim().sim_stage_position(3), 600);
    RunTick();
  }
}

// A step whose values cannot become motion, as the tick finds it (a start that did not judge
// it first): the runner ends at once, nothing reaches the card, and the operator is told.
TEST_F(RunnerTest, AStepThatCannotBecomeMotionEndsItsRunnerWithABox) {
  const char* const kAxisSetting =
      "Error:The equipment setting of axis 2 is wrong: its lead, motor pulses and ratio must be "
      "positive numbers!";
  const char* const kSpeedMsg = "Error:The parameter of speed is outside, Please try it again!";
  struct Case {
    const char* name;
    double equivalent;  // of axis 2
    ProgramStep step;
    const char* box;
  };
  ProgramStep negative = Move(CODE_FAST_LINE2, {1, 2, 3, 4}, {100, 100, 0, 0});
  negative.dbHighSpd[0] = -20;
  ProgramStep home{CODE_HOME1, {2, 1, 3, 4}, 0, {1}, {}, {}, {}};
  const Case cases[] = {
      {"no pulse equivalent", 0.0, Move(CODE_FAST_LINE2, {1, 2, 3, 4}, {100, 100, 0, 0}),
       kAxisSetting},
      {"negative pulse equivalent", -0.001, Move(CODE_FAST_LINE2, {1, 2, 3, 4}, {100, 100, 0, 0}),
       kAxisSetting},
      {"infinite distance", 0.001,
       Move(CODE_FAST_LINE2, {1, 2, 3, 4}, {100, std::numeric_limits<double>::infinity(), 0, 0}),
       kOutsideMsg},
      {"negative path speed", 0.001, negative, kSpeedMsg},
      {"home speeds of 0", 0.001, home, kSpeedMsg},
  };
  for (const Case& c : cases) {
    for (Runner r : {Runner::kProgram, Runner::kLine, Runner::kInter}) {
      SCOPED_TRACE(std::string(c.name) + ", runner " + std::to_string(static_cast<int>(r)));
      if (r != Runner::kProgram && (c.step.iCodeType & CODE_HOME) != 0) continue;
      const bool line = r == Runner::kLine;
      ProgramStep step = c.step;
      if (line && (step.iCodeType & CODE_HOME) == 0) {
        // The point-to-point runner takes each slot's own speeds.
        step.iCodeType = CODE_FAST_PMOVE2;
        for (int k = 1; k < 4; ++k) step.dbHighSpd[k] = step.dbHighSpd[0];
      }
      m_boxes.Clear();
      g_PulseEquiv[2] = c.equivalent;
      TakeLog();
      StartRunner(r, step);
      RunTick();
      RunTick();
      EXPECT_FALSE(FlagOf(r));
      EXPECT_EQ(g_nMotionKind, MOTION_STOPPED);
      const std::string log = TakeLog();
      EXPECT_EQ(Calls(log, {"fast_pmove2", "fast_line2", "fast_hmove", "set_maxspeed",
                            "set_profile", "set_vector_profile"}),
                std::vector<std::string>{})
          << log;
      EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{c.box});
    }
  }
  // The arc runner, and the panel home.
  g_PulseEquiv[2] = 0.0;
  m_boxes.Clear();
  StartRunner(Runner::kArc, Move(CODE_ARC_FAST, {1, 2, 3, 4}, {0, 1000, 180, 1}));
  RunTick();
  EXPECT_FALSE(g_bArcStepRun);
  g_PanelHomeStep = home;
  g_bPanelHomeRun = true;
  RunTick();
  EXPECT_FALSE(g_bPanelHomeRun);
  EXPECT_EQ(Calls(TakeLog(), {"fast_arc_center", "fast_hmove", "set_vector_profile"}),
            std::vector<std::string>{});
  EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{kAxisSetting, kAxisSetting}));

  // In Chinese.
  g_nLangVer = 1;
  m_boxes.Clear();
  StartRunner(Runner::kLine, Move(CODE_FAST_PMOVE2, {1, 2, 3, 4}, {100, 100, 0, 0}));
  RunTick();
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{
                                 "错误：2 号轴的设备参数不正确：导程、电机脉冲数和传动比必须为正数!"});
}

TEST_F(RunnerTest, ProgramHomeStepHomesThenDwellsAndGoesOn) {
  for (int a = 1; a <= 4; ++a) {
    g_dbHighSpd[a - 1] = 20000;
    g_dbLowSpd[a - 1] = 5000;
    g_dbAccSpd[a - 1] = 200000;
    g_dbExpiation[a - 1] = 100;
  }
  ASSERT_EQ(Sim().sim_place_switches(1, -20000, 20000, -3000, -2900), 0);
  ProgramStep home{CODE_HOME1, {1, 2, 3, 4}, 0, {-1}, {}, {}, {}};
  StartProgram({home, Move1(1, 50)}, 1);
  bool homing = false;
  while (g_bProgramRun) {
    RunTick();
    homing = homing || g_nMotionKind == MOTION_HOMING;
  }
  EXPECT_TRUE(homing);
  EXPECT_EQ(Calls(TakeLog(), {"fast_hmove", "reset_pos", "fast_pmove"}),
            (std::vector<std::string>{"fast_hmove(1,-1)", "fast_pmove(1,100)", "reset_pos(1)",
                                      "fast_pmove(1,50)"}));
  EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(RunnerTest, FailedHomeOnZrv4410ShowsMessage8AndTheProgramGoesOn) {
  UseModel(2);
  for (int a = 1; a <= 4; ++a) {
    g_dbHighSpd[a - 1] = 20000;
    g_dbLowSpd[a - 1] = 5000;
    g_dbAccSpd[a - 1] = 200000;
  }
  // No origin between the limits.
  const double inf = std::numeric_limits<double>::infinity();
  ASSERT_EQ(Sim().sim_place_switches(1, -2000, 2000, inf, inf), 0);
  ProgramStep home{CODE_HOME1, {1, 2, 3, 4}, 0, {-1}, {}, {}, {}};
  StartProgram({home, Move1(2, 50)}, 1);
  RunWhile(g_bProgramRun);
  EXPECT_EQ(m_boxes.Texts(),
            std::vector<std::string>{"Error:Please check the origin signal is right!"});
  EXPECT_EQ(Calls(TakeLog(), {"fast_pmove"}), std::vector<std::string>{"fast_pmove(2,50.0)"});
}

TEST_F(RunnerTest, ClearingAFlagPutsItsMachineBackToItsStart) {
  StartProgram({Move1(1, 5000), Move1(2, 100)}, 1);
  g_LineStep = Move1(3, 5000);
  g_bLineStepRun = true;
  for (int i = 0; i < 3; ++i) RunTick();
  ASSERT_EQ(g_nProgState, 2);
  ASSERT_EQ(g_nLineStepState, 1);
  // The control form's stop clears the flags only.
  g_bProgramRun = false;
  g_bLineStepRun = false;
  RunTick();
  EXPECT_EQ(g_nProgState, 0);
  EXPECT_EQ(g_nLineStepState, 0);
  EXPECT_EQ(g_nCurStep, 0);
  // A new run starts from its first step and shows its row again.
  TakePosted();
  ClearLogs();
  g_bProgramRun = true;
  RunTick();
  EXPECT_EQ(TakePosted(), (std::vector<Posted>{{WM_PROGRAM_ROW, 1}, {WM_PROGRAM_SELECT, 0}}));
  EXPECT_EQ(Calls(TakeLog(), {"fast_pmove"}), std::vector<std::string>{"fast_pmove(1,5000)"});
}

TEST_F(RunnerTest, NothingIsPostedWithoutTheStatusPage) {
  SetProgramRowWindow(nullptr);
  StartProgram({Move1(1, 10)}, 1);
  RunWhile(g_bProgramRun);
  EXPECT_EQ(m_queue->PendingCount(), 0u);
  EXPECT_TRUE(TakePosted().empty());
}

}  // namespace
