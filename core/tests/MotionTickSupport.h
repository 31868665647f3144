// Test support for the runners and the tick on the card simulator: CardSimTest's machine, plus
//   - the runners' counters, the hold and the polled values back to program start, no program;
//   - axes 1-8 in micrometres with one pulse a micrometre, an encoder count a micrometre, usable
//     feedback and a tolerance of 2 um (ZRV32, two cards);
//   - a GUI message queue of the test's own, whose posted messages are kept in order in m_posted
//     when Pump() delivers them; the status page's window set to kPage;
//   - the tick's own polling off (g_nAxisGroup 0), so that the card log shows the runners' calls.
// RunTick() runs one tick and then one 5 ms step of the card's clock, and pumps the queue.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/MotionTimer.h"
#include "core/Runners.h"
#include "core/TickMessageBox.h"
#include "core/tests/CardTestSupport.h"
#include "platform/win32/MessageQueue.h"

class MotionTickTest : public CardSimTest {
 protected:
  struct Posted {
    UINT message;
    WPARAM wParam;
    bool operator==(const Posted&) const = default;
  };

  static inline const HWND kPage = reinterpret_cast<HWND>(0x1120);

  void SetUp() override {
    CardSimTest::SetUp();
    ResetTick();
    g_nLangVer = 0;
    g_dbCheckTime = 0.02;  // 4 ticks of settle
    for (int a = 1; a <= 8; ++a) {
      SetAxisUnit(a, UNIT_UM, 0.001);
      g_nEquip[a - 1] = 0;
      g_nEncFreq[a - 1] = 1;
      g_dbFeedBack[a - 1] = 1;
      g_EncEquiv[a] = 0.001;
      g_bFeedbackOk[a] = true;
      g_dbError[a - 1] = 2;
    }
    m_queue = std::make_shared<win32::SimpleMessageQueue>(
        [this](HWND hwnd, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
          if (message == WM_TICK_BOX) {
            ShowPendingTickBox(wParam);
            return 0;
          }
          std::lock_guard<std::mutex> lock(m_postedLock);
          if (hwnd == kPage) m_posted.push_back(Posted{message, wParam});
          return 0;
        });
    win32::SetMessageQueue(m_queue);
    SetProgramRowWindow(kPage);
  }

  void TearDown() override {
    StopMotionTimer(g_nMotionTimerId);
    SetProgramRowWindow(nullptr);
    SetTickBoxWindow(nullptr);
    win32::SetMessageQueue(nullptr);
    ResetTick();
    CardSimTest::TearDown();
  }

  static void ResetTick() {
    g_nMotionKind = MOTION_STOPPED;
    g_nLoopCount = 0;
    g_nLoopsDone = 0;
    g_nCurStep = 0;
    g_dbPlotOriginX = 0.0;
    g_dbPlotOriginY = 0.0;
    g_nProgState = g_nLineStepState = g_nInterStepState = g_nArcStepState = 0;
    g_nSettleTicks = g_nFixRetries = 0;
    g_nHoldTicks1 = g_nHoldTicks2 = 0;
    g_nAxisGroup = 0;
    for (int i = 0; i < 8; ++i) {
      g_AxisPos[i] = 0.0;
      g_AxisEnc[i] = 0;
      g_AxisSpeed[i] = 0.0;
    }
    g_ProgramList.RemoveAll();
    g_TrackSegments.RemoveAll();
    g_LineStep = g_InterStep = g_ArcStep = g_PanelHomeStep = ProgramStep{};
    ForgetPostedProgramRow();
  }

  // Delivers every pending message.
  void Pump() {
    while (win32::SendOnePendingMessage()) {
    }
  }
  void RunTick() {
    MotionTimerProc(0, 0, 0, 0, 0);
    Tick();
    Pump();
  }
  // Ticks until the flag is clear (at most limit ticks); the number of ticks run.
  int RunWhile(const std::atomic<bool>& flag, int limit = 20000) {
    int ticks = 0;
    while (flag && ticks < limit) {
      RunTick();
      ++ticks;
    }
    return ticks;
  }

  std::vector<Posted> TakePosted() {
    std::lock_guard<std::mutex> lock(m_postedLock);
    return std::exchange(m_posted, {});
  }
  // The list lines that the runner selected, in order.
  std::vector<int> Selections(const std::vector<Posted>& posted) {
    std::vector<int> lines;
    for (const Posted& p : posted)
      if (p.message == WM_PROGRAM_SELECT) lines.push_back(static_cast<int>(p.wParam));
    return lines;
  }

  // The program: the steps in order, g_nLoopCount passes, flag set last.
  static void StartProgram(std::initializer_list<ProgramStep> steps, int loops) {
    g_ProgramList.RemoveAll();
    for (const ProgramStep& s : steps) g_ProgramList.Add(s);
    g_nLoopCount = loops;
    g_nMotionKind = MOTION_MOVING;
    g_bProgramRun = true;
  }

  // A fast move of the n axes (slots in order) by the distances (pulses); start-up 5000,
  // maximum 20000 pulses/s, acceleration 200000 pulses/s^2.
  static ProgramStep Move(std::int32_t code, std::array<int, 4> axes, std::array<double, 4> dis,
                          double delay = 0) {
    return ProgramStep{code,
                       {axes[0], axes[1], axes[2], axes[3]},
                       delay,
                       {dis[0], dis[1], dis[2], dis[3]},
                       {5000, 5000, 5000, 5000},
                       {20000, 20000, 20000, 20000},
                       {200000, 200000, 200000, 200000}};
  }
  static ProgramStep Move1(int a, double d, double delay = 0) {
    return Move(CODE_FAST_PMOVE1, {a, 2, 3, 4}, {d, 0, 0, 0}, delay);
  }

  // The lines of a log whose call is one of the names given.
  static std::vector<std::string> Calls(const std::string& log,
                                        std::initializer_list<std::string> names) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < log.size()) {
      std::size_t end = log.find('\n', start);
      if (end == std::string::npos) end = log.size();
      std::string line = log.substr(start, end - start);
      for (const std::string& name : names)
        if (line.compare(0, name.size() + 1, name + "(") == 0) lines.push_back(line);
      start = end + 1;
    }
    return lines;
  }

  std::shared_ptr<win32::SimpleMessageQueue> m_queue;

 private:
  std::mutex m_postedLock;  // protects the field below
  std::vector<Posted> m_posted;
};
