// The multimedia timer: its resolution query, periodic callback timers and their kill, and the
// end of a timer period.
//
// Each periodic timer has a thread of its own, which sleeps to absolute deadlines on the
// monotonic clock (start + n x delay) and calls the callback once per deadline. A tick whose
// callback returns after the next deadline has passed overruns: it is counted, and the deadlines
// already missed are skipped, so late ticks never arrive in a burst to catch up.
//
// Each timer thread runs at a real-time priority where the system allows it (the capability to
// raise priorities, or a real-time limit of the process), else at the lowest nice value allowed;
// the first one says on the standard error which it got.
//
// Periods have no effect here: the timer threads always sleep to exact deadlines, so no period
// needs to be begun and ending one only checks its value.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "platform/win32/Win32Types.h"

using MMRESULT = UINT;

// Results.
#define TIMERR_NOERROR 0u
#define MMSYSERR_INVALPARAM 11u
#define TIMERR_NOCANDO 97u

// Kinds of timer event: periodic, called through a function (the only kind offered).
#define TIME_ONESHOT 0x0000u
#define TIME_PERIODIC 0x0001u
#define TIME_CALLBACK_FUNCTION 0x0000u

// The shortest and the longest timer delay that the timer supports, in milliseconds.
struct TIMECAPS {
  UINT wPeriodMin;
  UINT wPeriodMax;
};
using LPTIMECAPS = TIMECAPS*;

// A timer callback: the timer's id, a message (always 0), the user data given to timeSetEvent
// and two reserved words (always 0). It runs on the timer's own thread.
using LPTIMECALLBACK = void(CALLBACK*)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                                       DWORD_PTR dw2);

// Writes the supported delays into *ptc (size must be at least sizeof(TIMECAPS)); the minimum is
// the monotonic clock's resolution rounded up to whole milliseconds, at least 1. Returns
// TIMERR_NOERROR, or TIMERR_NOCANDO for a null pointer or a short size.
MMRESULT timeGetDevCaps(LPTIMECAPS ptc, UINT cbtc);

// Ends a timer period: TIMERR_NOERROR for a period within the real supported delays (whatever a
// test makes timeGetDevCaps report), else TIMERR_NOCANDO.
MMRESULT timeEndPeriod(UINT uPeriod);

// Starts a periodic timer that calls callback every delay milliseconds, first one delay from now.
// The resolution is accepted and not needed (deadlines are exact). Returns the timer's id (never
// 0, never reused), or 0 when nothing was started: a delay outside the supported delays, a null
// callback, a one-shot event, or no thread to run it.
MMRESULT timeSetEvent(UINT uDelay, UINT uResolution, LPTIMECALLBACK callback, DWORD_PTR dwUser,
                      UINT fuEvent);

// Kills the timer; MMSYSERR_INVALPARAM for an id that names no running timer (0, never issued,
// already killed).
// From any thread but the timer's own, it returns only when the callback is not running and will
// not run again. From inside the timer's own callback it cannot wait for itself: it returns at
// once, the callback that called it finishes normally and none follows; the timer's thread then
// ends by itself. Killing a timer from inside another timer's callback waits for that other
// callback, so two callbacks must not kill each other's timers.
MMRESULT timeKillEvent(UINT uTimerID);

namespace win32 {

// Ticks that overran, over all timers since the program started.
std::uint64_t TimerOverrunCount();

// How a thread is scheduled: first-in first-out real-time at priority value (1 to 99), or
// normal scheduling at nice value (-20 to 19).
struct ThreadPriority {
  bool realTime;
  int value;
};

// Gives the calling thread the priority of the timer threads, as each timer thread does when it
// starts: the real-time priority where allowed, else the lowest nice value allowed. Returns what
// it got; the first call in the program says that on the standard error.
ThreadPriority RaiseToTimerPriority();

// How the calling thread is scheduled now.
ThreadPriority CurrentThreadPriority();

// A lock that a timer thread shares with threads of ordinary priority. While a thread of higher
// priority (a timer thread) waits for it, the thread that holds it runs at the waiter's priority,
// so that the busy threads of a loaded machine cannot hold up the holder, and with it the timer
// thread, for longer than the holder's own work under the lock.
class TimerSharedMutex {
 public:
  TimerSharedMutex();
  ~TimerSharedMutex();
  TimerSharedMutex(const TimerSharedMutex&) = delete;
  TimerSharedMutex& operator=(const TimerSharedMutex&) = delete;
  void lock();
  void unlock();

 private:
  pthread_mutex_t m_mutex;
};

// On a timer's thread, inside its callback: the deadline of the tick being run, in nanoseconds
// of CLOCK_MONOTONIC; 0 on any other thread. The callback's lateness is the clock now minus this.
std::int64_t CurrentTimerTickDeadline();

// Tests only: timeGetDevCaps reports result and, when that is TIMERR_NOERROR, these delays, in
// place of the real ones (which still bound the delays that timeSetEvent accepts).
void SetTimerDevCapsForTesting(MMRESULT result, TIMECAPS caps);
// Tests only: timeGetDevCaps reports the real delays again.
void ResetTimerDevCapsForTesting();

}  // namespace win32
