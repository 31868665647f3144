// The program's dispatcher over the card libraries that the build puts in bin/: it binds every
// name of the three libraries, and each model takes and gives distances of its own type.
#include <gtest/gtest.h>

#include "core/CardDispatcher.h"
#include "platform/cards/SimControl.h"
#include "platform/win32/Module.h"

namespace {

#define EXPECT_BOUND(name) EXPECT_NE(lib.name, nullptr) << #name;

// The dispatcher the program would build from bin/, for every test below.
CCardDispatcher& Dispatcher() {
  static CCardDispatcher* dispatcher = [] {
    win32::SetLibraryFolderForTesting(VEXO_BIN_DIR);
    return new CCardDispatcher();  // kept for the whole run
  }();
  return *dispatcher;
}

TEST(DispatcherBinding, BindsEveryEntryOfTheThreeLibraries) {
  CCardDispatcher& d = Dispatcher();
  {
    auto& lib = d.m_Zrv31Lib;
    ASSERT_NE(lib.m_hModule, nullptr);
    ZRV31_FUNCTIONS(EXPECT_BOUND, EXPECT_BOUND)
  }
  {
    auto& lib = d.m_Zrv32Lib;
    ASSERT_NE(lib.m_hModule, nullptr);
    ZRV32_FUNCTIONS(EXPECT_BOUND, EXPECT_BOUND)
  }
  {
    auto& lib = d.m_Zrv4410Lib;
    ASSERT_NE(lib.m_hModule, nullptr);
    ZRV4410_FUNCTIONS(EXPECT_BOUND, EXPECT_BOUND)
  }
  for (HMODULE h : {d.m_Zrv31Lib.m_hModule, d.m_Zrv32Lib.m_hModule, d.m_Zrv4410Lib.m_hModule})
    EXPECT_TRUE(CSimControl(h).Complete());
}

// Each model answers through the dispatcher with its own distance type: a half pulse reaches
// ZRV31 and ZRV32 rounded and ZRV4410 as it is, and the position comes back the same way.
TEST(DispatcherBinding, EachModelTakesAndGivesItsDistanceType) {
  struct Case {
    int model;
    double distance, position;
    const char* logged;
  };
  const Case cases[] = {
      {0, 10.5, 11, "con_pmove(1,11)\n"},
      {1, -10.5, -11, "con_pmove(1,-11)\n"},
      {2, 10.5, 10.5, "con_pmove(1,10.5)\n"},
  };
  CCardDispatcher& d = Dispatcher();
  HMODULE handles[] = {d.m_Zrv31Lib.m_hModule, d.m_Zrv32Lib.m_hModule, d.m_Zrv4410Lib.m_hModule};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    CSimControl sim(handles[c.model]);
    ASSERT_TRUE(sim.Complete());
    sim.sim_set_card_count(2);
    sim.sim_use_stepped_clock(1);
    d.m_nCardType = c.model;
    EXPECT_EQ(d.auto_set(), 8);
    EXPECT_EQ(d.init_board(), 2);
    sim.sim_enable_log(1);
    EXPECT_EQ(d.con_pmove(1, c.distance), 0);
    EXPECT_STREQ(sim.sim_take_log(), c.logged);
    sim.sim_enable_log(0);
    sim.sim_step_clock(1);
    double pos = 0;
    EXPECT_EQ(d.get_abs_pos(1, &pos), 0);
    EXPECT_EQ(pos, c.position);
  }
  d.m_nCardType = 1;
}

}  // namespace
