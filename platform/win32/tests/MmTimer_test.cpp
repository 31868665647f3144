// The multimedia timer: the real timer thread calls back and stops, kills from other threads and
// from the callback itself, refused ids and starts, overruns, and the reported capabilities.
// Nothing here asserts how punctual a tick is; waits are bounded only so that a fault fails
// instead of hanging.
#include "platform/win32/MmTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kPeriodNs = 5'000'000;

std::int64_t MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Waits until done() holds; false after a generous bound.
bool WaitFor(const std::function<bool()>& done) {
  auto until = std::chrono::steady_clock::now() + 10s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// What each call of the callback saw. The fields of one call are written by the timer thread;
// the test reads them after the kill, or through Count().
struct Call {
  UINT id, message;
  DWORD_PTR user, dw1, dw2;
  std::thread::id thread;
  std::int64_t deadline;  // the tick's deadline, ns of CLOCK_MONOTONIC
  std::int64_t end;       // the clock when the callback returned
};

struct Recorder {
  // Protects the field below.
  std::mutex lock;
  std::vector<Call> calls;
  // How long each call takes.
  std::chrono::milliseconds work{0};
  // Set while a call runs.
  std::atomic<bool> inside{false};
  // When non-zero, the call with this number (1-based) kills the timer and stores the result.
  int killOnCall = 0;
  std::atomic<UINT> killResult{~0u};

  std::size_t Count() {
    std::lock_guard<std::mutex> guard(lock);
    return calls.size();
  }
  std::vector<Call> Calls() {
    std::lock_guard<std::mutex> guard(lock);
    return calls;
  }

  static void CALLBACK Callback(UINT id, UINT message, DWORD_PTR user, DWORD_PTR dw1,
                                DWORD_PTR dw2) {
    auto* self = reinterpret_cast<Recorder*>(user);
    self->inside = true;
    std::this_thread::sleep_for(self->work);
    std::size_t number;
    {
      std::lock_guard<std::mutex> guard(self->lock);
      self->calls.push_back(Call{id, message, user, dw1, dw2, std::this_thread::get_id(),
                                 win32::CurrentTimerTickDeadline(), MonotonicNow()});
      number = self->calls.size();
    }
    self->inside = false;
    // The stored result is the call's last touch of the recorder.
    if (self->killOnCall != 0 && number == static_cast<std::size_t>(self->killOnCall))
      self->killResult = timeKillEvent(id);
  }
};

MMRESULT StartFiveMs(Recorder& recorder) {
  return timeSetEvent(5, 1, Recorder::Callback, reinterpret_cast<DWORD_PTR>(&recorder),
                      TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
}

TEST(MmTimer, CallsBackOnItsOwnThreadOnTheDeadlineGridUntilKilled) {
  Recorder recorder;
  MMRESULT id = StartFiveMs(recorder);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= 3; }));
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);

  const std::size_t calls = recorder.Count();
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(recorder.Count(), calls) << "called after the kill returned";

  auto seen = recorder.Calls();
  for (const Call& call : seen) {
    EXPECT_EQ(call.id, id);
    EXPECT_EQ(call.message, 0u);
    EXPECT_EQ(call.user, reinterpret_cast<DWORD_PTR>(&recorder));
    EXPECT_EQ(call.dw1, 0u);
    EXPECT_EQ(call.dw2, 0u);
    EXPECT_NE(call.thread, std::this_thread::get_id());
    EXPECT_EQ(call.thread, seen[0].thread);
    EXPECT_NE(call.deadline, 0);
    EXPECT_EQ((call.deadline - seen[0].deadline) % kPeriodNs, 0) << "off the 5 ms grid";
  }
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i].deadline, seen[i - 1].deadline);
  EXPECT_EQ(win32::CurrentTimerTickDeadline(), 0) << "outside a callback";

  // Each timer gets an id of its own.
  MMRESULT next = StartFiveMs(recorder);
  EXPECT_NE(next, 0u);
  EXPECT_NE(next, id);
  EXPECT_EQ(timeKillEvent(next), TIMERR_NOERROR);
}

// What a timer's callback finds of its own thread's scheduling, and of a thread that it starts.
struct PrioritySeen {
  std::atomic<bool> done{false};
  win32::ThreadPriority timer{}, started{};

  static void CALLBACK Callback(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* self = reinterpret_cast<PrioritySeen*>(user);
    if (self->done) return;
    self->timer = win32::CurrentThreadPriority();
    std::thread([self] { self->started = win32::CurrentThreadPriority(); }).join();
    self->done = true;
  }
};

TEST(MmTimer, TimerThreadRunsAtTheBestPriorityAllowedAndStartsThreadsAtNormalScheduling) {
  const win32::ThreadPriority normal = win32::CurrentThreadPriority();
  ASSERT_FALSE(normal.realTime) << "the tests run at normal scheduling";
  // What a thread of this process may get, found on a thread of its own.
  win32::ThreadPriority allowed{};
  std::thread([&] { allowed = win32::RaiseToTimerPriority(); }).join();

  PrioritySeen seen;
  MMRESULT id = timeSetEvent(5, 1, PrioritySeen::Callback, reinterpret_cast<DWORD_PTR>(&seen),
                             TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(WaitFor([&] { return seen.done.load(); }));
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);

  EXPECT_EQ(seen.timer.realTime, allowed.realTime);
  EXPECT_EQ(seen.timer.value, allowed.value);
  if (seen.timer.realTime) {
    EXPECT_GE(seen.timer.value, 1);
    EXPECT_FALSE(seen.started.realTime) << "a thread started by the tick inherited its priority";
  } else {
    EXPECT_LE(seen.timer.value, normal.value) << "the timer thread runs below normal";
  }
  EXPECT_FALSE(win32::CurrentThreadPriority().realTime) << "the caller's thread was raised";
}

// The priority that the system runs the calling thread at now, a lent one included: the
// priority field of its stat line (real-time priority p shows as -1 - p, nice n as 20 + n).
int RunningPriority() {
  std::FILE* file = std::fopen("/proc/thread-self/stat", "r");
  if (file == nullptr) return 0;
  char line[1024] = {};
  const bool read = std::fgets(line, sizeof line, file) != nullptr;
  std::fclose(file);
  // The fields after the name in parentheses, from the third (state) on; priority is the 18th.
  const char* field = read ? std::strrchr(line, ')') : nullptr;
  if (field == nullptr) return 0;
  for (int n = 2; n < 18 && field != nullptr; ++n) field = std::strchr(field + 1, ' ');
  return field != nullptr ? std::atoi(field + 1) : 0;
}

// A timer's callback that waits once for a lock the test holds.
struct LockWaiter {
  win32::TimerSharedMutex* lock = nullptr;
  std::atomic<bool> started{false}, done{false};
  std::atomic<bool> realTime{false};

  static void CALLBACK Callback(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* self = reinterpret_cast<LockWaiter*>(user);
    if (self->started.exchange(true)) return;
    self->realTime = win32::CurrentThreadPriority().realTime;
    self->lock->lock();
    self->lock->unlock();
    self->done = true;
  }
};

TEST(MmTimer, TimerSharedMutexLendsAWaitingTimerThreadItsPriorityToTheHolder) {
  win32::TimerSharedMutex lock;
  LockWaiter waiter;
  waiter.lock = &lock;
  lock.lock();
  const int own = RunningPriority();
  MMRESULT id = timeSetEvent(5, 1, LockWaiter::Callback, reinterpret_cast<DWORD_PTR>(&waiter),
                             TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(WaitFor([&] { return waiter.started.load(); }));
  // The timer thread has gone on to the lock, or is about to: while it waits, this thread runs
  // at its priority.
  const bool lent = waiter.realTime && WaitFor([&] { return RunningPriority() < own; });
  lock.unlock();
  ASSERT_TRUE(WaitFor([&] { return waiter.done.load(); }));
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  if (!waiter.realTime) GTEST_SKIP() << "no real-time priority allowed here: nothing to lend";
  EXPECT_TRUE(lent) << "the holder kept priority " << own << " while a timer thread waited";
  EXPECT_EQ(RunningPriority(), own) << "the lent priority outlived the hold";
}

TEST(MmTimer, KillFromAnotherThreadWaitsForTheRunningCallback) {
  Recorder recorder;
  recorder.work = 50ms;
  MMRESULT id = StartFiveMs(recorder);
  ASSERT_NE(id, 0u);

  std::atomic<bool> insideAfterKill{true};
  std::atomic<MMRESULT> result{~0u};
  std::thread killer([&] {
    if (!WaitFor([&] { return recorder.inside.load(); })) return;
    result = timeKillEvent(id);
    insideAfterKill = recorder.inside.load();
  });
  killer.join();
  EXPECT_EQ(result.load(), TIMERR_NOERROR);
  EXPECT_FALSE(insideAfterKill.load()) << "the kill returned while the callback still ran";
  const std::size_t calls = recorder.Count();
  std::this_thread::sleep_for(80ms);
  EXPECT_EQ(recorder.Count(), calls);
}

TEST(MmTimer, KillFromInsideItsOwnCallbackReturnsAndEndsTheTimer) {
  Recorder recorder;
  recorder.killOnCall = 2;
  MMRESULT id = StartFiveMs(recorder);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(WaitFor([&] { return recorder.killResult.load() != ~0u; }));
  EXPECT_EQ(recorder.killResult.load(), TIMERR_NOERROR);
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(recorder.Count(), 2u);
  EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM) << "already killed";
}

TEST(MmTimer, KillRefusesIdsOfNoRunningTimer) {
  Recorder recorder;
  MMRESULT killed = StartFiveMs(recorder);
  ASSERT_NE(killed, 0u);
  ASSERT_EQ(timeKillEvent(killed), TIMERR_NOERROR);
  for (UINT id : {0u, killed, killed + 1000u, ~0u})
    EXPECT_EQ(timeKillEvent(id), MMSYSERR_INVALPARAM) << id;
}

TEST(MmTimer, RefusedStartsStartNothing) {
  Recorder recorder;
  struct Case {
    const char* what;
    UINT delay;
    LPTIMECALLBACK callback;
    UINT flags;
  } cases[] = {
      {"delay 0", 0, Recorder::Callback, TIME_PERIODIC},
      {"delay beyond the maximum", 1'000'001, Recorder::Callback, TIME_PERIODIC},
      {"no callback", 5, nullptr, TIME_PERIODIC},
      {"one-shot", 5, Recorder::Callback, TIME_ONESHOT},
      {"unknown flag", 5, Recorder::Callback, TIME_PERIODIC | 0x0100u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(timeSetEvent(c.delay, 1, c.callback, reinterpret_cast<DWORD_PTR>(&recorder), c.flags),
              0u)
        << c.what;
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(recorder.Count(), 0u);
}

TEST(MmTimer, AnOverrunningTickIsCountedAndTheMissedDeadlinesSkipped) {
  Recorder recorder;
  recorder.work = 12ms;  // always longer than the 5 ms period
  const std::uint64_t before = win32::TimerOverrunCount();
  MMRESULT id = StartFiveMs(recorder);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= 4; }));
  ASSERT_EQ(timeKillEvent(id), TIMERR_NOERROR);

  auto seen = recorder.Calls();
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GT(seen[i].deadline, seen[i - 1].end) << "tick " << i << " was stacked";
    EXPECT_EQ((seen[i].deadline - seen[0].deadline) % kPeriodNs, 0) << "off the 5 ms grid";
  }
  // Every call but perhaps the one cut short by the kill overran.
  EXPECT_GE(win32::TimerOverrunCount() - before, seen.size() - 1);
}

class MmTimerCaps : public testing::Test {
 protected:
  void TearDown() override { win32::ResetTimerDevCapsForTesting(); }
};

TEST_F(MmTimerCaps, ReportsTheRealDelaysAndRefusesABadBuffer) {
  TIMECAPS caps{};
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
  EXPECT_GE(caps.wPeriodMin, 1u);
  EXPECT_GE(caps.wPeriodMax, caps.wPeriodMin);
  EXPECT_GE(caps.wPeriodMax, 5u);
  EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO);
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps - 1), TIMERR_NOCANDO);
}

TEST_F(MmTimerCaps, TestsCanSetTheReportedDelaysOrAFailure) {
  win32::SetTimerDevCapsForTesting(TIMERR_NOERROR, TIMECAPS{2, 1'000'000});
  TIMECAPS caps{};
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
  EXPECT_EQ(caps.wPeriodMin, 2u);
  EXPECT_EQ(caps.wPeriodMax, 1'000'000u);

  win32::SetTimerDevCapsForTesting(TIMERR_NOCANDO, TIMECAPS{});
  caps = TIMECAPS{7, 8};
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOCANDO);
  EXPECT_EQ(caps.wPeriodMin, 7u) << "a failed query writes nothing";

  win32::ResetTimerDevCapsForTesting();
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
  EXPECT_NE(caps.wPeriodMin, 7u);
}

TEST(MmTimer, EndPeriodAcceptsOnlySupportedPeriods) {
  struct Case {
    UINT period;
    MMRESULT result;
  } cases[] = {{1, TIMERR_NOERROR}, {5, TIMERR_NOERROR}, {1'000'000, TIMERR_NOERROR},
               {0, TIMERR_NOCANDO}, {1'000'001, TIMERR_NOCANDO}};
  for (const Case& c : cases) EXPECT_EQ(timeEndPeriod(c.period), c.result) << c.period;
}

}  // namespace
