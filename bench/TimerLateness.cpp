// timer_lateness: how late the 5 ms ticks come, on an idle machine and with every processor
// busy. Each case runs, side by side for the same number of 5 ms deadlines, the real multimedia
// timer as the motion tick uses it and a plain loop that sleeps to the same kind of absolute
// deadlines with clock_nanosleep (the baseline). The loop's thread gets the priority that a timer
// thread gets, and both skip deadlines that have already passed in the same way; neither does
// any work but note the time. For each it prints the lateness (p50, p99, p99.9, max) and the
// skipped deadlines. The loaded case starts one busy loop per processor at normal priority.
//
//   timer_lateness [--ticks N] [--case idle|loaded|both]     (defaults: 10000 ticks, both)
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/MmTimer.h"

namespace {

constexpr UINT kPeriodMs = 5;
constexpr std::int64_t kPeriodNs = kPeriodMs * 1'000'000LL;
constexpr std::int64_t kNsPerS = 1'000'000'000;
constexpr long kMaxTicks = 10'000'000;
// The aim under full load.
constexpr double kAimP99Us = 1000.0;

std::int64_t MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kNsPerS + now.tv_nsec;
}

// The ticks of one source over a number of deadlines of the 5 ms grid. Written only by the
// source's own thread until it has finished (done set), read by the main thread after that.
struct Run {
  explicit Run(long deadlines) : deadlines(deadlines) {
    lateness.reserve(static_cast<std::size_t>(deadlines));
  }
  // Deadlines to cover, the first one included.
  const long deadlines;
  // One per tick called on a covered deadline, in ns.
  std::vector<std::int64_t> lateness;
  // The first deadline, ns of CLOCK_MONOTONIC.
  std::int64_t first = 0;
  // How the thread that called the ticks was scheduled.
  win32::ThreadPriority priority{};
  std::atomic<bool> done{false};

  // Notes one tick of that deadline, called at now; true once every deadline is covered (a tick
  // past the last one is not noted).
  bool Note(std::int64_t deadline, std::int64_t now) {
    if (lateness.empty()) {
      first = deadline;
      priority = win32::CurrentThreadPriority();
    }
    const std::int64_t index = (deadline - first) / kPeriodNs;
    if (index >= deadlines) return true;
    lateness.push_back(std::max<std::int64_t>(now - deadline, 0));
    return index + 1 >= deadlines;
  }
};

void CALLBACK OnTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* run = reinterpret_cast<Run*>(user);
  if (run->done.load(std::memory_order_relaxed)) return;  // the kill is on its way
  if (run->Note(win32::CurrentTimerTickDeadline(), MonotonicNow()))
    run->done.store(true, std::memory_order_release);
}

// The baseline: sleeps to each deadline, first at start, then one period after the last.
void PlainLoop(Run* run, std::int64_t start) {
  win32::RaiseToTimerPriority();
  std::int64_t deadline = start;
  for (;;) {
    timespec until{static_cast<time_t>(deadline / kNsPerS), static_cast<long>(deadline % kNsPerS)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    if (run->Note(deadline, MonotonicNow())) break;
    std::int64_t next = deadline + kPeriodNs;
    const std::int64_t now = MonotonicNow();
    if (now >= next) next += ((now - next) / kPeriodNs + 1) * kPeriodNs;  // as the timer skips
    deadline = next;
  }
  run->done.store(true, std::memory_order_release);
}

// One busy loop per processor while it lives, at the priority of the thread that makes it.
class Load {
 public:
  explicit Load(bool on) {
    if (!on) return;
    const long processors = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    for (long i = 0; i < processors; ++i)
      m_threads.emplace_back([this] {
        while (!m_stop.load(std::memory_order_relaxed)) {
        }
      });
  }
  ~Load() {
    m_stop = true;
    for (std::thread& t : m_threads) t.join();
  }

 private:
  std::atomic<bool> m_stop{false};
  std::vector<std::thread> m_threads;
};

// Nearest-rank percentile of sorted values, in microseconds.
double PercentileUs(const std::vector<std::int64_t>& sorted, double fraction) {
  auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  rank = std::clamp<std::size_t>(rank, 1, sorted.size());
  return static_cast<double>(sorted[rank - 1]) / 1000.0;
}

std::string PriorityText(const win32::ThreadPriority& p) {
  std::string text = p.realTime ? "real-time " : "nice ";
  return text += std::to_string(p.value);
}

struct Figures {
  double p99Us = 0;
  long skipped = 0;
};

Figures Print(const char* caseName, const char* source, const Run& run) {
  std::vector<std::int64_t> sorted = run.lateness;
  std::sort(sorted.begin(), sorted.end());
  Figures f;
  f.skipped = run.deadlines - static_cast<long>(sorted.size());
  if (sorted.empty()) {
    std::printf("%-7s %-11s no tick was called\n", caseName, source);
    f.p99Us = INFINITY;
    return f;
  }
  f.p99Us = PercentileUs(sorted, 0.99);
  std::printf("%-7s %-11s %-14s %8zu %8ld %9.1f %9.1f %9.1f %9.1f\n", caseName, source,
              PriorityText(run.priority).c_str(), sorted.size(), f.skipped,
              PercentileUs(sorted, 0.50), f.p99Us, PercentileUs(sorted, 0.999),
              static_cast<double>(sorted.back()) / 1000.0);
  return f;
}

// Runs the timer and the plain loop side by side over that many deadlines, the loop's deadlines
// half a period after the timer's so that the two never wake together.
bool RunCase(const char* caseName, bool loaded, long ticks, bool* aimMet) {
  Load load(loaded);
  Run timerRun(ticks), loopRun(ticks);
  MMRESULT id = timeSetEvent(kPeriodMs, 1, OnTick, reinterpret_cast<DWORD_PTR>(&timerRun),
                             TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
  if (id == 0) {
    std::fprintf(stderr, "timer_lateness: the %u ms timer could not be started\n", kPeriodMs);
    return false;
  }
  std::thread loop(PlainLoop, &loopRun, MonotonicNow() + kPeriodNs + kPeriodNs / 2);
  while (!timerRun.done.load(std::memory_order_acquire)) {
    timespec pause{0, 50'000'000};
    nanosleep(&pause, nullptr);
  }
  timeKillEvent(id);
  loop.join();

  const Figures timer = Print(caseName, "timer tick", timerRun);
  Print(caseName, "plain loop", loopRun);
  if (loaded) *aimMet = timer.p99Us <= kAimP99Us && timer.skipped == 0;
  std::fflush(stdout);
  return true;
}

bool ParseTicks(const char* text, long* ticks) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 1 || value > kMaxTicks) return false;
  *ticks = value;
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: timer_lateness [--ticks N] [--case idle|loaded|both]\n"
               "  N: 5 ms deadlines per case, a whole number from 1 to %ld (default 10000)\n",
               kMaxTicks);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long ticks = 10'000;
  bool idle = true, loaded = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc) {
      if (!ParseTicks(argv[++i], &ticks)) return Usage();
    } else if (std::strcmp(argv[i], "--case") == 0 && i + 1 < argc) {
      const char* which = argv[++i];
      idle = std::strcmp(which, "idle") == 0 || std::strcmp(which, "both") == 0;
      loaded = std::strcmp(which, "loaded") == 0 || std::strcmp(which, "both") == 0;
      if (!idle && !loaded) return Usage();
    } else {
      return Usage();
    }
  }

  const long processors = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%ld deadlines of %u ms per case (%.0f s); loaded: %ld busy loops at normal "
              "priority\n",
              ticks, kPeriodMs, static_cast<double>(ticks) * kPeriodMs / 1000.0, processors);
  std::printf("%-7s %-11s %-14s %8s %8s %9s %9s %9s %9s\n", "case", "source", "priority",
              "ticks", "skipped", "p50 us", "p99 us", "p99.9 us", "max us");
  std::fflush(stdout);
  bool aimMet = true;
  if (idle && !RunCase("idle", false, ticks, &aimMet)) return 1;
  if (loaded && !RunCase("loaded", true, ticks, &aimMet)) return 1;
  if (loaded)
    std::printf("aim under full load, timer tick p99 within %.0f us and no skipped tick: %s\n",
                kAimP99Us, aimMet ? "met" : "missed");
  return 0;
}
