// The order between starting motion, stopping it and the motion tick.
//
// The stop buttons run on the GUI thread, the runners on the tick's thread. A tick that has read
// a runner's flag just before a stop must not start that runner's next move just after it, and a
// tick must never see a start's state half written. So the tick holds the motion lock from the
// moment it reads the activity flags until its runners' card calls are made, and the GUI thread
// takes the same lock to start a run (its state made whole, then its flag set) and to stop (the
// flags cleared, the stop calls made). After StopMotion returns, every tick finds the flags clear
// until the next start.
//
// Every start and stop also moves the motion epoch on; a tick that finds it moved puts every
// runner back to its start, so a stop and a start between two ticks never leave the new run in
// the old run's state.
//
// The lock is held only around card calls and plain writes, never while a box is shown: the boxes
// that the tick raises while it holds the lock wait until it has let go (CTickBoxDeferral), so
// the tick waits for the GUI thread at most for the length of a start's or a stop's card calls
// (the lock lends the tick's priority to the GUI thread meanwhile, so that a busy machine does
// not stretch that wait).
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "platform/win32/MmTimer.h"

// Starts a run from the GUI thread: under the motion lock, prepare() makes the run's state whole
// (records, positions, zeroes, g_nMotionKind), the epoch moves on and then flag (if any) is set.
// prepare() shows no box.
void BeginMotion(std::atomic<bool>* flag, const std::function<void()>& prepare);

// Stops every run from the GUI thread: under the motion lock, clears every activity flag, sets
// g_nMotionKind to kind, moves the epoch on and makes the stop calls of sendStops.
void StopMotion(int kind, const std::function<void()>& sendStops);

// The control form's stops: StopMotion with kind MOTION_DECEL_STOPPED and the decelerating stop
// calls (the list, then every present axis), or MOTION_STOPPED and the sudden ones. Present axes:
// 1-4 with one card, 1-8 with any other count.
void StopAllAxes(bool decelerate);

// The state that every start from the control form makes whole before its flag is set (called
// inside BeginMotion's prepare): g_nMotionKind = kind, the encoder zero of the present axes
// latched, the commanded positions of axes 1-16 at 0.
void LatchRunStart(int kind);

// The tick's hold of the motion lock, taken before it reads any activity flag. EpochMoved() is
// true when a start or stop has come since the previous hold of the tick: the tick then puts every
// runner back to its start. Tick thread only.
class CMotionTickLock {
 public:
  CMotionTickLock();
  CMotionTickLock(const CMotionTickLock&) = delete;
  CMotionTickLock& operator=(const CMotionTickLock&) = delete;
  bool EpochMoved() const { return m_bEpochMoved; }

 private:
  std::lock_guard<win32::TimerSharedMutex> m_lock;
  bool m_bEpochMoved;
};
