// The motion lock and the epoch.
#include "core/MotionGate.h"

#include <cstdint>

#include "core/CardDispatcher.h"
#include "core/MotionState.h"
#include "core/PositionCheck.h"
#include "core/StepStarter.h"
#include "core/Runners.h"

namespace {

// Protects the fields below, and orders the tick's reading of the activity flags and its
// runners' card calls against the starts and stops of the GUI thread. The tick runs at the timer
// threads' priority and the GUI thread at an ordinary one: while the tick waits, the GUI thread
// holding the lock runs at the tick's priority.
win32::TimerSharedMutex g_motionLock;
// Moves on at every start and stop.
std::uint64_t g_nMotionEpoch = 0;
// The epoch that the tick saw at its last hold of the lock.
std::uint64_t g_nTickEpoch = 0;

int PresentAxes() { return g_nCardCount == 1 ? 4 : 8; }

}  // namespace

void BeginMotion(std::atomic<bool>* flag, const std::function<void()>& prepare) {
  std::lock_guard<win32::TimerSharedMutex> lock(g_motionLock);
  if (prepare) prepare();
  ++g_nMotionEpoch;
  if (flag != nullptr) *flag = true;
}

void StopMotion(int kind, const std::function<void()>& sendStops) {
  std::lock_guard<win32::TimerSharedMutex> lock(g_motionLock);
  g_bJogRun = g_bPanelHomeRun = g_bLineStepRun = g_bInterStepRun = g_bArcStepRun = g_bProgramRun =
      false;
  g_nMotionKind = kind;
  ++g_nMotionEpoch;
  if (sendStops) sendStops();
}

void StopAllAxes(bool decelerate) {
  StopMotion(decelerate ? MOTION_DECEL_STOPPED : MOTION_STOPPED, [decelerate] {
    CCardDispatcher& d = g_CardDispatcher;
    if (decelerate)
      d.decel_stop_list();
    else
      d.sudden_stop_list();
    for (int a = 1, n = PresentAxes(); a <= n; ++a) {
      if (decelerate)
        d.decel_stop(a);
      else
        d.sudden_stop(a);
    }
  });
}

void LatchRunStart(int kind) {
  g_nMotionKind = kind;
  for (int a = 1, n = PresentAxes(); a <= n; ++a) {
    int count = 0;
    g_CardDispatcher.get_encoder(a, &count);
    g_EncZero[a] = count;
  }
  for (int a = 1; a <= 16; ++a) g_CmdPos[a] = 0;
}

CMotionTickLock::CMotionTickLock() : m_lock(g_motionLock) {
  m_bEpochMoved = g_nTickEpoch != g_nMotionEpoch;
  g_nTickEpoch = g_nMotionEpoch;
}
