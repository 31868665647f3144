// Starts and stops against the motion tick running on its own thread: after a stop has returned,
// nothing that starts motion reaches the card until the next start, and a run that nobody stops
// sends each of its moves once, in order.
#include "core/MotionGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/tests/MotionTickSupport.h"

namespace {

class MotionGateTest : public MotionTickTest {
 protected:
  // The calls of a log that start motion, in order.
  static std::vector<std::string> Moves(const std::string& log) {
    std::vector<std::string> moves;
    std::size_t start = 0;
    while (start < log.size()) {
      std::size_t end = log.find('\n', start);
      if (end == std::string::npos) end = log.size();
      std::string line = log.substr(start, end - start);
      if (IsMoveCall(line)) moves.push_back(line);
      start = end + 1;
    }
    return moves;
  }
};

// The operator's Start of a program and S Stop, as the control form makes them, pressed at random
// moments while the tick runs on its own thread with the card's clock stepped 5 ms a tick.
TEST_F(MotionGateTest, NoMoveReachesTheCardAfterAStopAndNoStepIsLostOrDoubled) {
  SetProgramRowWindow(nullptr);
  g_nInput = 1;  // the position hold runs between the runs too
  g_dbCheckTime = 0.01;
  StartProgram({Move1(1, 300), Move1(2, -200), Move1(1, -300), Move1(2, 200)}, 2);
  g_bProgramRun = false;
  const std::vector<std::string> pass = {"fast_pmove(1,300)", "fast_pmove(2,-200)",
                                         "fast_pmove(1,-300)", "fast_pmove(2,200)"};
  std::vector<std::string> whole = pass;
  whole.insert(whole.end(), pass.begin(), pass.end());
  auto isPrefix = [&whole](const std::vector<std::string>& moves) {
    return moves.size() <= whole.size() && std::equal(moves.begin(), moves.end(), whole.begin());
  };

  CSimControl& sim = Sim();
  TakeLog();
  std::atomic<bool> done{false};
  std::atomic<long> ticks{0};
  std::thread tick([&] {
    while (!done) {
      MotionTimerProc(0, 0, 0, 0, 0);
      sim.sim_step_clock(kTickSeconds);
      ++ticks;
    }
  });
  auto waitTicks = [&](long n) {
    const long target = ticks + n;
    while (ticks < target) std::this_thread::yield();
  };

  std::mt19937 rng(::testing::UnitTest::GetInstance()->random_seed());
  enum { kIdle, kRunning } state = kIdle;  // idle: since a stop or the end of a run
  std::string run;                         // the calls of the run since its start
  int stops = 0, stopsInARun = 0, finished = 0, starts = 0;
  std::vector<std::string> faults;
  auto fault = [&faults](const std::string& what, const std::string& log) {
    if (faults.size() >= 10) return;
    std::string text = what + ":";
    for (const std::string& m : Moves(log)) text += " " + m;
    faults.push_back(text);
  };
  constexpr int kStops = 3000;
  while (stops < kStops) {
    switch (rng() % 3) {
      case 0: {  // Start
        if (g_bProgramRun) break;  // refused while a motion runs
        const std::string before = TakeLog();
        if (state == kRunning) {
          // The run ended by itself: all of it, once.
          run += before;
          if (Moves(run) != whole) fault("a run without a stop sent", run);
          ++finished;
        } else if (!Moves(before).empty()) {
          fault("moves while stopped", before);
        }
        run.clear();
        BeginMotion(&g_bProgramRun, [] { LatchRunStart(MOTION_MOVING); });
        state = kRunning;
        ++starts;
        break;
      }
      case 1: {  // S Stop
        const bool active = g_bProgramRun;
        std::string log = TakeLog();
        StopAllAxes(false);
        log += TakeLog();
        // The stop's own calls end with axis 8; whatever comes after them came after the stop.
        const std::size_t cut = log.rfind("sudden_stop(8)\n");
        ASSERT_NE(cut, std::string::npos);
        const std::string after = log.substr(cut);
        if (!Moves(after).empty()) fault("moves after a stop", after);
        if (state == kRunning) {
          run += log.substr(0, cut);
          if (!isPrefix(Moves(run))) fault("a stopped run sent", run);
        } else if (!Moves(log).empty()) {
          fault("moves while stopped", log);
        }
        state = kIdle;
        ++stops;
        if (active) ++stopsInARun;
        break;
      }
      default:
        waitTicks(static_cast<long>(rng() % 40));
        break;
    }
  }
  // Then runs that nobody stops, however many the draw let finish: each one, left to its end,
  // sends all of its moves once, in order.
  StopAllAxes(false);
  TakeLog();
  constexpr int kWholeRuns = 20;
  for (int i = 0; i < kWholeRuns; ++i) {
    BeginMotion(&g_bProgramRun, [] { LatchRunStart(MOTION_MOVING); });
    ++starts;
    while (g_bProgramRun) std::this_thread::yield();
    const std::string wholeRun = TakeLog();
    if (Moves(wholeRun) != whole) fault("a run without a stop sent", wholeRun);
    ++finished;
  }
  done = true;
  tick.join();
  const std::string rest = TakeLog();
  EXPECT_TRUE(Moves(rest).empty()) << rest;
  for (const std::string& f : faults) ADD_FAILURE() << f;
  EXPECT_TRUE(m_boxes.Texts().empty());
  // The draw must have tried stops inside runs, not only between them.
  EXPECT_GT(stopsInARun, kStops / 4);
  std::printf("%d starts, %d stops (%d inside a run), %d runs finished, %ld ticks\n", starts, stops,
              stopsInARun, finished, ticks.load());
}

}  // namespace
