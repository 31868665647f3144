// Periodic timers over threads that sleep to absolute deadlines on the monotonic clock, at the
// best priority that the system allows the program.
#include "platform/win32/MmTimer.h"

#include <errno.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
constexpr std::int64_t kNsPerS = 1'000'000'000;
// The longest delay offered, in milliseconds.
constexpr UINT kPeriodMax = 1'000'000;
// A timer thread sleeps at most this long at a time, so that a kill of a timer with a long delay
// does not wait for the whole delay.
constexpr std::int64_t kSleepSliceNs = 10 * kNsPerMs;

std::int64_t MonotonicNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kNsPerS + now.tv_nsec;
}

// Sleeps until the absolute time (ns of CLOCK_MONOTONIC) or until stopping is set, whichever
// comes first, within one sleep slice of the flag being set.
void SleepUntil(std::int64_t deadline, const std::atomic<bool>& stopping) {
  for (;;) {
    if (stopping.load(std::memory_order_acquire)) return;
    std::int64_t now = MonotonicNow();
    if (now >= deadline) return;
    std::int64_t wake = std::min(deadline, now + kSleepSliceNs);
    timespec until{static_cast<time_t>(wake / kNsPerS), static_cast<long>(wake % kNsPerS)};
    int rc;
    do {
      rc = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
    } while (rc == EINTR);
  }
}

UINT RealPeriodMin() {
  timespec resolution{};
  if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0) return 1;
  std::int64_t ns = static_cast<std::int64_t>(resolution.tv_sec) * kNsPerS + resolution.tv_nsec;
  std::int64_t ms = (ns + kNsPerMs - 1) / kNsPerMs;
  return static_cast<UINT>(std::clamp<std::int64_t>(ms, 1, kPeriodMax));
}

// The real-time priority asked for the timer threads: above the ordinary threads and those of
// most services, below the kernel's own threads that run at the top priorities.
constexpr int kRealTimePriority = 60;

// Sets the calling thread (pid 0 names the calling thread alone here) to first-in first-out
// real-time scheduling at that priority; threads and processes it starts get normal scheduling.
bool SetRealTime(int priority) {
  sched_param param{};
  param.sched_priority = priority;
  return sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
}

win32::ThreadPriority RaiseCallingThread() {
  const int wanted = std::min(kRealTimePriority, sched_get_priority_max(SCHED_FIFO));
  if (SetRealTime(wanted)) return {true, wanted};
  // Without the capability, the real-time limit of the process bounds the priority.
  rlimit limit{};
  if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      limit.rlim_cur >= 1 && limit.rlim_cur < static_cast<rlim_t>(wanted)) {
    const int allowed = static_cast<int>(limit.rlim_cur);
    if (SetRealTime(allowed)) return {true, allowed};
  }
  // Else the lowest nice value that the thread may take (the nice limit of the process bounds
  // it); on this system a thread id names the thread alone.
  const auto self = static_cast<id_t>(gettid());
  errno = 0;
  int nice = getpriority(PRIO_PROCESS, self);
  if (errno != 0) nice = 0;
  for (int best = -20; best < nice; ++best) {
    if (setpriority(PRIO_PROCESS, self, best) == 0) return {false, best};
  }
  return {false, nice};
}

// Says once, on the standard error, what the first timer thread got.
void ReportPriority(const win32::ThreadPriority& got) {
  static std::once_flag reported;
  std::call_once(reported, [&got] {
    if (got.realTime) {
      std::fprintf(stderr,
                   "%s: timer threads run at real-time priority %d (first in, first out)\n",
                   program_invocation_short_name, got.value);
    } else {
      std::fprintf(stderr,
                   "%s: no real-time priority allowed; timer threads run at nice %d (an operator "
                   "grants it with an rtprio limit or the cap_sys_nice file capability)\n",
                   program_invocation_short_name, got.value);
    }
  });
}

struct Timer {
  UINT id = 0;
  std::int64_t periodNs = 0;
  LPTIMECALLBACK callback = nullptr;
  DWORD_PTR user = 0;
  // Set by the kill; the thread calls the callback no more once it sees it.
  std::atomic<bool> stopping{false};
  // Written under the registry's lock when the timer starts; joined or detached afterwards only
  // by the one caller that took the timer out of the registry.
  std::thread thread;
};

std::atomic<std::uint64_t> g_overruns{0};

// The timer whose callback this thread is running, and the deadline of that tick.
thread_local const Timer* t_currentTimer = nullptr;
thread_local std::int64_t t_currentDeadline = 0;

void RunTimer(std::shared_ptr<Timer> timer) {
  win32::RaiseToTimerPriority();
  // The kernel may otherwise let a sleep end up to 50 us late to group wake-ups.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  t_currentTimer = timer.get();
  const std::int64_t period = timer->periodNs;
  std::int64_t deadline = MonotonicNow() + period;
  for (;;) {
    SleepUntil(deadline, timer->stopping);
    if (timer->stopping.load(std::memory_order_acquire)) break;
    t_currentDeadline = deadline;
    timer->callback(timer->id, 0, timer->user, 0, 0);
    t_currentDeadline = 0;
    if (timer->stopping.load(std::memory_order_acquire)) break;
    std::int64_t next = deadline + period;
    std::int64_t now = MonotonicNow();
    if (now >= next) {
      // Overran: skip every deadline that has already passed.
      g_overruns.fetch_add(1, std::memory_order_relaxed);
      next += ((now - next) / period + 1) * period;
    }
    deadline = next;
  }
  t_currentTimer = nullptr;
}

class TimerRegistry {
 public:
  ~TimerRegistry() {
    // Timers still running when the program ends are stopped here.
    std::map<UINT, std::shared_ptr<Timer>> left;
    {
      std::lock_guard<std::mutex> lock(m_lock);
      left.swap(m_timers);
    }
    for (auto& [id, timer] : left) Stop(*timer);
  }

  UINT Start(std::int64_t periodNs, LPTIMECALLBACK callback, DWORD_PTR user) {
    auto timer = std::make_shared<Timer>();
    timer->periodNs = periodNs;
    timer->callback = callback;
    timer->user = user;
    std::lock_guard<std::mutex> lock(m_lock);
    if (++m_lastId == 0) ++m_lastId;  // 0 means no timer
    timer->id = m_lastId;
    try {
      timer->thread = std::thread(RunTimer, timer);
    } catch (const std::system_error&) {
      return 0;
    }
    m_timers.emplace(timer->id, timer);
    return timer->id;
  }

  // Takes the timer out of the registry; null when there is none of that id.
  std::shared_ptr<Timer> Take(UINT id) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_timers.find(id);
    if (it == m_timers.end()) return nullptr;
    std::shared_ptr<Timer> timer = std::move(it->second);
    m_timers.erase(it);
    return timer;
  }

  static void Stop(Timer& timer) {
    timer.stopping.store(true, std::memory_order_release);
    if (&timer == t_currentTimer) {
      timer.thread.detach();  // inside its own callback: the thread ends after the callback
    } else {
      timer.thread.join();
    }
  }

 private:
  // Protects the fields below.
  std::mutex m_lock;
  UINT m_lastId = 0;
  std::map<UINT, std::shared_ptr<Timer>> m_timers;
};

TimerRegistry& Registry() {
  static TimerRegistry registry;
  return registry;
}

// Protects the field below: the reported capabilities that tests put in place of the real ones.
std::mutex g_capsLock;
std::optional<std::pair<MMRESULT, TIMECAPS>> g_capsForTesting;

}  // namespace

MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc) {
  if (ptc == nullptr || cbtc < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  {
    std::lock_guard<std::mutex> lock(g_capsLock);
    if (g_capsForTesting) {
      if (g_capsForTesting->first == TIMERR_NOERROR) *ptc = g_capsForTesting->second;
      return g_capsForTesting->first;
    }
  }
  ptc->wPeriodMin = RealPeriodMin();
  ptc->wPeriodMax = kPeriodMax;
  return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT uPeriod) {
  return uPeriod < RealPeriodMin() || uPeriod > kPeriodMax ? TIMERR_NOCANDO : TIMERR_NOERROR;
}

MMRESULT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK callback, DWORD_PTR dwUser,
                      UINT fuEvent) {
  if (callback == nullptr || fuEvent != (TIME_PERIODIC | TIME_CALLBACK_FUNCTION)) return 0;
  if (uDelay < RealPeriodMin() || uDelay > kPeriodMax) return 0;
  return Registry().Start(static_cast<std::int64_t>(uDelay) * kNsPerMs, callback, dwUser);
}

MMRESULT timeKillEvent(UINT uTimerID) {
  std::shared_ptr<Timer> timer = Registry().Take(uTimerID);
  if (!timer) return MMSYSERR_INVALPARAM;
  TimerRegistry::Stop(*timer);
  return TIMERR_NOERROR;
}

namespace win32 {

std::uint64_t TimerOverrunCount() { return g_overruns.load(std::memory_order_relaxed); }

ThreadPriority RaiseToTimerPriority() {
  const ThreadPriority got = RaiseCallingThread();
  ReportPriority(got);
  return got;
}

ThreadPriority CurrentThreadPriority() {
  const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
  sched_param param{};
  if ((policy == SCHED_FIFO || policy == SCHED_RR) && sched_getparam(0, &param) == 0)
    return {true, param.sched_priority};
  errno = 0;
  int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  return {false, errno == 0 ? nice : 0};
}

TimerSharedMutex::TimerSharedMutex() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
  pthread_mutex_init(&m_mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

TimerSharedMutex::~TimerSharedMutex() { pthread_mutex_destroy(&m_mutex); }

void TimerSharedMutex::lock() {
  const int error = pthread_mutex_lock(&m_mutex);
  if (error != 0) throw std::system_error(error, std::generic_category(), "TimerSharedMutex");
}

void TimerSharedMutex::unlock() { pthread_mutex_unlock(&m_mutex); }

std::int64_t CurrentTimerTickDeadline() { return t_currentDeadline; }

void SetTimerDevCapsForTesting(MMRESULT result, TIMECAPS caps) {
  std::lock_guard<std::mutex> lock(g_capsLock);
  g_capsForTesting.emplace(result, caps);
}

void ResetTimerDevCapsForTesting() {
  std::lock_guard<std::mutex> lock(g_capsLock);
  g_capsForTesting.reset();
}

}  // namespace win32
