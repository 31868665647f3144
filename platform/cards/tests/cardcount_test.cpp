// The number of cards a library simulates when it is loaded: the environment variable
// VEXO_SIM_CARDS, else the file sim_cards.txt beside the library, else 2. Each case loads its own
// copy of the library from a folder of its own, so that each gets a fresh simulator.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cards/CardFunctions.h"
#include "platform/cards/SimControl.h"
#include "platform/win32/Module.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* name;
  const char* env;   // null: unset
  const char* file;  // null: no file
  int cards;
};

class CardCountTest : public ::testing::TestWithParam<Case> {};

TEST_P(CardCountTest, LoadsWithTheConfiguredCards) {
  const Case& c = GetParam();
  fs::path dir = fs::path(::testing::TempDir()) /
                 ("cards_" + std::string(c.name) + "_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::copy_file(fs::path(VEXO_BIN_DIR) / "libZRV32.so", dir / "libZRV32.so",
                fs::copy_options::overwrite_existing);
  if (c.file) std::ofstream(dir / "sim_cards.txt") << c.file;
  if (c.env)
    setenv("VEXO_SIM_CARDS", c.env, 1);
  else
    unsetenv("VEXO_SIM_CARDS");

  HMODULE h = LoadLibrary((dir / "libZRV32.so").c_str());
  ASSERT_NE(h, nullptr);
  auto auto_set = reinterpret_cast<cardfn::pulses::auto_set>(GetProcAddress(h, "auto_set"));
  auto init_board = reinterpret_cast<cardfn::pulses::init_board>(GetProcAddress(h, "init_board"));
  ASSERT_NE(auto_set, nullptr);
  ASSERT_NE(init_board, nullptr);
  EXPECT_EQ(auto_set(), 4 * c.cards);
  EXPECT_EQ(init_board(), c.cards);
  EXPECT_EQ(CSimControl(h).sim_card_count(), c.cards);

  unsetenv("VEXO_SIM_CARDS");
  FreeLibrary(h);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Sources, CardCountTest,
                         ::testing::Values(Case{"Default", nullptr, nullptr, 2},
                                           Case{"File", nullptr, "3\n", 3},
                                           Case{"EnvironmentBeforeFile", "1", "3", 1},
                                           Case{"EnvironmentFour", "4", nullptr, 4},
                                           Case{"BadEnvironmentFallsToFile", "9", "3", 3},
                                           Case{"BadFileFallsToDefault", nullptr, "five", 2},
                                           Case{"ZeroInFile", nullptr, "0", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
