// Homing on the card simulator, tick by tick: the search that finds the origin, the reversal at a
// limit switch, the back-off by Expiation and the settle, the failures of each card model, and
// the four-axis home with one axis failing.
#include "core/Homing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/tests/CardTestSupport.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const char* const kOriginMsg = "Error:Please check the origin signal is right!";

class HomingTest : public CardSimTest {
 protected:
  void SetUp() override {
    CardSimTest::SetUp();
    g_nLangVer = 0;
    g_dbCheckTime = 0.05;
    for (int a = 1; a <= 4; ++a) {
      SetAxisUnit(a, UNIT_MM, 0.00125);
      g_dbHighSpd[a - 1] = 25;     // 20000 pulses/s
      g_dbLowSpd[a - 1] = 6.25;    // 5000 pulses/s
      g_dbAccSpd[a - 1] = 250;     // 200000 pulses/s^2
      g_dbExpiation[a - 1] = 1.25;  // 1000 pulses
    }
    UseSwitches();
  }

  // Limits at +-20000 pulses on every model's axes 1-4; the origin from -8000 to -7000, or none
  // for the axes listed.
  void UseSwitches(std::vector<int> withoutOrigin = {}) {
    for (int model = 0; model < 3; ++model) {
      CSimControl sim(Module(model));
      for (int a = 1; a <= 4; ++a) {
        bool none = std::find(withoutOrigin.begin(), withoutOrigin.end(), a) != withoutOrigin.end();
        ASSERT_EQ(sim.sim_place_switches(a, -20000, 20000, none ? kInf : -8000, none ? kInf : -7000),
                  0);
      }
    }
  }
  static void SetRunFlags(bool on) {
    for (auto* flag : {&g_bProgramRun, &g_bLineStepRun, &g_bInterStepRun, &g_bArcStepRun,
                       &g_bPanelHomeRun, &g_bJogRun})
      *flag = on;
  }
  static ProgramStep HomeOne(int axis, double dir) {
    return ProgramStep{CODE_HOME1, {axis, 2, 3, 4}, 0, {dir}, {}, {}, {}};
  }
  static ProgramStep HomeAll(double d1, double d2, double d3, double d4) {
    return ProgramStep{CODE_HOME4, {1, 2, 3, 4}, 0, {d1, d2, d3, d4}, {}, {}, {}};
  }

  // Runs the control form's home once per tick until it ends; the ticks it took, -1 if it
  // did not end within limit ticks.
  int RunPanelHome(const ProgramStep& step, int limit = 5000) {
    for (int tick = 1; tick <= limit; ++tick) {
      if (RunPanelHomeTick(step) == 1) return tick;
      Tick();
    }
    return -1;
  }
  double Position(int a) {
    double pos = 12345;
    g_CardDispatcher.get_abs_pos(a, &pos);
    return pos;
  }
  bool Logged(const std::string& log, const std::string& call) {
    return log.find(call + "\n") != std::string::npos;
  }
};

TEST_F(HomingTest, OneAxisFindsTheOriginBacksOffAndZeroesTheAxis) {
  struct Case {
    int model;
    double dir;
    const char* backOff;
  } cases[] = {
      {1, -1, "fast_pmove(1,1000)"},
      {1, 1, "fast_pmove(1,1000)"},  // meets the positive limit first and turns back
      {0, 1, "fast_pmove(1,1000)"},
      {2, -1, "fast_pmove(1,1000.0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " direction " << c.dir);
    UseModel(c.model);
    Sim().sim_reset();
    UseSwitches();
    TakeLog();
    SetRunFlags(true);
    g_CmdPos[1] = 5;
    g_EncZero[1] = 77;
    ASSERT_GT(RunPanelHome(HomeOne(1, c.dir)), 0);
    std::string log = TakeLog();
    EXPECT_TRUE(Logged(log, c.backOff)) << log;
    EXPECT_EQ(Sim().sim_stage_position(1), -6000);  // the origin's edge, backed off
    EXPECT_EQ(Position(1), 0);
    EXPECT_TRUE(Logged(log, "reset_pos(1)"));
    if (c.model == 1) {
      EXPECT_TRUE(Logged(log, "reset_enc_pos(1)"));
      int count = -1;
      g_CardDispatcher.get_encoder(1, &count);
      EXPECT_EQ(count, 0);
    }
    EXPECT_EQ(g_CmdPos[1], 0);
    EXPECT_EQ(g_EncZero[1], 0);
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_TRUE(g_bProgramRun && g_bLineStepRun && g_bInterStepRun && g_bArcStepRun &&
                g_bPanelHomeRun);
    EXPECT_EQ(g_nHomeState, 0);
    EXPECT_EQ(g_nHomeSettle, 0);
  }
}

TEST_F(HomingTest, LimitsAtBothEndsStopTheAxisAndEveryRunner) {
  for (int model : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "model " << model);
    UseModel(model);
    Sim().sim_reset();
    UseSwitches({1});
    TakeLog();
    SetRunFlags(true);
    m_boxes.Clear();
    ASSERT_GT(RunPanelHome(HomeOne(1, 1)), 0);
    std::string log = TakeLog();
    EXPECT_TRUE(Logged(log, "fast_hmove(1,1)")) << log;
    EXPECT_TRUE(Logged(log, "fast_hmove(1,-1)")) << log;
    EXPECT_TRUE(Logged(log, "sudden_stop(1)")) << log;
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{kOriginMsg});
    EXPECT_FALSE(g_bProgramRun || g_bLineStepRun || g_bInterStepRun || g_bArcStepRun ||
                 g_bPanelHomeRun);
    EXPECT_TRUE(g_bJogRun);  // not a runner of the tick
    // Nothing was reset: the axis stands on the negative limit.
    EXPECT_EQ(log.find("reset_pos"), std::string::npos);
    EXPECT_EQ(Position(1), -20000);
    EXPECT_EQ(g_nHomeState, 0);
    EXPECT_EQ(g_nHomeSettle, 0);
    EXPECT_EQ(g_nHomeTries[0], 0);
  }
}

TEST_F(HomingTest, Zrv4410FailsOnTheFirstLimitAndKeepsTheRunners) {
  UseModel(2);
  UseSwitches({1});
  TakeLog();
  SetRunFlags(true);
  ASSERT_GT(RunPanelHome(HomeOne(1, -1)), 0);
  std::string log = TakeLog();
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{kOriginMsg});
  EXPECT_TRUE(g_bProgramRun && g_bLineStepRun && g_bInterStepRun && g_bArcStepRun &&
              g_bPanelHomeRun);
  EXPECT_EQ(log.find("fast_hmove(1,1)"), std::string::npos) << log;  // no second search
  EXPECT_EQ(log.find("sudden_stop"), std::string::npos) << log;
  EXPECT_EQ(log.find("reset_pos"), std::string::npos) << log;
  EXPECT_EQ(Position(1), -20000);
  EXPECT_EQ(g_nHomeState, 0);
}

TEST_F(HomingTest, SettleLastsUntilTheCounterExceedsTheCheckTime) {
  struct Case {
    double checkTime;
    int ticks;
  } cases[] = {{0.05, 11}, {0.0525, 11}, {0.056, 12}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "check time " << c.checkTime);
    Sim().sim_reset();
    UseSwitches();
    g_dbCheckTime = c.checkTime;
    const ProgramStep step = HomeOne(1, -1);
    StartStep(step);
    ResetHomeSearch(1);
    int tick = 0;
    for (; tick < 5000 && g_nHomeState != 4; ++tick) {
      ASSERT_EQ(HomeStep(step), 0);
      Tick();
    }
    ASSERT_EQ(g_nHomeState, 4);
    EXPECT_EQ(Sim().sim_stage_position(1), -6000);  // backed off and standing
    TakeLog();
    int settle = 0;
    while (g_nHomeState == 4 && settle < 100) {
      EXPECT_EQ(HomeStep(step), 0);
      Tick();
      ++settle;
    }
    EXPECT_EQ(settle, c.ticks);
    EXPECT_EQ(TakeLog(), "");  // the settle asks the card nothing
    EXPECT_EQ(HomeStep(step), 1);
    EXPECT_EQ(TakeLog(), "reset_pos(1)\nreset_enc_pos(1)\n");
  }
}

TEST_F(HomingTest, FourAxesWithOneFailingAxis) {
  struct Case {
    int model;
    int language;
    ProgramStep step;
    const char* box;
  } cases[] = {
      // Axis 1 meets the positive limit first and turns back; axis 3 finds no origin.
      {1, 0, HomeAll(1, -1, -1, -1), "Error:Please check the No.3 origin signal is right!"},
      {0, 1, HomeAll(1, -1, -1, -1), "错误:请确认 3 号轴原点信号接入正确!"},
      {2, 0, HomeAll(-1, -1, -1, -1), "Error:Please check the No.3 origin signal is right!"},
      {1, 2, HomeAll(-1, -1, -1, -1), nullptr},  // another language: no box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << " language " << c.language);
    UseModel(c.model);
    g_nLangVer = c.language;
    Sim().sim_reset();
    UseSwitches({3});
    SetRunFlags(true);
    m_boxes.Clear();
    ASSERT_GT(RunPanelHome(c.step), 0);
    if (c.box)
      EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{c.box});
    else
      EXPECT_EQ(m_boxes.Count(), 0u);
    for (int a : {1, 2, 4}) {
      EXPECT_EQ(Sim().sim_stage_position(a), -6000) << "axis " << a;
      EXPECT_EQ(Position(a), 0) << "axis " << a;
    }
    EXPECT_EQ(std::fabs(Position(3)), 20000);  // left on a limit switch, not reset
    EXPECT_TRUE(g_bProgramRun && g_bPanelHomeRun);  // a four-axis failure stops nothing
    EXPECT_EQ(g_nHomeState, 0);
    EXPECT_EQ(g_nHomeSettle, 0);
  }
}

TEST_F(HomingTest, AHomeStoppedHalfWayLeavesNothingForTheNext) {
  // An earlier home stopped during its settle, after two limit switches on slot 0.
  g_nHomeState = 4;
  g_nHomeSettle = 7;
  for (int& tries : g_nHomeTries) tries = 3;
  g_nPanelHomeState = 0;
  ASSERT_GT(RunPanelHome(HomeOne(1, 1)), 2);
  EXPECT_EQ(m_boxes.Count(), 0u);
  EXPECT_EQ(Sim().sim_stage_position(1), -6000);
  EXPECT_EQ(Position(1), 0);
}

TEST_F(HomingTest, NothingToHomeEndsAtOnce) {
  TakeLog();
  EXPECT_EQ(HomeStep(ProgramStep{CODE_FAST_PMOVE1, {1, 2, 3, 4}, 0, {}, {}, {}, {}}), 1);
  EXPECT_EQ(HomeStep(HomeOne(9, 1)), 1);
  EXPECT_EQ(HomeStep(HomeOne(0, 1)), 1);
  EXPECT_EQ(TakeLog(), "");

  // A four-axis home with a slot outside the axes homes the other three.
  ProgramStep step = HomeAll(-1, -1, -1, -1);
  step.iAxes[2] = 12;
  ASSERT_GT(RunPanelHome(step), 0);
  EXPECT_EQ(m_boxes.Count(), 0u);
  for (int a : {1, 2, 4}) EXPECT_EQ(Position(a), 0) << a;
  EXPECT_EQ(Sim().sim_stage_position(3), 0);
}

}  // namespace
