// Helpers for the card library tests: a fixture that loads one model's library from the build's
// bin folder, looks up every name of its list as the libraries' interface types it, binds the
// simulator's control functions, and starts every test from a freshly reset simulator of two cards
// on the stepped clock.
#pragma once

#include <gtest/gtest.h>

#include "platform/cards/CardFunctions.h"
#include "platform/cards/SimControl.h"
#include "platform/win32/Module.h"

#define TEST_LIBRARY_ENTRY_CALLED(name) \
  Fn::name name = reinterpret_cast<Fn::name>(GetProcAddress(m_hModule, #name));
#define TEST_LIBRARY_ENTRY_UNCALLED(name) FARPROC name = GetProcAddress(m_hModule, #name);

// One model's library loaded by its bare name, with an entry per name of LIST (null where the
// library lacks it): called names with their types from FN, the others untyped. The handle is
// kept for the whole test program.
#define DECLARE_TEST_LIBRARY(CLASS, LIBNAME, LIST, FN)           \
  struct CLASS {                                                 \
    using Fn = FN;                                               \
    static constexpr const char* kLibraryName = LIBNAME;         \
    HMODULE m_hModule = LoadLibrary(LIBNAME);                    \
    LIST(TEST_LIBRARY_ENTRY_CALLED, TEST_LIBRARY_ENTRY_UNCALLED) \
  };

DECLARE_TEST_LIBRARY(Zrv32Library, "ZRV32", ZRV32_FUNCTIONS, cardfn::pulses)
DECLARE_TEST_LIBRARY(Zrv4410Library, "ZRV4410", ZRV4410_FUNCTIONS, cardfn::real)

#undef DECLARE_TEST_LIBRARY
#undef TEST_LIBRARY_ENTRY_CALLED
#undef TEST_LIBRARY_ENTRY_UNCALLED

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
