// timer_lateness: runs the real 5 ms multimedia timer, as the motion tick uses it, for a given
// number of seconds and prints how late the ticks were called: a histogram, p50, p99, p99.9 and
// the maximum, and the number of ticks that overran. The callback does nothing but note the time,
// so what is measured is the timer itself on this machine.
//
//   timer_lateness [SECONDS]     (default 10, at most 86400)
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/MmTimer.h"

namespace {

constexpr UINT kPeriodMs = 5;
constexpr long kMaxSeconds = 86400;
// The goal for an otherwise idle machine.
constexpr double kGoalP99Us = 200.0;

// The lateness of each tick in ns. Written only by the timer's thread until the kill returns,
// read only by the main thread after it.
struct Samples {
  std::vector<std::int64_t> lateness;
  std::size_t count = 0;
  std::size_t dropped = 0;  // ticks beyond the room reserved
};

void CALLBACK OnTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::int64_t late = static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec -
                      win32::CurrentTimerTickDeadline();
  auto* samples = reinterpret_cast<Samples*>(user);
  if (samples->count < samples->lateness.size())
    samples->lateness[samples->count++] = std::max<std::int64_t>(late, 0);
  else
    ++samples->dropped;
}

bool ParseSeconds(const char* text, long* seconds) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 1 || value > kMaxSeconds) return false;
  *seconds = value;
  return true;
}

// Nearest-rank percentile of sorted values, in microseconds.
double PercentileUs(const std::vector<std::int64_t>& sorted, double fraction) {
  auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  rank = std::clamp<std::size_t>(rank, 1, sorted.size());
  return static_cast<double>(sorted[rank - 1]) / 1000.0;
}

void PrintHistogram(const std::vector<std::int64_t>& sorted) {
  // Bucket edges in microseconds; the last bucket is open.
  static const std::int64_t kEdgesUs[] = {0, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
  constexpr std::size_t kBuckets = std::size(kEdgesUs);
  std::size_t counts[kBuckets] = {};
  for (std::int64_t ns : sorted) {
    std::size_t bucket = kBuckets - 1;
    while (bucket > 0 && ns < kEdgesUs[bucket] * 1000) --bucket;
    ++counts[bucket];
  }
  const std::size_t largest = *std::max_element(std::begin(counts), std::end(counts));
  std::printf("histogram of lateness (us)\n");
  for (std::size_t b = 0; b < kBuckets; ++b) {
    // Appended piece by piece: GCC 12 at -O3 falsely warns (-Wrestrict) on "[" + a temporary.
    std::string range = "[";
    range += std::to_string(kEdgesUs[b]);
    range += ", ";
    range += b + 1 < kBuckets ? std::to_string(kEdgesUs[b + 1]) + ")" : "...)";
    int bar = largest == 0 ? 0 : static_cast<int>((counts[b] * 50 + largest - 1) / largest);
    std::printf("  %-14s %9zu  %.*s\n", range.c_str(), counts[b], bar,
                "##################################################");
  }
}

}  // namespace

int main(int argc, char** argv) {
  long seconds = 10;
  if (argc > 2 || (argc == 2 && !ParseSeconds(argv[1], &seconds))) {
    std::fprintf(stderr, "usage: timer_lateness [SECONDS]  (a whole number from 1 to %ld)\n",
                 kMaxSeconds);
    return 2;
  }

  TIMECAPS caps{};
  if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR)
    std::printf("timer delays supported: %u to %u ms\n", caps.wPeriodMin, caps.wPeriodMax);

  Samples samples;
  const auto expected = static_cast<std::size_t>(seconds) * (1000 / kPeriodMs);
  samples.lateness.resize(expected + expected / 10 + 16);

  const std::uint64_t overrunsBefore = win32::TimerOverrunCount();
  MMRESULT id = timeSetEvent(kPeriodMs, 1, OnTick, reinterpret_cast<DWORD_PTR>(&samples),
                             TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
  if (id == 0) {
    std::fprintf(stderr, "timer_lateness: the %u ms timer could not be started\n", kPeriodMs);
    return 1;
  }
  std::printf("running the %u ms timer for %ld s ...\n", kPeriodMs, seconds);
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  timeKillEvent(id);
  const std::uint64_t overruns = win32::TimerOverrunCount() - overrunsBefore;

  std::vector<std::int64_t> sorted(samples.lateness.begin(),
                                   samples.lateness.begin() +
                                       static_cast<std::ptrdiff_t>(samples.count));
  std::sort(sorted.begin(), sorted.end());
  std::printf("ticks      %zu (about %zu expected)\n", sorted.size() + samples.dropped, expected);
  std::printf("overruns   %llu\n", static_cast<unsigned long long>(overruns));
  if (sorted.empty()) {
    std::printf("no tick was called\n");
    return 1;
  }
  const double p99 = PercentileUs(sorted, 0.99);
  std::printf("lateness   p50 %.1f us   p99 %.1f us   p99.9 %.1f us   max %.1f us\n",
              PercentileUs(sorted, 0.50), p99, PercentileUs(sorted, 0.999),
              static_cast<double>(sorted.back()) / 1000.0);
  PrintHistogram(sorted);
  std::printf("goal: p99 under %.0f us on an idle machine: %s\n", kGoalP99Us,
              p99 < kGoalP99Us ? "met" : "missed");
  return 0;
}
