// The call log of the card libraries: exact text of every call, and the same log for two runs of
// the same calls; the inputs, outputs and card answers that the program reads.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/cards/tests/SimTestSupport.h"

namespace {

using Zrv32LogTest = SimTest<Zrv32Library>;
using Zrv4410LogTest = SimTest<Zrv4410Library>;

TEST_F(Zrv4410LogTest, LogsEveryCallWithItsArgumentsUntilTaken) {
  sim.sim_enable_log(1);
  double pos = 0;
  int a = 0, b = 0, c = 0;
  lib.set_profile(1, 30, 50.25, 1e6);
  lib.fast_pmove(1, -12.5);
  lib.get_abs_pos(1, &pos);
  lib.outport_bit(1, 24, 0);
  lib.get_lib_ver(&a, &b, &c);
  reinterpret_cast<int (*)()>(lib.set_unit_flag)();  // bound, never called by the program
  EXPECT_STREQ(sim.sim_take_log(),
               "set_profile(1,30.0,50.25,1000000.0)\n"
               "fast_pmove(1,-12.5)\n"
               "get_abs_pos(1,p)\n"
               "outport_bit(1,24,0)\n"
               "get_lib_ver(p,p,p)\n"
               "set_unit_flag()\n");
  EXPECT_STREQ(sim.sim_take_log(), "");
  sim.sim_step_clock(0.5);  // control functions are not card calls
  sim.sim_enable_log(0);
  lib.check_done(1);
  EXPECT_STREQ(sim.sim_take_log(), "");
}

// A caller whose calls depend on the card's answers, like a jog that waits for the axis.
std::string JogAndWait(Zrv32Library& lib, CSimControl& sim) {
  sim.sim_reset();
  sim.sim_enable_log(1);
  lib.set_maxspeed(1, 5000);
  lib.set_profile(1, 300, 5000, 7000);
  lib.fast_pmove(1, 3333);
  lib.fast_line2(2, 777, 3, -555);
  int pos = 0, count = 0;
  while (lib.check_done(1) == 1 || lib.check_done(2) == 1) {
    lib.get_abs_pos(1, &pos);
    lib.get_encoder(2, &count);
    sim.sim_step_clock(0.005);
  }
  lib.get_abs_pos(1, &pos);
  return sim.sim_take_log() + std::to_string(pos);
}

TEST_F(Zrv32LogTest, TwoRunsOfTheSameCallsGiveTheSameLog) {
  sim.sim_set_encoder_slip(2, 0.01);
  std::string first = JogAndWait(lib, sim);
  std::string second = JogAndWait(lib, sim);
  EXPECT_EQ(first, second);
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(first.substr(first.size() - 6), ")\n3333");
}

TEST_F(Zrv32LogTest, InputsAndOutputsHoldTheirLevels) {
  // Power-on: every input and output high.
  EXPECT_EQ(lib.checkin_bit(1, 1), 1);
  EXPECT_EQ(sim.sim_get_output(2, 24), 1);
  ASSERT_EQ(sim.sim_set_input(2, 18, 0), 0);
  EXPECT_EQ(lib.checkin_bit(2, 18), 0);
  EXPECT_EQ(lib.checkin_bit(1, 18), 1);
  ASSERT_EQ(lib.outport_bit(2, 24, 0), 0);
  EXPECT_EQ(sim.sim_get_output(2, 24), 0);
  EXPECT_EQ(sim.sim_get_output(1, 24), 1);
  // Outside the cards and their bits: refused, so the I/O panel shows the lamp as unknown.
  const std::pair<int, int> outside[] = {{3, 1}, {1, 0}, {1, 19}, {0, 1}};
  for (auto [card, bit] : outside) EXPECT_EQ(lib.checkin_bit(card, bit), -1) << card << "," << bit;
  EXPECT_EQ(lib.outport_bit(1, 25, 0), -1);
  EXPECT_EQ(lib.outport_bit(1, 1, 2), -1);
  EXPECT_EQ(sim.sim_set_input(1, 19, 0), -1);
}

TEST_F(Zrv32LogTest, CardsAndAxesFollowTheConfiguredCount) {
  for (int cards = 1; cards <= 4; ++cards) {
    ASSERT_EQ(sim.sim_set_card_count(cards), 0);
    EXPECT_EQ(lib.auto_set(), 4 * cards);
    EXPECT_EQ(lib.init_board(), cards);
    EXPECT_EQ(lib.check_done(4 * cards), 0);
    EXPECT_EQ(lib.check_done(4 * cards + 1), -1);
    int type = 0, x = 0;
    EXPECT_EQ(lib.get_card_ver(cards, &type, &x, &x, &x), 0);
    EXPECT_EQ(lib.get_card_ver(cards + 1, &type, &x, &x, &x), -1);
  }
  EXPECT_EQ(sim.sim_set_card_count(0), -1);
  EXPECT_EQ(sim.sim_set_card_count(5), -1);
  EXPECT_EQ(sim.sim_card_count(), 4);
}

TEST_F(Zrv32LogTest, InitBoardStopsEveryAxis) {
  lib.con_vmove(1, 1);
  lib.con_vmove(8, -1);
  sim.sim_step_clock(0.1);
  EXPECT_EQ(lib.init_board(), 2);
  EXPECT_EQ(lib.check_done(1), 0);
  EXPECT_EQ(lib.check_done(8), 0);
}

}  // namespace
