// The card call path against recording card libraries: binding by name, and what each dispatcher
// operation passes to the configured model's library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "core/CardDispatcher.h"
#include "platform/win32/Module.h"

namespace {

// The tests pick a library set by subfolder: "empty" yields no library at all, "full" binds all
// three completely, and "partial" has a ZRV31 without init_board and a ZRV32 without get_encoder.
const std::string kFixtures = VEXO_FIXTURE_DIR;

// Builds a dispatcher whose wrappers find the libraries of one fixture folder.
std::unique_ptr<CCardDispatcher> DispatcherOver(const std::string& set) {
  // The folder must be set before the dispatcher is built, because its wrappers look for their
  // libraries during construction; setting it later would not affect this dispatcher.
  win32::SetLibraryFolderForTesting(kFixtures + "/" + set);
  auto dispatcher = std::make_unique<CCardDispatcher>();
  win32::SetLibraryFolderForTesting("");
  return dispatcher;
}

// Takes the calls that one library recorded since the last take.
std::string TakeLog(HMODULE module) {
  // The recorder is reached by its exported name, outside the dispatcher, so taking the log adds
  // no entry to it. A library without that export reads as an empty log.
  auto take = reinterpret_cast<const char* (*)()>(GetProcAddress(module, "fixture_take_log"));
  return take ? take() : "";
}

bool IsLoaded(const std::string& file) {
  // RTLD_NOLOAD yields a handle only if the library is already in the process. A hit still adds a
  // reference, which dlclose gives back; otherwise the question itself would keep the library
  // loaded and the later release checks would fail.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

// Both macros are expanded once per name by the ZRV..._FUNCTIONS lists and expect a local variable
// called lib in scope. The stringised name tells which entry failed. The lists take two macros;
// passing the same one twice puts all their entries through the same check.
#define EXPECT_ENTRY_BOUND(name) EXPECT_NE(lib.name, nullptr) << #name;
#define EXPECT_ENTRY_NULL(name) EXPECT_EQ(lib.name, nullptr) << #name;

TEST(CardLibraryBinding, NoLibraryLeavesEveryWrapperEmpty) {
  auto d = DispatcherOver("empty");
  {
    // The braces let the name lib, which the macros need, be declared again for a wrapper of
    // another type.
    auto& lib = d->m_Zrv31Lib;
    EXPECT_EQ(lib.m_hModule, nullptr);
    ZRV31_FUNCTIONS(EXPECT_ENTRY_NULL, EXPECT_ENTRY_NULL)
    EXPECT_EQ(lib.Load(), -1);
  }
  {
    auto& lib = d->m_Zrv4410Lib;
    EXPECT_EQ(lib.m_hModule, nullptr);
    ZRV4410_FUNCTIONS(EXPECT_ENTRY_NULL, EXPECT_ENTRY_NULL)
  }
  EXPECT_EQ(d->m_Zrv32Lib.m_hModule, nullptr);
  EXPECT_EQ(d->m_nCardType, 1);
  // 99 is a marker. get_encoder returns 0 even with nothing bound, unlike auto_set, so only the
  // untouched variable shows that no count was read.
  int count = 99;
  EXPECT_EQ(d->auto_set(), CCardDispatcher::kNoFunction);
  EXPECT_EQ(d->get_encoder(1, &count), 0);
  EXPECT_EQ(count, 99);
}

TEST(CardLibraryBinding, EveryNameOfEachListIsBound) {
  auto d = DispatcherOver("full");
  {
    auto& lib = d->m_Zrv31Lib;
    ASSERT_NE(lib.m_hModule, nullptr);
    ZRV31_FUNCTIONS(EXPECT_ENTRY_BOUND, EXPECT_ENTRY_BOUND)
  }
  {
    auto& lib = d->m_Zrv32Lib;
    ASSERT_NE(lib.m_hModule, nullptr);
    ZRV32_FUNCTIONS(EXPECT_ENTRY_BOUND, EXPECT_ENTRY_BOUND)
  }
  {
    auto& lib = d->m_Zrv4410Lib;
    ASSERT_NE(lib.m_hModule, nullptr);
    ZRV4410_FUNCTIONS(EXPECT_ENTRY_BOUND, EXPECT_ENTRY_BOUND)
  }
}

TEST(CardLibraryBinding, LibraryWithoutInitBoardIsReleasedAndOneWithoutAnotherNameIsKept) {
  const std::string zrv31 = kFixtures + "/partial/libZRV31.so";
  auto d = DispatcherOver("partial");

  // ZRV31 exports auto_set but not init_board: given back at once, nothing kept.
  EXPECT_EQ(d->m_Zrv31Lib.m_hModule, nullptr);
  // This asks the process rather than the wrapper: a wrapper that cleared its handle without
  // freeing the library would pass the check above and fail here.
  EXPECT_FALSE(IsLoaded(zrv31));
  {
    auto& lib = d->m_Zrv31Lib;
    ZRV31_FUNCTIONS(EXPECT_ENTRY_NULL, EXPECT_ENTRY_NULL)
  }

  // ZRV32 lacks only get_encoder: it stays loaded with that one entry null.
  auto& lib = d->m_Zrv32Lib;
  ASSERT_NE(lib.m_hModule, nullptr);
  EXPECT_EQ(lib.get_encoder, nullptr);
// The list still contains get_encoder, so the macro compares the stringised name and skips that
// one; a second missing name would fail.
#define EXPECT_BOUND_UNLESS_ENCODER(name) \
  if (std::string(#name) != "get_encoder") {                  \
    EXPECT_NE(lib.name, nullptr) << #name;                     \
  }
  ZRV32_FUNCTIONS(EXPECT_BOUND_UNLESS_ENCODER, EXPECT_BOUND_UNLESS_ENCODER)

  // An entry that was not bound is never called.
  d->m_nCardType = 1;
  int count = 42;
  EXPECT_EQ(d->get_encoder(2, &count), 0);
  EXPECT_EQ(count, 42);
  EXPECT_EQ(TakeLog(lib.m_hModule), "");
  // Model 0's library was released, so its entries are null. The null entry gives kNoFunction for
  // checkin_bit here, whereas a model number outside 0 to 2 gives -1 for the same call.
  d->m_nCardType = 0;
  EXPECT_EQ(d->con_pmove(1, 5.0), CCardDispatcher::kNoFunction);
  EXPECT_EQ(d->checkin_bit(1, 3), CCardDispatcher::kNoFunction);
  EXPECT_EQ(d->get_rate(1), -100.0);
}

TEST(CardLibraryBinding, ReleasedWhenTheWrapperGoes) {
  const std::string zrv4410 = kFixtures + "/full/libZRV4410.so";
  auto d = DispatcherOver("full");
  // Checking first that the library is loaded gives the later EXPECT_FALSE its meaning. Loading is
  // counted per process, so the test also relies on no other dispatcher over the "full" folder
  // being alive at this point.
  EXPECT_TRUE(IsLoaded(zrv4410));
  d.reset();
  EXPECT_FALSE(IsLoaded(zrv4410));
}

// Gives each test its own dispatcher over the full set. SetUp stops at the first missing library,
// so the tests can take logs through the module handles without testing them for null.
class CardDispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    d = DispatcherOver("full");
    ASSERT_NE(d->m_Zrv31Lib.m_hModule, nullptr);
    ASSERT_NE(d->m_Zrv32Lib.m_hModule, nullptr);
    ASSERT_NE(d->m_Zrv4410Lib.m_hModule, nullptr);
  }
  HMODULE Module(int model) const {
    switch (model) {
      case 0: return d->m_Zrv31Lib.m_hModule;
      case 1: return d->m_Zrv32Lib.m_hModule;
      default: return d->m_Zrv4410Lib.m_hModule;
    }
  }
  std::string Log(int model) const { return TakeLog(Module(model)); }
  // Reading also empties, so this serves both to check that no library was called and to clear
  // what earlier calls left.
  std::string AllLogs() const { return Log(0) + Log(1) + Log(2); }

  std::unique_ptr<CCardDispatcher> d;
};

TEST_F(CardDispatch, DistancesAreRoundedToPulsesForZrv31AndZrv32Only) {
  struct Case {
    int model;
    double distance;
    const char* call;
  } cases[] = {
      {0, 10.5, "con_pmove(1,11)\n"},     {0, -10.5, "con_pmove(1,-11)\n"},
      {0, -0.4, "con_pmove(1,0)\n"},      {1, 2.4999, "con_pmove(1,2)\n"},
      {1, 2.5, "con_pmove(1,3)\n"},       {1, -2.5, "con_pmove(1,-3)\n"},
      {0, 0.0, "con_pmove(1,0)\n"},       {2, 10.5, "con_pmove(1,10.5)\n"},
      {2, -0.4, "con_pmove(1,-0.40000000000000002)\n"},
  };
  for (const Case& c : cases) {
    d->m_nCardType = c.model;
    d->con_pmove(1, c.distance);
    EXPECT_EQ(Log(c.model), c.call) << "model " << c.model << " distance " << c.distance;
  }

  // Each distance of a multi-axis move is rounded; axes and speeds pass unchanged.
  d->m_nCardType = 1;
  // 1.5 becomes 2, -7.49 becomes -7 and 100.5 becomes 101, while the same 100.5 given as a speed
  // stays 100.5. The log writes a whole double as 8000.0 and an integer without a point, so it
  // also shows the type that was passed.
  d->fast_line3(5, 1.5, 6, -7.49, 8, 100.5);
  d->set_profile(5, 100.5, 2000.25, 8000.0);
  EXPECT_EQ(Log(1), "fast_line3(5,2,6,-7,8,101)\nset_profile(5,100.5,2000.25,8000.0)\n");
  d->m_nCardType = 2;
  d->fast_pmove4(1, 0.5, 2, 1.25, 3, -2.5, 4, 3.0);
  EXPECT_EQ(Log(2), "fast_pmove4(1,0.5,2,1.25,3,-2.5,4,3.0)\n");
}

// A value that the cards cannot take calls nothing on any model: the operation gives
// kRefusedValue. Values at the edge of the range pass.
TEST_F(CardDispatch, ValuesTheCardsCannotTakeCallNothing) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<int(CCardDispatcher&)> call;
    bool refused;
  };
  // The edges are inclusive: 2147483648.0 is one past the largest 32-bit integer and is refused,
  // and a speed of 2000000.0 passes where 2000000.5 does not. The distance limit holds for ZRV4410
  // too, although that model takes doubles. A zero starting speed in a profile is accepted.
  const Case cases[] = {
      {"infinite distance", [&](CCardDispatcher& c) { return c.fast_pmove(1, inf); }, true},
      {"distance not a number", [&](CCardDispatcher& c) { return c.con_pmove(1, nan); }, true},
      {"distance past the 32-bit range", [](CCardDispatcher& c) { return c.con_pmove(1, 2147483648.0); }, true},
      {"distance at the range", [](CCardDispatcher& c) { return c.con_pmove(1, -2147483647.0); }, false},
      {"second distance of a line", [&](CCardDispatcher& c) { return c.fast_line2(1, 5, 2, -inf); }, true},
      {"arc centre", [&](CCardDispatcher& c) { return c.arc_center(1, 2, nan, 0, 90); }, true},
      {"arc angle", [&](CCardDispatcher& c) { return c.arc_center(1, 2, 5, 0, inf); }, true},
      {"infinite speed", [&](CCardDispatcher& c) { return c.set_maxspeed(1, inf); }, true},
      {"negative speed", [](CCardDispatcher& c) { return c.set_conspeed(1, -4000.0); }, true},
      {"speed past the pulse limit", [](CCardDispatcher& c) { return c.set_conspeed(1, 2000000.5); }, true},
      {"speed at the pulse limit", [](CCardDispatcher& c) { return c.set_conspeed(1, 2000000.0); }, false},
      {"profile's maximum speed", [&](CCardDispatcher& c) { return c.set_profile(1, 10, inf, inf); }, true},
      {"profile's acceleration", [&](CCardDispatcher& c) { return c.set_profile(1, 10, 20, nan); }, true},
      {"vector speed", [&](CCardDispatcher& c) { return c.set_vector_conspeed(nan); }, true},
      {"vector profile", [](CCardDispatcher& c) { return c.set_vector_profile(-1, 20, 30); }, true},
      {"ellipse ratio", [&](CCardDispatcher& c) { return c.set_ellipse_ratio(inf); }, true},
      {"ordinary profile", [](CCardDispatcher& c) { return c.set_profile(1, 0, 20, 300); }, false},
  };
  for (int model = 0; model < 3; ++model) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", model " + std::to_string(model));
      d->m_nCardType = model;
      // The result is dropped on purpose: this empties the logs so that the next reading holds
      // this case's call alone.
      AllLogs();
      const int result = c.call(*d);
      const std::string log = AllLogs();
      // A refused value must give kRefusedValue on all three models, even for arc_center on ZRV32,
      // where a finite arc gives -100. Reading all three logs also catches a call that went to the
      // wrong library.
      if (c.refused) {
        EXPECT_EQ(result, CCardDispatcher::kRefusedValue);
        EXPECT_EQ(log, "");
      } else if (result != CCardDispatcher::kNoFunction) {
        EXPECT_NE(log, "");
      }
    }
  }
}

// Calls the rounding directly, since con_pmove refuses such values. Converting a double outside
// the int range is undefined in C++, so the value has to be limited first, and not-a-number
// becomes 0. 2147483646.4 shows that ordinary rounding still applies just below the limit.
TEST(CardDistanceRounding, OutOfRangeValuesAreHeldToThe32BitRange) {
  EXPECT_EQ(CCardDispatcher::RoundDistance(1e12), INT_MAX);
  EXPECT_EQ(CCardDispatcher::RoundDistance(-1e12), INT_MIN);
  EXPECT_EQ(CCardDispatcher::RoundDistance(std::nan("")), 0);
  EXPECT_EQ(CCardDispatcher::RoundDistance(2147483646.4), 2147483646);
}

TEST_F(CardDispatch, ModelsWithoutTheFunctionGiveMinus100AndCallNothing) {
  // These starting values are markers: the checks after the loop expect count and pos unchanged,
  // so an operation without a function must leave its output alone.
  int count = 7;
  double pos = 3.0;
  int v1 = 0, v2 = 0, v3 = 0, v4 = 0;
  struct Case {
    int model;
    const char* what;
    // Returning double lets the integer codes and get_rate share one table. Two operations differ
    // from the usual -100: get_encoder gives 0, and checkin_bit gives -1 for a model number that
    // does not exist.
    std::function<double()> call;
    double expected;
  } cases[] = {
      {0, "con_pmove4", [&] { return d->con_pmove4(1, 1, 2, 2, 3, 3, 4, 4); }, -100},
      {0, "enable_el", [&] { return d->enable_el(1, 1); }, -100},
      {0, "set_home_mode", [&] { return d->set_home_mode(1, 2); }, -100},
      {0, "set_encoder_mode", [&] { return d->set_encoder_mode(1, 0, 4, 0); }, -100},
      {0, "get_encoder", [&] { return d->get_encoder(1, &count); }, 0},
      {0, "reset_enc_pos", [&] { return d->reset_enc_pos(1); }, -100},
      {0, "open_list", [&] { return d->open_list(); }, -100},
      {1, "arc_center", [&] { return d->arc_center(1, 2, 0.0, 0.0, 90.0); }, -100},
      {1, "enable_alm", [&] { return d->enable_alm(1, 1); }, -100},
      {1, "sudden_stop_list", [&] { return d->sudden_stop_list(); }, -100},
      {2, "reset_enc_pos", [&] { return d->reset_enc_pos(1); }, -100},
      {7, "auto_set", [&] { return d->auto_set(); }, -100},
      {7, "con_pmove", [&] { return d->con_pmove(1, 1.0); }, -100},
      {7, "get_abs_pos", [&] { return d->get_abs_pos(1, &pos); }, -100},
      {7, "get_card_ver", [&] { return d->get_card_ver(1, &v1, &v2, &v3, &v4); }, -100},
      {7, "get_rate", [&] { return d->get_rate(1); }, -100.0},
      {7, "checkin_bit", [&] { return d->checkin_bit(1, 1); }, -1},
      {7, "get_encoder", [&] { return d->get_encoder(1, &count); }, 0},
      {-1, "set_maxspeed", [&] { return d->set_maxspeed(1, 10.0); }, -100},
  };
  for (const Case& c : cases) {
    d->m_nCardType = c.model;
    EXPECT_EQ(c.call(), c.expected) << "model " << c.model << " " << c.what;
    EXPECT_EQ(AllLogs(), "") << "model " << c.model << " " << c.what;
  }
  EXPECT_EQ(count, 7);
  EXPECT_EQ(pos, 3.0);
}

TEST_F(CardDispatch, ResultsComeBackUnchanged) {
  for (int model = 0; model <= 2; ++model) {
    // The fixture's setter chooses what its integer functions return; get_rate gives 12.5
    // regardless. The value is put back to 0 at the end of each round, which the reset_enc_pos
    // check after the loop depends on.
    auto set = reinterpret_cast<void (*)(int)>(GetProcAddress(Module(model), "fixture_set_result"));
    ASSERT_NE(set, nullptr);
    set(4);
    d->m_nCardType = model;
    EXPECT_EQ(d->auto_set(), 4) << model;
    EXPECT_EQ(d->check_done(3), 4) << model;
    EXPECT_EQ(d->checkin_bit(1, 18), 4) << model;
    EXPECT_EQ(d->get_rate(2), 12.5) << model;
    EXPECT_EQ(Log(model), "auto_set()\ncheck_done(3)\ncheckin_bit(1,18)\nget_rate(2)\n");
    set(0);
  }
  d->m_nCardType = 1;
  EXPECT_EQ(d->reset_enc_pos(6), 0);
  EXPECT_EQ(Log(1), "reset_enc_pos(6)\n");
}

TEST_F(CardDispatch, AbsolutePositionOfZrv31AndZrv32PassesThroughA32BitInteger) {
  for (int model = 0; model <= 2; ++model) {
    d->m_nCardType = model;
    // Starting at -1.0 proves that the position was written. ZRV4410 hands back 1234.75 whole,
    // while the other two deliver an integer that is widened to 1234.0. In the log, p stands for a
    // pointer argument.
    double pos = -1.0;
    d->get_abs_pos(3, &pos);
    EXPECT_EQ(pos, model == 2 ? 1234.75 : 1234.0) << model;
    EXPECT_EQ(Log(model), "get_abs_pos(3,p)\n");
  }
}

TEST_F(CardDispatch, Zrv4410ReadsTheEncoderOfTheFirstTwoAxesOfEachCardOnly) {
  // With four axes per card, axes 5 and 6 are the first two of the second card. Axes 0 and -3
  // guard the lower end: a bare (axis - 1) % 4 < 2 would accept both, as it gives -1 and 0 for
  // them.
  struct Case {
    int axis;
    bool called;
  } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}, {5, true},
               {6, true}, {7, false}, {8, false}, {-3, false}, {0, false}};
  d->m_nCardType = 2;
  for (const Case& c : cases) {
    int count = -5;
    // The result is 0 whether or not the card was asked, so the -5 left in count is the caller's
    // only sign that this axis has no reading.
    EXPECT_EQ(d->get_encoder(c.axis, &count), 0);
    EXPECT_EQ(count, c.called ? 1234 : -5) << "axis " << c.axis;
    EXPECT_EQ(Log(2), c.called ? "get_encoder(" + std::to_string(c.axis) + ",p)\n" : "")
        << "axis " << c.axis;
  }
  d->m_nCardType = 1;
  int count = 0;
  d->get_encoder(3, &count);
  EXPECT_EQ(count, 1234);
  EXPECT_EQ(Log(1), "get_encoder(3,p)\n");
}

TEST_F(CardDispatch, UncalledOperationsPassTheirWordsThrough) {
  d->m_nCardType = 2;
  // Negative integers are legitimate here and must arrive with their sign; the refusal of negative
  // values concerns speeds. Taking the log once after three calls checks their order as well.
  d->set_im_deadband(1, -2, 3);
  d->fast_hmove4(1, 1, 2, -1, 3, 1, 4, -1);
  d->move_pause(9);
  EXPECT_EQ(Log(2), "set_im_deadband(1,-2,3)\nfast_hmove4(1,1,2,-1,3,1,4,-1)\nmove_pause(9)\n");
}

}  // namespace
