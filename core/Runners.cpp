// The program runner and the three single-move runners.
#include "core/Runners.h"

#include "core/CardDispatcher.h"
#include "core/Homing.h"
#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/MotionValues.h"
#include "core/PositionCheck.h"
#include "core/StepStarter.h"
#include "core/SysParam.h"
#include "platform/win32/MessageQueue.h"

std::atomic<int> g_nMotionKind{MOTION_STOPPED};
std::atomic<int> g_nLoopCount{0};
std::atomic<int> g_nLoopsDone{0};
std::atomic<int> g_nCurStep{0};
std::atomic<double> g_dbPlotOriginX{0.0};
std::atomic<double> g_dbPlotOriginY{0.0};

int g_nProgState = 0;
int g_nLineStepState = 0;
int g_nInterStepState = 0;
int g_nArcStepState = 0;
int g_nSettleTicks = 0;
int g_nFixRetries = 0;

namespace {

std::atomic<HWND> g_hProgramRowWindow{nullptr};
// The row number last posted during this run of the program; 0 when none was. Tick thread only.
int g_nPostedRow = 0;

// States of the program runner.
enum : int {
  kProgStart = 0,
  kProgDispatch = 1,  // by code: home, output, or a move to wait for
  kProgWaitStop = 2,
  kProgSettle = 3,
  kProgCheck = 4,
  kProgCorrect = 5,
  kProgDwell = 6,
};
// States of the point-to-point and linear runners; the arc runner uses start, wait and done.
enum : int {
  kMoveStart = 0,
  kMoveWaitStop = 1,
  kMoveSettle = 2,
  kMoveCheck = 3,
  kMoveCorrect = 4,
  kMoveDone = 5,
};

void PostToRowWindow(UINT message, int value) {
  const HWND page = g_hProgramRowWindow.load();
  if (page != nullptr) win32::PostMessage(page, message, static_cast<WPARAM>(value), 0);
}

// The row field shows the step being run; the same row is posted once.
void ShowRow(int row) {
  if (row == g_nPostedRow) return;
  g_nPostedRow = row;
  PostToRowWindow(WM_PROGRAM_ROW, row);
}

// One tick of a settle or dwell of the given length; true on the tick that ends it, which
// leaves the counter at 0 for the next.
bool CountDown(int ticks) {
  if (++g_nSettleTicks < ticks) return false;
  g_nSettleTicks = 0;
  return true;
}

void StopSlotAxes(const ProgramStep& step) {
  for (int a : step.iAxes)
    if (IsAxisNo(a)) g_CardDispatcher.sudden_stop(a);
}

// A slot axis on the limit switch of its direction of travel: stop the four slot axes at once.
void LimitStop(const ProgramStep& step) {
  g_nMotionKind = MOTION_STOPPED;
  StopSlotAxes(step);
  ShowErrorMsg(kErrMotionOutside);
}

// A step whose values cannot become motion ends its run: nothing reached the card, and the
// operator is told why.
void RefusedStop(const ProgramStep& step) {
  g_nMotionKind = MOTION_STOPPED;
  ShowStepRefusal(RefuseStep(step));
}

// The point-to-point and linear runners, alike but for their record and state.
int RunMoveTick(const ProgramStep& step, int& state, std::atomic<bool>& flag) {
  switch (state) {
    case kMoveStart:
      g_nFixRetries = 0;
      if (!StartStep(step)) {
        flag = false;
        RefusedStop(step);
        return 1;
      }
      state = kMoveWaitStop;
      return 0;
    case kMoveWaitStop:
      if (LimitInMoveDir(step)) {
        flag = false;
        state = kMoveStart;
        LimitStop(step);
        return 1;
      }
      if (!AnyAxisBusy()) {
        g_nSettleTicks = 0;
        state = kMoveSettle;
      }
      return 0;
    case kMoveSettle:
      if (CountDown(TimeToTicks(g_dbCheckTime))) state = kMoveCheck;
      return 0;
    case kMoveCheck:
      if (CheckPosition(step) || g_nFixRetries >= kMaxFixRetries) {
        state = kMoveDone;
      } else {
        ++g_nFixRetries;
        state = kMoveCorrect;
      }
      return 0;
    case kMoveCorrect:
      CorrectPosition(step);
      state = kMoveWaitStop;
      return 0;
    case kMoveDone:
      return 1;
    default:
      state = kMoveStart;
      return 0;
  }
}

}  // namespace

int TimeToTicks(double seconds) {
  const double ticks = seconds / kMotionTickSeconds;
  // Anything beyond the int range (or not a number) lasts as long as a counter can count.
  if (!(ticks < 2147483647.0)) return ticks != ticks ? 0 : 2147483647;
  if (ticks <= -2147483648.0) return 0;
  return static_cast<int>(ticks);
}

int RunProgramTick() {
  const int count = g_ProgramList.GetSize();
  if (count == 0) {
    ShowErrorMsg(kErrNoData);
    return 1;
  }
  const int cur = g_nCurStep;
  ShowRow(cur + 1);
  ProgramStep step{};
  if (cur < count) step = g_ProgramList[cur];

  if (g_nLoopsDone >= g_nLoopCount) return 1;
  if (cur >= count) {
    // The end of a pass: the next pass plots from where this one ended.
    g_nLoopsDone = g_nLoopsDone + 1;
    g_nCurStep = 0;
    double x = 0.0;
    double y = 0.0;
    g_CardDispatcher.get_abs_pos(1, &x);
    g_CardDispatcher.get_abs_pos(2, &y);
    g_dbPlotOriginX = x;
    g_dbPlotOriginY = y;
    return 0;
  }

  switch (g_nProgState) {
    case kProgStart:
      g_nFixRetries = 0;
      if (!StartStep(step)) {
        g_bProgramRun = false;
        g_nCurStep = 0;
        g_nLoopsDone = 0;
        RefusedStop(step);
        return 1;
      }
      ResetHomeSearch(1);
      PostToRowWindow(WM_PROGRAM_SELECT, cur);
      g_nProgState = kProgDispatch;
      return 0;
    case kProgDispatch:
      if (step.iCodeType == CODE_HOME1) {
        g_nMotionKind = MOTION_HOMING;
        if (HomeStep(step) == 1) {
          g_nSettleTicks = 0;
          g_nProgState = kProgDwell;
        }
      } else if (step.iCodeType == CODE_OUTPUT) {
        g_nSettleTicks = 0;
        g_nProgState = kProgDwell;
      } else {
        g_nMotionKind = MOTION_MOVING;
        g_nProgState = kProgWaitStop;
      }
      return 0;
    case kProgWaitStop:
      if (LimitInMoveDir(step)) {
        g_bProgramRun = false;
        g_nProgState = 0;
        g_nCurStep = 0;
        g_nLoopsDone = 0;
        LimitStop(step);
        return 1;
      }
      if (!AnyAxisBusy()) {
        g_nSettleTicks = 0;
        g_nProgState = kProgSettle;
      }
      return 0;
    case kProgSettle:
      if (CountDown(TimeToTicks(g_dbCheckTime))) g_nProgState = kProgCheck;
      return 0;
    case kProgCheck:
      if (CheckPosition(step) || g_nFixRetries >= kMaxFixRetries) {
        g_nProgState = kProgDwell;
      } else {
        ++g_nFixRetries;
        g_nProgState = kProgCorrect;
      }
      return 0;
    case kProgCorrect:
      CorrectPosition(step);
      g_nProgState = kProgWaitStop;
      return 0;
    case kProgDwell:
      g_nFixRetries = 0;
      if (CountDown(TimeToTicks(step.dbDelayTime))) {
        g_nProgState = kProgStart;
        g_nCurStep = cur + 1;
      }
      return 0;
    default:
      g_nProgState = kProgStart;
      return 0;
  }
}

int RunLineStepTick() { return RunMoveTick(g_LineStep, g_nLineStepState, g_bLineStepRun); }

int RunInterStepTick() { return RunMoveTick(g_InterStep, g_nInterStepState, g_bInterStepRun); }

int RunArcStepTick() {
  switch (g_nArcStepState) {
    case kMoveStart:
      if (!StartStep(g_ArcStep)) {
        g_bArcStepRun = false;
        RefusedStop(g_ArcStep);
        return 1;
      }
      g_nArcStepState = kMoveWaitStop;
      return 0;
    case kMoveWaitStop:
      if (LimitInMoveDir(g_ArcStep)) {
        g_bArcStepRun = false;
        g_nArcStepState = kMoveStart;
        LimitStop(g_ArcStep);
        return 1;
      }
      if (!AnyAxisBusy()) g_nArcStepState = kMoveDone;
      return 0;
    case kMoveDone:
      return 1;
    default:
      g_nArcStepState = kMoveStart;
      return 0;
  }
}

void SetProgramRowWindow(HWND page) { g_hProgramRowWindow = page; }

HWND ProgramRowWindow() { return g_hProgramRowWindow.load(); }

void ForgetPostedProgramRow() { g_nPostedRow = 0; }
