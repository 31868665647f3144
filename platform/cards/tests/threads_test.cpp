// Calls from two threads at once, as the GUI thread and the motion tick make them: one thread
// starts moves and waits for them, the other polls every axis and steps the clock. Built with
// ThreadSanitizer this stays clean.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/cards/tests/SimTestSupport.h"

namespace {

using Zrv32ThreadTest = SimTest<Zrv32Library>;

TEST_F(Zrv32ThreadTest, GuiAndTickThreadsCallAtOnce) {
  constexpr int kMoves = 20;
  std::atomic<bool> guiDone{false};
  sim.sim_enable_log(1);

  std::thread tick([&] {
    while (!guiDone.load()) {
      for (int axis = 1; axis <= 8; ++axis) {
        int pos = 0, count = 0;
        lib.get_abs_pos(axis, &pos);
        lib.get_encoder(axis, &count);
        lib.get_rate(axis);
      }
      sim.sim_step_clock(0.005);
      sim.sim_take_log();
      std::this_thread::yield();
    }
  });

  for (int i = 0; i < kMoves; ++i) {
    int axis = 1 + i % 4;
    lib.set_maxspeed(axis, 50000);
    lib.set_profile(axis, 1000, 50000, 500000);
    ASSERT_EQ(lib.fast_pmove(axis, 1000), 0);
    while (lib.check_done(axis) == 1) std::this_thread::yield();
    lib.outport_bit(1, 1 + i % 24, i % 2);
  }
  guiDone.store(true);
  tick.join();

  for (int axis = 1; axis <= 4; ++axis) {
    int pos = 0, count = 0;
    lib.get_abs_pos(axis, &pos);
    lib.get_encoder(axis, &count);
    EXPECT_EQ(pos, 1000 * kMoves / 4);
    EXPECT_EQ(count, pos);
  }
}

}  // namespace
