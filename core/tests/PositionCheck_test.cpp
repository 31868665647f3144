// The position check against encoder counts of the card simulator: tolerance, the one-pulse
// floor, the latched encoder zero, linear and rotary axes, axes without feedback; the correcting
// moves; the busy and limit tests.
#include "core/PositionCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/tests/CardTestSupport.h"

namespace {

// Drives the position check on the simulated card and compares both the shared globals and the
// exact calls the card logs. A test shifts an encoder, CheckPosition marks the axis in g_bNeedFix
// and leaves the missing distance in g_dbCorrection, and CorrectPosition turns those marks into
// pulse moves, so a check has to come before a correction. TakeLog hands over the logged calls and
// empties the log, so it is called just before a step whose calls are compared. The busy and limit
// tests use the same log to show which axes were asked.
constexpr double kInf = std::numeric_limits<double>::infinity();

class PositionCheckTest : public CardSimTest {
 protected:
  void SetUp() override {
    CardSimTest::SetUp();
    // Axis 1 a linear stage of 1.25 um pulses with a 0.5 um encoder; axis 2 a rotary table of
    // 0.1 degree pulses with 0.025 degree counts; the others stages like axis 1.
    for (int i = 0; i < kParamAxes; ++i) {
      g_nUnit[i] = UNIT_MM;
      // With the pulses and ratio below, 4 mm / (3200 * 1) gives 0.00125 mm, the 1.25 um pulse
      // that the expected corrections are divided by.
      g_dbGuide[i] = 4;
      g_dbMotorPulse[i] = 3200;
      g_dbMotorRatio[i] = 1;
      g_dbFeedBack[i] = 0.5;
      g_nEncFreq[i] = 4;
      g_dbError[i] = 1;
    }
    g_nEquip[1] = 1;
    g_nUnit[1] = UNIT_DEGREE;
    // 360 / 3600 gives 0.1 degree a pulse, and 360 / 14400 below gives 0.025 degree a count.
    g_dbMotorPulse[1] = 3600;
    g_dbFeedBack[1] = 14400;
    // The checks work on derived values, so this has to follow each change of the settings behind
    // them; the tests that alter the feedback call it again.
    DeriveAxisParams();
    TakeLog();
  }
  // The default slots 5 to 7 name axes that the tests using them leave in place, so only the first
  // argument decides the result.
  static ProgramStep Step(int a1, int a2 = 5, int a3 = 6, int a4 = 7) {
    return ProgramStep{CODE_FAST_PMOVE1, {a1, a2, a3, a4}, 0, {}, {}, {}, {}};
  }
};

TEST_F(PositionCheckTest, ToleranceOfALinearAxis) {
  struct Case {
    double error;
    int encZero, counts;
    int unit;
    double cmdPos;
    bool fix;
    // Commanded minus measured position: 3 counts too far are 1.5 um, hence -1.5. It is expected
    // even where fix is false, so g_bNeedFix alone tells whether to move.
    double correction;  // um
  } cases[] = {
      {0, 0, 2, UNIT_MM, 0, false, -1.0},    // 1 um: within one pulse, even with no tolerance
      {0, 0, 3, UNIT_MM, 0, true, -1.5},
      {2, 0, 3, UNIT_MM, 0, false, -1.5},
      {-2, 0, 3, UNIT_MM, 0, false, -1.5},   // a negative tolerance counts as its size
      {-1, 0, 3, UNIT_MM, 0, true, -1.5},
      {1, 0, -4, UNIT_MM, 0, true, 2.0},
      {1, 5, 5, UNIT_MM, 0, false, 0.0},     // measured from the latched zero
      {1, 5, 0, UNIT_MM, 0, true, 2.5},
      {1, 0, 20, UNIT_MM, 0.01, false, 0.0},  // commanded 10 um
      {1, 0, 0, UNIT_MM, 0.01, true, 10.0},
      {1, 0, 0, UNIT_UM, 10, true, 10.0},
      {1, 0, 0, UNIT_PULSE, 8, true, 10.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "error " << c.error << " zero " << c.encZero << " counts "
                                    << c.counts << " commanded " << c.cmdPos);
    Sim().sim_reset();
    Sim().sim_shift_encoder(1, c.counts);
    // Settings are indexed from 0 and the run-time arrays by axis number, so g_dbError[0] and
    // g_EncZero[1] belong to the same axis.
    g_dbError[0] = c.error;
    g_EncZero[1] = c.encZero;
    g_nUnit[0] = c.unit;
    g_CmdPos[1] = c.cmdPos;
    EXPECT_EQ(CheckPosition(Step(1)), c.fix ? FALSE : TRUE);
    EXPECT_EQ(g_bNeedFix[1], c.fix);
    EXPECT_NEAR(g_dbCorrection[1], c.correction, 1e-9);
  }
}

TEST_F(PositionCheckTest, RotaryAxisIsCheckedAndCorrectedInDegrees) {
  g_dbError[1] = 0.15;
  Sim().sim_shift_encoder(2, 3);  // 0.075 degrees: within one pulse
  EXPECT_TRUE(CheckPosition(Step(2)));
  // Shifts add up: 3 + 5 = 8 counts of 0.025 degrees. That exceeds the 0.15 tolerance and needs
  // 0.2 / 0.1 = 2 pulses back.
  Sim().sim_shift_encoder(2, 5);  // 0.2 degrees
  EXPECT_FALSE(CheckPosition(Step(2)));
  EXPECT_NEAR(g_dbCorrection[2], -0.2, 1e-9);
  TakeLog();
  CorrectPosition(Step(2));
  EXPECT_EQ(TakeLog(), "check_limit(2)\ncheck_done(2)\nfast_pmove(2,-2)\n");
}

TEST_F(PositionCheckTest, CorrectionBringsADriftedAxisBack) {
  g_dbFeedBack[0] = 1.25;  // one count a pulse, as the simulated encoder counts
  DeriveAxisParams();
  ProgramStep move = Step(1);
  move.dbDis[0] = 2.5;
  move.dbLowSpd[0] = move.dbHighSpd[0] = 10;
  move.dbAccSpd[0] = 100;
  StartStep(move);  // 2000 pulses
  // The bound keeps a move that never ends from hanging the test; the position check after it
  // would then report the failure.
  for (int i = 0; i < 1000 && AnyAxisBusy(); ++i) Tick();
  EXPECT_TRUE(CheckPosition(Step(1)));

  Sim().sim_shift_encoder(1, -3);  // the stage slipped back 3.75 um
  EXPECT_FALSE(CheckPosition(Step(1)));
  TakeLog();
  CorrectPosition(Step(1));
  EXPECT_EQ(TakeLog(), "check_limit(1)\ncheck_done(1)\nfast_pmove(1,3)\n");
  for (int i = 0; i < 1000 && AnyAxisBusy(); ++i) Tick();
  // Passes only if the correction left the commanded position alone: a target moved along by the 3
  // pulses would again be 3.75 um away, beyond the 1.25 um floor.
  EXPECT_TRUE(CheckPosition(Step(1)));
}

// A correction is held back by either limit switch, whatever its direction: the move here is
// negative, yet the positive switch stops it too. The stage stands at 0, so a switch placed at 0
// is active.
TEST_F(PositionCheckTest, OnlyMarkedAxesThatStandFreeAreCorrected) {
  struct Case {
    const char* what;
    double negLimit, posLimit;
    bool moving;
    bool corrected;
  } cases[] = {
      {"free", -200000, 200000, false, true},
      {"positive limit", -kInf, 0, false, false},
      {"negative limit", 0, kInf, false, false},
      {"both limits", 0, 0, false, false},
      {"moving", -200000, 200000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sim().sim_reset();
    Sim().sim_shift_encoder(3, 40);  // 20 um on axis 3
    ASSERT_EQ(Sim().sim_place_switches(3, c.negLimit, c.posLimit, kInf, kInf), 0);
    // No tick follows, so the axis is busy but has not yet left its place. CheckPosition still
    // marks it; it is CorrectPosition that refuses to move it.
    if (c.moving) g_CardDispatcher.con_vmove(3, 1);
    EXPECT_FALSE(CheckPosition(Step(1, 2, 3, 4)));
    EXPECT_TRUE(g_bNeedFix[3]);
    EXPECT_FALSE(g_bNeedFix[1]);
    TakeLog();
    CorrectPosition(Step(1, 2, 3, 4));
    std::string calls = TakeLog();
    // 40 counts * 0.5 um = 20 um, and 20 / 1.25 = 16 pulses back. Axis 3 sits in slot 2 of a
    // one-axis code, so all four slots are looked at, not just the code's axis count.
    EXPECT_EQ(calls.find("fast_pmove(3,-16)") != std::string::npos, c.corrected) << calls;
    EXPECT_EQ(calls.find("fast_pmove(1"), std::string::npos) << calls;
  }
}

TEST_F(PositionCheckTest, AxesWithoutFeedbackAreNeverCorrected) {
  Sim().sim_shift_encoder(1, 1000);
  g_dbFeedBack[0] = 0;
  DeriveAxisParams();
  EXPECT_TRUE(CheckPosition(Step(1)));

  // ZRV4410: axis 3 has no encoder, axis 1 has one.
  UseModel(2);
  g_dbFeedBack[0] = 0.5;
  DeriveAxisParams();
  Sim().sim_shift_encoder(3, 1000);
  EXPECT_TRUE(CheckPosition(Step(3)));
  Sim().sim_shift_encoder(1, 1000);
  EXPECT_FALSE(CheckPosition(Step(1)));

  // ZRV31: always within tolerance, without asking the card.
  UseModel(0);
  // Sets the feedback flags by hand, so that the result can only come from the model and not from
  // a cleared flag.
  for (int a = 1; a <= 8; ++a) g_bFeedbackOk[a] = true;
  TakeLog();
  EXPECT_TRUE(CheckPosition(Step(1)));
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(PositionCheckTest, SlotsOutsideTheAxesArePassedOver) {
  Sim().sim_shift_encoder(1, 1000);
  EXPECT_FALSE(CheckPosition(Step(0, 9, -1, 1)));
  EXPECT_EQ(TakeLog(), "get_encoder(1,p)\n");
  // The marks belong to axes, not to steps: another step naming axis 1 in another slot still finds
  // the correction of the check above, 1000 * 0.5 / 1.25 = 400 pulses.
  CorrectPosition(Step(17, 1, 1000, 0));
  EXPECT_EQ(TakeLog(), "check_limit(1)\ncheck_done(1)\nfast_pmove(1,-400)\n");
  EXPECT_FALSE(LimitInMoveDir(Step(0, 9, 100, -5)));
  EXPECT_EQ(TakeLog(), "");
}

TEST_F(PositionCheckTest, BusyAsksEveryAxisOfThePresentCards) {
  struct Case {
    int cards;
    int asked;
    // Axis 6 is on the second card, so one card alone reports free. With two cards all 8 axes are
    // asked, even after the busy one is found. Counts of 5 and 100 report busy without a single
    // call.
    BOOL busy;
  } cases[] = {{1, 4, FALSE}, {2, 8, TRUE}, {0, 0, FALSE}, {5, 0, TRUE}, {100, 0, TRUE}};
  g_CardDispatcher.con_vmove(6, -1);
  TakeLog();
  for (const Case& c : cases) {
    g_nCardCount = c.cards;
    EXPECT_EQ(AnyAxisBusy(), c.busy) << c.cards << " cards";
    std::string expected;
    for (int a = 1; a <= c.asked; ++a) expected += "check_done(" + std::to_string(a) + ")\n";
    EXPECT_EQ(TakeLog(), expected) << c.cards << " cards";
  }
  g_CardDispatcher.sudden_stop(6);
  g_nCardCount = 2;
  EXPECT_FALSE(AnyAxisBusy());
}

TEST_F(PositionCheckTest, LimitCountsOnlyInTheDirectionOfTravel) {
  struct Case {
    const char* what;
    double negLimit, posLimit, dis;
    BOOL hit;
  } cases[] = {
      {"positive, forward", -kInf, 0, 5, TRUE},
      {"positive, no distance", -kInf, 0, 0, TRUE},  // no distance counts as forward
      {"positive, backward", -kInf, 0, -5, FALSE},
      {"negative, backward", 0, kInf, -5, TRUE},
      {"negative, no distance", 0, kInf, 0, FALSE},
      {"both, forward", 0, 0, 5, FALSE},
      {"both, backward", 0, 0, -5, FALSE},
      {"none", -200000, 200000, 5, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sim().sim_reset();
    ASSERT_EQ(Sim().sim_place_switches(3, c.negLimit, c.posLimit, kInf, kInf), 0);
    ProgramStep step = Step(1, 2, 3, 4);  // axis 3 in slot 2, beyond the step's axis count
    step.dbDis[2] = c.dis;
    EXPECT_EQ(LimitInMoveDir(step), c.hit);
    // The hit on axis 3 does not end the search: axis 4 is still asked, so the calls are the same
    // in every case.
    EXPECT_EQ(TakeLog(), "check_limit(1)\ncheck_limit(2)\ncheck_limit(3)\ncheck_limit(4)\n");
  }
}

}  // namespace
