// Helpers for the card library tests: a fixture that loads one model's library from the build's
// bin folder through its wrapper, binds the simulator's control functions, and starts every test
// from a freshly reset simulator of two cards on the stepped clock.
#pragma once

#include <gtest/gtest.h>

#include "core/CardLibraries.h"
#include "platform/cards/SimControl.h"
#include "platform/win32/Module.h"

template <typename Lib>
class SimTest : public ::testing::Test {
 protected:
  static Lib& Library() {
    static Lib* lib = [] {
      win32::SetLibraryFolderForTesting(VEXO_BIN_DIR);
      return new Lib();  // kept loaded for the whole run
    }();
    return *lib;
  }

  void SetUp() override {
    ASSERT_NE(lib.m_hModule, nullptr) << Lib::kLibraryName << " not found in " << VEXO_BIN_DIR;
    ASSERT_TRUE(sim.Complete());
    sim.sim_enable_log(0);
    ASSERT_EQ(sim.sim_set_card_count(2), 0);
    sim.sim_use_stepped_clock(1);
  }

  // Steps the clock in 5 ms ticks, as the motion tick would see it.
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / 0.005 + 0.5); i < n; ++i)
      sim.sim_step_clock(0.005);
  }

  // Steps the clock 1 ms at a time until the axis stands (at most limit seconds); returns the
  // time it took.
  double RunUntilDone(int axis, double limit = 100) {
    double start = sim.sim_clock();
    while (lib.check_done(axis) == 1 && sim.sim_clock() - start < limit) sim.sim_step_clock(0.001);
    return sim.sim_clock() - start;
  }

  Lib& lib = Library();
  CSimControl sim{lib.m_hModule};
};
