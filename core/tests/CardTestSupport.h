// Test support for the motion core over the card simulator: g_CardDispatcher's three wrappers
// load the card libraries of the build's bin folder (once per test program; the global found
// none beside the test at start), and every test starts from a known machine:
//   - each model's simulator reset, two cards, stepped clock, call log on and empty;
//   - card model 1 (ZRV32) in the parameters and the dispatcher, two cards counted;
//   - the parameters at their built-in values (ResetSysParam), the engine's per-axis arrays,
//     the activity flags and the home machine at 0;
//   - message boxes answered with OK and recorded in m_boxes.
// Tick() steps the clock by one 5 ms tick, as the motion tick sees the card.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CardDispatcher.h"
#include "core/Homing.h"
#include "core/MotionState.h"
#include "core/PositionCheck.h"
#include "core/StepStarter.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/cards/SimControl.h"
#include "platform/win32/MessageBoxRecorder.h"
#include "platform/win32/Module.h"

// Whether a line of a card call log is a call that starts motion: a move of any kind, or an
// arc.
inline bool IsMoveCall(const std::string& line) {
  const std::string name = line.substr(0, line.find('('));
  if (name == "arc_center" || name == "fast_arc_center") return true;
  std::string kind;
  if (name.rfind("con_", 0) == 0) kind = name.substr(4);
  else if (name.rfind("fast_", 0) == 0) kind = name.substr(5);
  else return false;
  while (!kind.empty() && kind.back() >= '0' && kind.back() <= '9') kind.pop_back();
  return kind == "pmove" || kind == "line" || kind == "vmove" || kind == "hmove";
}
// Whether a line of a card call log sets a speed.
inline bool IsSpeedCall(const std::string& line) {
  const std::string name = line.substr(0, line.find('('));
  return name == "set_maxspeed" || name == "set_conspeed" || name == "set_profile" ||
         name == "set_vector_conspeed" || name == "set_vector_profile";
}

class CardSimTest : public ::testing::Test {
 protected:
  static constexpr double kTickSeconds = 0.005;

  void SetUp() override {
    LoadCardLibraries();
    for (int model = 0; model < 3; ++model) {
      ASSERT_NE(Module(model), nullptr) << "no card library in " << VEXO_BIN_DIR;
      CSimControl sim(Module(model));
      ASSERT_TRUE(sim.Complete());
      sim.sim_use_stepped_clock(1);
      ASSERT_EQ(sim.sim_set_card_count(2), 0);
      sim.sim_enable_log(1);
    }
    ResetSysParam();
    ResetMotionCore();
    UseModel(1);
    g_nCardCount = 2;
  }

  void TearDown() override {
    for (int model = 0; model < 3; ++model) CSimControl(Module(model)).sim_enable_log(0);
    ResetSysParam();
    ResetMotionCore();
    UseModel(1);
  }

  // Loads the three card libraries into g_CardDispatcher; they stay loaded for the whole run.
  static void LoadCardLibraries() {
    static const bool loaded = [] {
      win32::SetLibraryFolderForTesting(VEXO_BIN_DIR);
      if (g_CardDispatcher.m_Zrv31Lib.m_hModule == nullptr) g_CardDispatcher.m_Zrv31Lib.Load();
      if (g_CardDispatcher.m_Zrv32Lib.m_hModule == nullptr) g_CardDispatcher.m_Zrv32Lib.Load();
      if (g_CardDispatcher.m_Zrv4410Lib.m_hModule == nullptr)
        g_CardDispatcher.m_Zrv4410Lib.Load();
      win32::SetLibraryFolderForTesting("");
      return true;
    }();
    (void)loaded;
  }

  static HMODULE Module(int model) {
    switch (model) {
      case 0: return g_CardDispatcher.m_Zrv31Lib.m_hModule;
      case 1: return g_CardDispatcher.m_Zrv32Lib.m_hModule;
      default: return g_CardDispatcher.m_Zrv4410Lib.m_hModule;
    }
  }

  // The engine's own state back to program start.
  static void ResetMotionCore() {
    for (int a = 0; a < kEngineAxes; ++a) {
      g_PulseEquiv[a] = 0.0;
      g_EncEquiv[a] = 0.0;
      g_bFeedbackOk[a] = false;
      g_CmdPos[a] = 0.0;
      g_EncZero[a] = 0;
      g_bNeedFix[a] = false;
      g_dbCorrection[a] = 0.0;
    }
    for (auto* flag : {&g_bProgramRun, &g_bLineStepRun, &g_bInterStepRun, &g_bArcStepRun,
                       &g_bPanelHomeRun, &g_bJogRun})
      *flag = false;
    g_nCardCount = 0;
    g_nAxisCount = 0;
    g_nHomeState = 0;
    g_nHomeSettle = 0;
    g_nPanelHomeState = 0;
    for (int k = 0; k < 4; ++k) g_nHomeDir[k] = g_nHomeTries[k] = 0;
    SetUnitLabelWriter(UnitLabelPage::kStatus, nullptr);
    SetUnitLabelWriter(UnitLabelPage::kSingleMove, nullptr);
  }

  // The card model in the parameters and in the dispatcher, as card initialisation sets it.
  void UseModel(int model) {
    g_nCtrler = model;
    g_CardDispatcher.m_nCardType = model;
    m_model = model;
  }
  // The number of cards of every simulator (each is reset) and of the parameters.
  void UseCards(int cards) {
    for (int model = 0; model < 3; ++model)
      ASSERT_EQ(CSimControl(Module(model)).sim_set_card_count(cards), 0);
    g_nCardCount = cards;
  }

  // Gives axis a (1-8) a unit and a pulse equivalent directly.
  static void SetAxisUnit(int a, int unit, double pulseEquiv) {
    g_nUnit[a - 1] = unit;
    g_PulseEquiv[a] = pulseEquiv;
  }

  // The simulator behind the current model's library.
  CSimControl& Sim() {
    if (!m_sim || m_simModel != m_model) {
      m_sim = std::make_unique<CSimControl>(Module(m_model));
      m_simModel = m_model;
    }
    return *m_sim;
  }
  // The calls that the current model's library received since the last take.
  std::string TakeLog() { return Sim().sim_take_log(); }
  // Empties the call logs of every model.
  void ClearLogs() {
    for (int model = 0; model < 3; ++model) CSimControl(Module(model)).sim_take_log();
  }
  // One 5 ms tick of the card's clock.
  void Tick() { Sim().sim_step_clock(kTickSeconds); }

  win32::MessageBoxRecorder m_boxes{IDOK};

 private:
  int m_model = 1;
  int m_simModel = -1;
  std::unique_ptr<CSimControl> m_sim;
};
