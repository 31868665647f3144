// The tick, the motion timer, card initialisation and quit.
#include "core/MotionTimer.h"

#include <algorithm>
#include <cstdio>

#include "core/CardDispatcher.h"
#include "core/Homing.h"
#include "core/Messages.h"
#include "core/MotionGate.h"
#include "core/MotionState.h"
#include "core/PositionCheck.h"
#include "core/Runners.h"
#include "core/SysParam.h"
#include "core/TickMessageBox.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/MessageQueue.h"

std::atomic<UINT> g_nMotionTimerId{0};
std::atomic<UINT> g_nTimerRes{0};

ProgramStep g_HoldStep1;
ProgramStep g_HoldStep2;
int g_nHoldTicks1 = 0;
int g_nHoldTicks2 = 0;

std::atomic<double> g_AxisPos[8];
std::atomic<std::int32_t> g_AxisEnc[8];
std::atomic<double> g_AxisSpeed[8];

std::atomic<int> g_nAxisGroup{1};

namespace {

// One tick of the hold of one group: in tolerance, the counter starts again; out of it for
// CheckTime, the group is corrected on every tick until it is back.
void HoldGroup(const ProgramStep& hold, int& ticks) {
  if (CheckPosition(hold)) {
    ticks = 0;
    return;
  }
  ++ticks;
  if (ticks >= TimeToTicks(g_dbCheckTime)) CorrectPosition(hold);
}

void HoldPosition() {
  if (g_bLineStepRun || g_bInterStepRun || g_bArcStepRun) return;
  if (g_nMotionKind != MOTION_MOVING || g_nInput != 1) return;
  HoldGroup(g_HoldStep1, g_nHoldTicks1);
  if (g_nCardCount >= 2) HoldGroup(g_HoldStep2, g_nHoldTicks2);
}

void PollAxes() {
  int axes = 0;
  switch (g_nAxisGroup) {
    case 1: axes = 4; break;
    case 2: axes = 8; break;
    default: return;
  }
  CCardDispatcher& d = g_CardDispatcher;
  for (int a = 1; a <= axes; ++a) {
    double pos = 0.0;
    std::int32_t count = 0;
    d.get_abs_pos(a, &pos);
    d.get_encoder(a, &count);
    g_AxisPos[a - 1].store(pos, std::memory_order_relaxed);
    g_AxisEnc[a - 1].store(count, std::memory_order_relaxed);
    g_AxisSpeed[a - 1].store(d.get_rate(a), std::memory_order_relaxed);
  }
}

// Runs the runner while its flag is set, and clears the flag when it has finished.
void Advance(std::atomic<bool>& flag, int (*runner)()) {
  if (flag && runner() == 1) flag = false;
}

// Every runner, the hold and the program's counters back to their start: a start or stop came
// since the last tick, so whatever they were doing belongs to a run that is over.
void ResetRunners() {
  g_nProgState = g_nLineStepState = g_nInterStepState = g_nArcStepState = 0;
  g_nPanelHomeState = 0;
  g_nCurStep = 0;
  g_nLoopsDone = 0;
  g_nSettleTicks = g_nFixRetries = 0;
  g_nHoldTicks1 = g_nHoldTicks2 = 0;
  ResetHomeSearch(4);
  ForgetPostedProgramRow();
}

int RunPanelHome() { return RunPanelHomeTick(g_PanelHomeStep); }

void ShowTooManyCardsMsg(int reported) {
  const char* format = nullptr;
  switch (g_nLangVer) {
    case 0: format = "The card library reports %d cards: only the first %d are used!"; break;
    case 1: format = "卡库报告 %d 张卡：只使用前 %d 张!"; break;
    default: return;
  }
  char text[128];
  std::snprintf(text, sizeof text, format, reported, kMaxCards);
  MessageBox(nullptr, text, nullptr, MB_OK);
}

}  // namespace

void CALLBACK MotionTimerProc(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  const CTickBoxDeferral boxesAfterTheLock;  // goes last: its boxes are shown unlocked
  for (int k = 0; k < 4; ++k) {
    g_HoldStep1.iAxes[k] = k + 1;
    g_HoldStep2.iAxes[k] = k + 5;
  }

  {
    const CMotionTickLock lock;
    if (lock.EpochMoved()) ResetRunners();
    if (!g_bProgramRun) {
      HoldPosition();
      g_nCurStep = 0;
      g_nLoopsDone = 0;
      g_nProgState = 0;
      ForgetPostedProgramRow();
    }

    if (!g_bInterStepRun) g_nInterStepState = 0;
    if (!g_bLineStepRun) g_nLineStepState = 0;
    if (!g_bArcStepRun) g_nArcStepState = 0;
    if (!g_bPanelHomeRun) g_nPanelHomeState = 0;
  }

  PollAxes();

  const CMotionTickLock lock;
  if (lock.EpochMoved()) ResetRunners();
  Advance(g_bProgramRun, RunProgramTick);
  Advance(g_bLineStepRun, RunLineStepTick);
  Advance(g_bInterStepRun, RunInterStepTick);
  Advance(g_bArcStepRun, RunArcStepTick);
  Advance(g_bPanelHomeRun, RunPanelHome);
}

int InitCard() {
  g_CardDispatcher.m_nCardType = g_nCtrler.load();
  const int axes = g_CardDispatcher.auto_set();
  if (axes <= 0) ShowErrorMsg(kErrNoCard);
  g_nAxisCount = axes;
  int cards = g_CardDispatcher.init_board();
  if (cards > kMaxCards) {
    // The program serves four cards: the axes past them are never driven nor watched.
    ShowTooManyCardsMsg(cards);
    cards = kMaxCards;
    g_nAxisCount = std::min(axes, kMaxCards * 4);
  }
  if (cards <= 0) {
    ShowErrorMsg(kErrInitializing);
  } else {
    const char* format = nullptr;
    switch (g_nLangVer) {
      case 0: format = "Card(s) = %d,Axis = %d"; break;
      case 1: format = "卡数 = %d,轴数 = %d"; break;
      default: break;
    }
    if (format != nullptr) {
      char text[128];
      std::snprintf(text, sizeof text, format, cards, g_nAxisCount.load());
      MessageBox(nullptr, text, nullptr, MB_OK);
    }
  }
  g_nCardCount = cards;
  return 0;
}

void StartMotionTimer() {
  if (g_nMotionTimerId != 0) return;  // one tick at a time: never a second timer
  TIMECAPS caps{};
  if (timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR)
    g_nTimerRes = std::min(std::max(caps.wPeriodMin, 1u), caps.wPeriodMax);
  const UINT resolution = g_nTimerRes;
  // Both boxes read the same in every language.
  if (resolution > 1) {
    char text[64];
    std::snprintf(text, sizeof text, "The resolving power of MMTimer is %u", resolution);
    MessageBox(nullptr, text, nullptr, MB_OK);
    return;
  }
  const MMRESULT id =
      timeSetEvent(kMotionTimerPeriodMs, resolution, MotionTimerProc, 0, TIME_PERIODIC);
  if (id == 0) MessageBox(nullptr, "MMTimer failed!", nullptr, MB_OK);
  g_nMotionTimerId = id;
}

void StopMotionTimer(UINT id) {
  if (id != 0) {
    WithdrawTickBoxes();
    timeKillEvent(id);
    AllowTickBoxes();
    timeEndPeriod(g_nTimerRes);
  }
  g_nMotionTimerId = 0;
}

void QuitApplication() {
  StopMotionTimer(g_nMotionTimerId);
  g_ProgramList.RemoveAll();
  g_TrackSegments.RemoveAll();
  win32::PostQuitMessage(0);
}

void PumpOneMessage() { win32::SendOnePendingMessage(); }
