// The card simulator's motion on its stepped clock, through the libraries as the program binds
// them: profiles, interpolation, arcs, continuous moves and stops, limits, home searches and the
// encoder.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/cards/tests/SimTestSupport.h"

namespace {

using Zrv32Test = SimTest<Zrv32Library>;
using Zrv4410Test = SimTest<Zrv4410Library>;

int Pos(Zrv32Library& lib, int axis) {
  int p = 0;
  lib.get_abs_pos(axis, &p);
  return p;
}

double Pos(Zrv4410Library& lib, int axis) {
  double p = 0;
  lib.get_abs_pos(axis, &p);
  return p;
}

int Encoder(Zrv32Library& lib, int axis) {
  int c = 0;
  lib.get_encoder(axis, &c);
  return c;
}

TEST_F(Zrv32Test, TrapezoidalMoveReachesItsTargetAndStands) {
  lib.set_maxspeed(1, 5000);
  lib.set_profile(1, 1000, 5000, 10000);
  ASSERT_EQ(lib.fast_pmove(1, 10000), 0);
  EXPECT_EQ(lib.check_done(1), 1);
  Run(0.2);  // accelerating
  EXPECT_EQ(lib.check_done(1), 1);
  EXPECT_EQ(lib.get_cur_dir(1), 1);
  EXPECT_NEAR(lib.get_rate(1), 3000, 20);
  Run(1.0);  // cruising
  EXPECT_NEAR(lib.get_rate(1), 5000, 1e-6);
  // 0.4 s up and 0.4 s down over 1200 pulses each, 7600 pulses at 5000/s between.
  double total = 1.2 + RunUntilDone(1);
  EXPECT_NEAR(total, 2.32, 0.01);
  EXPECT_EQ(lib.check_done(1), 0);
  EXPECT_EQ(Pos(lib, 1), 10000);
  EXPECT_EQ(lib.get_rate(1), 0);
  EXPECT_EQ(lib.get_cur_dir(1), 0);
  Run(1);
  EXPECT_EQ(Pos(lib, 1), 10000);
}

TEST_F(Zrv32Test, ConstantSpeedMoveTakesDistanceOverSpeed) {
  struct Case {
    int distance;
    double speed;
  };
  for (Case c : {Case{1000, 500}, Case{-3000, 1200}, Case{7, 3}, Case{123457, 99999}}) {
    SCOPED_TRACE(c.distance);
    lib.set_maxspeed(2, c.speed);
    lib.set_conspeed(2, c.speed);
    lib.reset_pos(2);
    ASSERT_EQ(lib.con_pmove(2, c.distance), 0);
    sim.sim_step_clock(0.001);
    EXPECT_NEAR(lib.get_rate(2), c.speed, 1e-6);
    double t = 0.001 + RunUntilDone(2);
    EXPECT_NEAR(t, std::abs(c.distance) / c.speed, 0.0011);
    EXPECT_EQ(Pos(lib, 2), c.distance);
  }
}

TEST_F(Zrv32Test, SpeedsAreCappedByTheMaximumSpeed) {
  lib.set_maxspeed(1, 400);
  lib.set_conspeed(1, 1000);
  lib.con_pmove(1, 400);
  EXPECT_NEAR(RunUntilDone(1), 1.0, 0.0011);
}

TEST_F(Zrv32Test, LinearMoveBringsTheAxesInTogether) {
  lib.set_vector_profile(1000, 10000, 20000);
  ASSERT_EQ(lib.fast_line2(1, 30000, 2, -40000), 0);
  Run(1);
  // On the line all the way.
  EXPECT_NEAR(Pos(lib, 2) / static_cast<double>(Pos(lib, 1)), -4.0 / 3, 0.001);
  EXPECT_NEAR(std::hypot(lib.get_rate(1), lib.get_rate(2)), 10000, 1);
  while (lib.check_done(1) == 1) {
    EXPECT_EQ(lib.check_done(2), 1);
    sim.sim_step_clock(0.001);
  }
  EXPECT_EQ(lib.check_done(2), 0);
  EXPECT_EQ(Pos(lib, 1), 30000);
  EXPECT_EQ(Pos(lib, 2), -40000);

  // Constant vector speed: the path length over the speed.
  lib.set_vector_conspeed(2500);
  ASSERT_EQ(lib.con_line3(1, 3000, 2, 4000, 3, 12000), 0);
  EXPECT_NEAR(RunUntilDone(3), 13000 / 2500.0, 0.0011);
  EXPECT_EQ(Pos(lib, 1), 33000);
  EXPECT_EQ(Pos(lib, 3), 12000);
}

TEST_F(Zrv4410Test, ArcEndsOnTheCircleAtTheAngle) {
  struct Case {
    double ratio, angle, endX, endY;
  };
  // Centre 1000 pulses ahead on the first axis: the start lies at 180 degrees.
  const Case cases[] = {
      {1, 90, 1000, -1000}, {1, -90, 1000, 1000}, {1, 360, 0, 0},
      {2, 90, 1000, -2000}, {0, 180, 2000, 0},  // a ratio that is not positive draws a circle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    lib.reset_pos(1);
    lib.reset_pos(2);
    lib.set_vector_conspeed(1000);
    lib.open_list();
    lib.set_ellipse_ratio(c.ratio);
    ASSERT_EQ(lib.arc_center(1, 2, 1000, 0, c.angle), 0);
    lib.close_list();
    int steps = 0;
    while (lib.check_done(1) == 1) {
      sim.sim_step_clock(0.001);
      if (c.ratio == 1 && ++steps % 100 == 0) {
        EXPECT_NEAR(std::hypot(Pos(lib, 1) - 1000, Pos(lib, 2)), 1000, 1e-6);
      }
    }
    EXPECT_NEAR(Pos(lib, 1), c.endX, 1e-6);
    EXPECT_NEAR(Pos(lib, 2), c.endY, 1e-6);
    if (c.ratio == 1) {  // the arc's length at the vector speed
      EXPECT_NEAR(steps * 0.001, 1000 * std::abs(c.angle) * M_PI / 180 / 1000, 0.0011);
    }
  }
}

TEST_F(Zrv4410Test, FastArcAndListStop) {
  lib.set_vector_profile(500, 4000, 8000);
  lib.open_list();
  ASSERT_EQ(lib.fast_arc_center(1, 2, 0, 5000, 360), 0);
  lib.close_list();
  Run(1);
  EXPECT_EQ(lib.check_done(2), 1);
  lib.decel_stop_list();
  double t = RunUntilDone(1);
  EXPECT_GT(t, 0.3);  // decelerates from 4000 at 8000/s^2
  EXPECT_LT(t, 0.5);
  EXPECT_EQ(lib.check_done(2), 0);
  EXPECT_NEAR(std::hypot(Pos(lib, 1), Pos(lib, 2) - 5000), 5000, 1e-6);
}

TEST_F(Zrv32Test, ContinuousMoveRunsUntilStopped) {
  lib.set_maxspeed(1, 2000);
  lib.set_conspeed(1, 2000);
  ASSERT_EQ(lib.con_vmove(1, -1), 0);
  Run(3);
  EXPECT_EQ(lib.check_done(1), 1);
  EXPECT_EQ(lib.get_cur_dir(1), -1);
  EXPECT_NEAR(Pos(lib, 1), -6000, 2);
  lib.sudden_stop(1);
  EXPECT_EQ(lib.check_done(1), 0);
  int stopped = Pos(lib, 1);
  Run(1);
  EXPECT_EQ(Pos(lib, 1), stopped);

  // A trapezoidal one decelerates to a stop.
  lib.set_profile(2, 1000, 9000, 40000);
  lib.set_maxspeed(2, 9000);
  ASSERT_EQ(lib.fast_vmove(2, 1), 0);
  Run(2);
  EXPECT_NEAR(lib.get_rate(2), 9000, 1e-6);
  lib.decel_stop(2);
  EXPECT_NEAR(RunUntilDone(2), 0.2, 0.002);
}

// Axis 1 meets its switches at -5000 and +5000.
class Zrv32LimitTest : public Zrv32Test {
 protected:
  void SetUp() override {
    Zrv32Test::SetUp();
    ASSERT_EQ(sim.sim_place_switches(1, -5000, 5000, INFINITY, INFINITY), 0);
    lib.set_maxspeed(1, 20000);
    lib.set_profile(1, 1000, 20000, 50000);
  }
};

TEST_F(Zrv32LimitTest, MoveIntoALimitStopsThere) {
  ASSERT_EQ(lib.fast_pmove(1, 20000), 0);
  RunUntilDone(1);
  EXPECT_EQ(Pos(lib, 1), 5000);
  EXPECT_EQ(lib.check_limit(1), 1);
  // No further in that direction; out of it freely.
  lib.fast_pmove(1, 100);
  RunUntilDone(1);
  EXPECT_EQ(Pos(lib, 1), 5000);
  lib.fast_pmove(1, -100);
  RunUntilDone(1);
  EXPECT_EQ(Pos(lib, 1), 4900);
  EXPECT_EQ(lib.check_limit(1), 0);

  lib.con_vmove(1, -1);
  RunUntilDone(1);
  EXPECT_EQ(Pos(lib, 1), -5000);
  EXPECT_EQ(lib.check_limit(1), -1);
}

TEST_F(Zrv32LimitTest, InterpolatedMoveStopsAsAWholeAtTheLimit) {
  lib.set_vector_conspeed(10000);
  lib.con_line2(1, 10000, 2, 20000);
  RunUntilDone(2);
  EXPECT_EQ(Pos(lib, 1), 5000);
  EXPECT_EQ(Pos(lib, 2), 10000);
  EXPECT_EQ(lib.check_limit(1), 1);
}

TEST_F(Zrv32LimitTest, DisabledOrInvertedLimits) {
  lib.enable_el(1, 0);
  lib.fast_pmove(1, 6000);
  RunUntilDone(1);
  EXPECT_EQ(Pos(lib, 1), 6000);
  EXPECT_EQ(lib.check_limit(1), 1);  // reported, but acts on nothing
  lib.enable_el(1, 1);
  lib.fast_pmove(1, -6000);
  RunUntilDone(1);
  // Logic 1 on low-active switches: both limits read active away from them, so nothing moves.
  lib.set_el_logic(1, 1);
  EXPECT_EQ(lib.check_limit(1), 2);
  lib.fast_pmove(1, 1000);
  RunUntilDone(1);
  EXPECT_EQ(Pos(lib, 1), 0);
}

// Axis 1: limits at -10000 and +10000, origin switch from 2000 to 2100.
class Zrv32HomeTest : public Zrv32Test {
 protected:
  void SetUp() override {
    Zrv32Test::SetUp();
    ASSERT_EQ(sim.sim_place_switches(1, -10000, 10000, 2000, 2100), 0);
    lib.set_maxspeed(1, 8000);
    lib.set_profile(1, 500, 8000, 40000);
  }
};

TEST_F(Zrv32HomeTest, HomeSearchEndsOnTheOrigin) {
  EXPECT_EQ(lib.check_home(1), 0);
  ASSERT_EQ(lib.fast_hmove(1, 1), 0);
  Run(0.1);
  EXPECT_EQ(lib.get_cur_dir(1), 1);
  RunUntilDone(1);
  EXPECT_EQ(Pos(lib, 1), 2000);
  EXPECT_EQ(lib.check_home(1), 1);
  EXPECT_EQ(lib.check_limit(1), 0);

  // From above, the search meets the switch at its upper edge.
  lib.fast_pmove(1, 3000);
  RunUntilDone(1);
  lib.fast_hmove(1, -1);
  RunUntilDone(1);
  EXPECT_EQ(Pos(lib, 1), 2100);
  EXPECT_EQ(lib.check_home(1), 1);
}

TEST_F(Zrv32HomeTest, SearchTheWrongWayMeetsTheLimitThenReversesOntoTheOrigin) {
  lib.fast_hmove(1, -1);
  RunUntilDone(1);
  EXPECT_EQ(Pos(lib, 1), -10000);
  EXPECT_EQ(lib.check_limit(1), -1);
  lib.fast_hmove(1, 1);
  RunUntilDone(1);
  EXPECT_EQ(Pos(lib, 1), 2000);
  // Back off and take the place as zero, as homing does.
  lib.fast_pmove(1, -500);
  RunUntilDone(1);
  lib.reset_pos(1);
  lib.reset_enc_pos(1);
  EXPECT_EQ(Pos(lib, 1), 0);
  EXPECT_EQ(Encoder(lib, 1), 0);
  EXPECT_EQ(sim.sim_stage_position(1), 1500);
}

TEST_F(Zrv32HomeTest, SearchStartingOnTheOriginEndsAtOnceWithItsDirectionShown) {
  lib.fast_pmove(1, 2050);
  RunUntilDone(1);
  ASSERT_EQ(lib.fast_hmove(1, -1), 0);
  EXPECT_EQ(lib.check_done(1), 1);
  EXPECT_EQ(lib.get_cur_dir(1), -1);  // known from the command on, as homing latches it
  sim.sim_step_clock(0.001);
  EXPECT_EQ(lib.check_done(1), 0);
  EXPECT_EQ(Pos(lib, 1), 2050);
  EXPECT_EQ(lib.check_home(1), 1);
}

TEST_F(Zrv32HomeTest, DisabledOriginIsNotFound) {
  lib.enable_org(1, 0);
  lib.fast_hmove(1, 1);
  RunUntilDone(1);
  EXPECT_EQ(Pos(lib, 1), 10000);
  EXPECT_EQ(lib.check_limit(1), 1);
}

TEST_F(Zrv32Test, EncoderFollowsOrLagsBySlip) {
  struct Case {
    double slip;
    int move, count;
  };
  for (Case c : {Case{0, 1000, 1000}, Case{0.1, 1000, 900}, Case{0.02, -5000, -4900}}) {
    SCOPED_TRACE(c.slip);
    lib.reset_enc_pos(3);
    lib.reset_pos(3);
    ASSERT_EQ(sim.sim_set_encoder_slip(3, c.slip), 0);
    lib.set_conspeed(3, 10000);
    lib.con_pmove(3, c.move);
    RunUntilDone(3);
    EXPECT_EQ(Pos(lib, 3), c.move);
    EXPECT_EQ(Encoder(lib, 3), c.count);
  }
  // A correction of the lag brings the encoder closer, not onto the place.
  sim.sim_set_encoder_slip(3, 0.5);
  lib.reset_enc_pos(3);
  lib.con_pmove(3, 1000);
  RunUntilDone(3);
  lib.con_pmove(3, 500);
  RunUntilDone(3);
  EXPECT_EQ(Encoder(lib, 3), 750);
  // Drift of the mechanism moves the encoder alone.
  sim.sim_shift_encoder(3, -20);
  EXPECT_EQ(Encoder(lib, 3), 730);
}

// ZRV4410 has no reset_enc_pos, so its reset_pos zeroes the encoder too; ZRV32's does not.
TEST_F(Zrv4410Test, ResetPosZeroesTheEncoderToo) {
  lib.con_pmove(1, 500);
  RunUntilDone(1);
  lib.reset_pos(1);
  int count = -1;
  lib.get_encoder(1, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(Pos(lib, 1), 0);
}

TEST_F(Zrv32Test, ResetPosKeepsTheEncoder) {
  lib.con_pmove(1, 500);
  RunUntilDone(1);
  lib.reset_pos(1);
  EXPECT_EQ(Encoder(lib, 1), 500);
  EXPECT_EQ(Pos(lib, 1), 0);
}

TEST_F(Zrv32Test, AlarmStopsAndRefusesAndSlowDownHoldsTheStartSpeed) {
  lib.set_conspeed(1, 1000);
  lib.con_vmove(1, 1);
  Run(0.1);
  ASSERT_EQ(sim.sim_set_axis_input(1, kSimAlarm, 1), 0);
  EXPECT_EQ(lib.check_alarm(1), 1);
  Run(0.01);
  EXPECT_EQ(lib.check_done(1), 0);
  EXPECT_EQ(lib.con_pmove(1, 100), -1);
  lib.set_alm_logic(1, 1);  // now the released alarm reads active
  sim.sim_set_axis_input(1, kSimAlarm, 0);
  EXPECT_EQ(lib.check_alarm(1), 1);
  lib.set_alm_logic(1, 0);
  EXPECT_EQ(lib.check_alarm(1), 0);
  EXPECT_EQ(lib.con_pmove(1, 100), 0);

  lib.set_profile(2, 1000, 9000, 40000);
  lib.fast_vmove(2, 1);
  Run(1);
  EXPECT_NEAR(lib.get_rate(2), 9000, 1e-6);
  sim.sim_set_axis_input(2, kSimSlowDown, 1);
  EXPECT_EQ(lib.check_SD(2), 1);
  Run(1);
  EXPECT_NEAR(lib.get_rate(2), 1000, 1e-6);
  lib.enable_sd(2, 0);
  Run(1);
  EXPECT_NEAR(lib.get_rate(2), 9000, 1e-6);
}

TEST_F(Zrv32Test, BadArgumentsAreRefusedAndChangeNothing) {
  EXPECT_EQ(lib.con_pmove(9, 100), -1);  // two cards: axes 1 to 8
  EXPECT_EQ(lib.check_done(9), -1);
  EXPECT_EQ(lib.check_limit(0), -2);
  EXPECT_EQ(lib.con_pmove2(1, 100, 1, 100), -1);
  EXPECT_EQ(lib.con_vmove(1, 0), -1);
  EXPECT_EQ(lib.set_conspeed(1, -5), -1);
  lib.set_conspeed(1, 0);
  EXPECT_EQ(lib.con_pmove(1, 100), -1);
  lib.set_conspeed(1, 1000);
  // A busy axis takes no new move.
  ASSERT_EQ(lib.con_pmove(1, 1000), 0);
  EXPECT_EQ(lib.con_pmove2(2, 10, 1, 10), -1);
  EXPECT_EQ(lib.check_done(2), 0);
  RunUntilDone(1);
  EXPECT_EQ(Pos(lib, 1), 1000);
}

}  // namespace
