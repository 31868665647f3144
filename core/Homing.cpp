// The home machines for one axis and for four axes.
#include "core/Homing.h"

#include <cstdio>

#include "core/CardDispatcher.h"
#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/MotionValues.h"
#include "core/PositionCheck.h"
#include "core/StepStarter.h"
#include "core/SysParam.h"
#include "core/TickMessageBox.h"
#include "platform/win32/MessageBox.h"

int g_nHomeState = 0;
int g_nHomeSettle = 0;
int g_nHomeDir[4] = {};
int g_nHomeTries[4] = {};
int g_nPanelHomeState = 0;

namespace {

// States of the machine.
enum : int {
  kWaitStop = 0,   // the search runs: latch its direction, wait until it stops
  kAtSwitch = 1,   // stopped: on a limit switch or at the origin
  kBackOff = 2,    // one axis: start the back-off
  kBackingOff = 3, // one axis: wait until the back-off stops
  kSettle = 4,     // one axis: settle
  kReset = 5,      // one axis: zero the axis
};
// The four-axis machine numbers its later states one lower: it backs off in kAtSwitch.
enum : int { kFourWaitStop = 2, kFourSettle = 3, kFourReset = 4 };

constexpr double kTickSeconds = 0.005;

bool IsLimit(int limit) { return limit == 1 || limit == -1; }

void EndHome() {
  g_nHomeState = kWaitStop;
  g_nHomeSettle = 0;
}

// One tick of the settle; true once it has lasted longer than CheckTime.
bool Settled() { return ++g_nHomeSettle > g_dbCheckTime / kTickSeconds; }

void LatchDir(int k, int a) {
  const int dir = g_CardDispatcher.get_cur_dir(a);
  if (dir == 1 || dir == -1) g_nHomeDir[k] = dir;
}

// Back from the origin by the axis's Expiation, against the direction of the search.
void BackOff(int k, int a) {
  g_CardDispatcher.fast_pmove(a, AxisToPulse(a, g_dbExpiation[a - 1]) * -g_nHomeDir[k]);
}

void ZeroAxis(int a) {
  g_CardDispatcher.reset_pos(a);
  g_CardDispatcher.reset_enc_pos(a);
  g_CmdPos[a] = 0.0;
  g_EncZero[a] = 0;
}

void ClearRunFlags() {
  g_bPanelHomeRun = false;
  g_bArcStepRun = false;
  g_bInterStepRun = false;
  g_bLineStepRun = false;
  g_bProgramRun = false;
}

void ShowAxisOriginMsg(int a) {
  const char* format = nullptr;
  switch (g_nLangVer) {
    case 0: format = "Error:Please check the No.%d origin signal is right!"; break;
    case 1: format = "错误:请确认 %d 号轴原点信号接入正确!"; break;
    default: return;
  }
  char text[128];
  std::snprintf(text, sizeof text, format, a);
  MotionMessageBox(text, MB_OK);
}

int HomeOneAxis(const ProgramStep& step) {
  const int a = step.iAxes[0];
  if (!IsAxisNo(a)) {
    EndHome();
    return 1;
  }
  CCardDispatcher& d = g_CardDispatcher;
  switch (g_nHomeState) {
    case kWaitStop:
      LatchDir(0, a);
      if (d.check_done(a) == 0) g_nHomeState = kAtSwitch;
      return 0;
    case kAtSwitch:
      if (g_nCtrler == 2) {
        // This card stops the search at the origin itself: a limit means no origin was met.
        if (d.check_home(a) == 1) {
          g_nHomeState = kBackOff;
        } else if (IsLimit(d.check_limit(a))) {
          g_nHomeTries[0] = 0;
          EndHome();
          ShowErrorMsg(kErrOriginSignal);
          return 1;
        }
        return 0;
      }
      if (!IsLimit(d.check_limit(a))) {
        g_nHomeState = kBackOff;
        return 0;
      }
      if (++g_nHomeTries[0] == 1) {
        // The first limit switch: search the other way.
        d.fast_hmove(a, -g_nHomeDir[0]);
        g_nHomeState = kWaitStop;
        return 0;
      }
      // Limit switches at both ends and no origin between them.
      g_nHomeTries[0] = 0;
      EndHome();
      ClearRunFlags();
      d.sudden_stop(a);
      ShowErrorMsg(kErrOriginSignal);
      return 1;
    case kBackOff:
      BackOff(0, a);
      g_nHomeState = kBackingOff;
      return 0;
    case kBackingOff:
      if (d.check_done(a) == 0) g_nHomeState = kSettle;
      return 0;
    case kSettle:
      if (Settled()) g_nHomeState = kReset;
      return 0;
    case kReset:
      ZeroAxis(a);
      EndHome();
      return 1;
    default:
      EndHome();
      return 0;
  }
}

int HomeFourAxes(const ProgramStep& step) {
  CCardDispatcher& d = g_CardDispatcher;
  switch (g_nHomeState) {
    case kWaitStop: {
      bool allStopped = true;
      for (int k = 0; k < 4; ++k) {
        const int a = step.iAxes[k];
        if (!IsAxisNo(a)) continue;
        LatchDir(k, a);
        bool stopped = d.check_done(a) == 0;
        if (stopped && g_nCtrler != 2) {
          const int limit = d.check_limit(a);
          if (IsLimit(limit) && limit == g_nHomeDir[k]) {
            if (++g_nHomeTries[k] == 1) {
              d.fast_hmove(a, -g_nHomeDir[k]);
              stopped = false;  // searching the other way now
            } else {
              g_nHomeSettle = 0;
              d.sudden_stop(a);
            }
          }
        }
        allStopped = allStopped && stopped;
      }
      if (allStopped) g_nHomeState = kAtSwitch;
      return 0;
    }
    case kAtSwitch:
      for (int k = 0; k < 4; ++k) {
        const int a = step.iAxes[k];
        if (!IsAxisNo(a)) continue;
        if (g_nCtrler == 2) {
          if (d.check_home(a) == 1) {
            BackOff(k, a);
            g_nHomeTries[k] = 0;
          } else if (IsLimit(d.check_limit(a))) {
            g_nHomeTries[k] = 2;
          }
        } else if (g_nHomeTries[k] <= 1) {
          BackOff(k, a);
        }
      }
      g_nHomeState = kFourWaitStop;
      return 0;
    case kFourWaitStop: {
      bool allStopped = true;
      for (int a : step.iAxes)
        if (IsAxisNo(a)) allStopped = d.check_done(a) == 0 && allStopped;
      if (allStopped) g_nHomeState = kFourSettle;
      return 0;
    }
    case kFourSettle:
      if (Settled()) g_nHomeState = kFourReset;
      return 0;
    case kFourReset:
      for (int k = 0; k < 4; ++k) {
        const int a = step.iAxes[k];
        if (!IsAxisNo(a)) continue;
        if (g_nHomeTries[k] <= 1)
          ZeroAxis(a);
        else
          ShowAxisOriginMsg(a);
      }
      EndHome();
      return 1;
    default:
      EndHome();
      return 0;
  }
}

}  // namespace

void ResetHomeSearch(int slots) {
  for (int k = 0; k < slots && k < 4; ++k) g_nHomeTries[k] = 0;
  EndHome();
}

int HomeStep(const ProgramStep& step) {
  switch (step.iCodeType) {
    case CODE_HOME1: return HomeOneAxis(step);
    case CODE_HOME4: return HomeFourAxes(step);
    default: return 1;
  }
}

int RunPanelHomeTick(const ProgramStep& step) {
  if (g_nPanelHomeState == 0) {
    if (!StartStep(step)) {
      ShowStepRefusal(RefuseStep(step));
      return 1;
    }
    ResetHomeSearch(4);
    g_nPanelHomeState = 1;
    return 0;
  }
  if (HomeStep(step) != 1) return 0;
  g_nPanelHomeState = 0;
  return 1;
}
