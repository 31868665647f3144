// One motion tick's work while a program runs on all eight axes of two simulated ZRV32 cards:
// the position polling of axes 1-8, the program runner through its moves, settles, position
// checks and dwells, and the posting of the current row. The card's clock moves by 5 ms between
// ticks, outside the measured time. Goal: a median under 20 us.
//
// Reported: the mean per tick (manual time) and the p50, p99 and maximum of the ticks measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "core/CardDispatcher.h"
#include "core/MotionState.h"
#include "core/MotionTimer.h"
#include "core/PositionCheck.h"
#include "core/Runners.h"
#include "core/StepStarter.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/cards/SimControl.h"
#include "platform/win32/MessageQueue.h"

namespace {

constexpr double kGoalMedianUs = 20.0;

ProgramStep Line4(int first, double d1, double d2, double d3, double d4, double delay) {
  return ProgramStep{CODE_FAST_LINE4,
                     {first, first + 1, first + 2, first + 3},
                     delay,
                     {d1, d2, d3, d4},
                     {5000, 5000, 5000, 5000},
                     {40000, 40000, 40000, 40000},
                     {400000, 400000, 400000, 400000}};
}

// The machine as Start leaves it: ZRV32, two cards, axes 1-8 in micrometres (a pulse and an
// encoder count each a micrometre), the position hold on, card 2 shown (axes 1-8 polled), and a
// program that moves axes 1-4 and then 5-8 out and back, passing without end.
bool SetUpMachine(CSimControl& sim) {
  if (!sim.Complete()) return false;
  sim.sim_use_stepped_clock(1);
  if (sim.sim_set_card_count(2) != 0) return false;
  ResetSysParam();
  g_nCtrler = 1;
  g_CardDispatcher.m_nCardType = 1;
  g_nCardCount = 2;
  g_nAxisGroup = 2;
  g_nInput = 1;
  g_dbCheckTime = 0.02;
  for (int a = 1; a <= 8; ++a) {
    g_nUnit[a - 1] = UNIT_UM;
    g_PulseEquiv[a] = 0.001;
    g_nEquip[a - 1] = 0;
    g_nEncFreq[a - 1] = 1;
    g_dbFeedBack[a - 1] = 1;
    g_EncEquiv[a] = 0.001;
    g_bFeedbackOk[a] = true;
    g_dbError[a - 1] = 2;
    g_CmdPos[a] = 0.0;
    g_EncZero[a] = 0;
  }
  g_ProgramList.RemoveAll();
  g_ProgramList.Add(Line4(1, 2000, 1500, 1000, 500, 0.01));
  g_ProgramList.Add(Line4(5, 2000, 1500, 1000, 500, 0.01));
  g_ProgramList.Add(Line4(1, -2000, -1500, -1000, -500, 0));
  g_ProgramList.Add(Line4(5, -2000, -1500, -1000, -500, 0));
  g_nLoopCount = 100000000;
  g_nMotionKind = MOTION_MOVING;
  g_bProgramRun = true;
  return true;
}

void BM_MotionTick(benchmark::State& state) {
  CSimControl sim(g_CardDispatcher.m_Zrv32Lib.m_hModule);
  if (!SetUpMachine(sim)) {
    state.SkipWithError("no card simulator beside the benchmark");
    return;
  }
  auto queue = std::make_shared<win32::SimpleMessageQueue>();
  auto previous = win32::SetMessageQueue(queue);
  SetProgramRowWindow(reinterpret_cast<HWND>(0x1120));

  std::vector<double> ticksUs;
  ticksUs.reserve(1 << 20);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    MotionTimerProc(0, 0, 0, 0, 0);
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    if (ticksUs.size() < ticksUs.capacity()) ticksUs.push_back(seconds * 1e6);
    sim.sim_step_clock(0.005);
    while (queue->SendOnePending()) {
    }
  }

  g_bProgramRun = false;
  SetProgramRowWindow(nullptr);
  win32::SetMessageQueue(previous);
  if (ticksUs.empty()) return;
  std::sort(ticksUs.begin(), ticksUs.end());
  const auto at = [&](double fraction) {
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(ticksUs.size()));
    return ticksUs[std::min(ticksUs.size() - 1, rank)];
  };
  state.counters["p50_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = ticksUs.back();
  state.counters["passes"] = g_nLoopsDone.load();
  state.counters["goal_met"] = at(0.5) < kGoalMedianUs ? 1 : 0;
}
BENCHMARK(BM_MotionTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
