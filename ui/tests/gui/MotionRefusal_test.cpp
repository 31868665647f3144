// Values that cannot become motion, met as the operator meets them: a parameter file whose lead,
// motor pulse count or ratio is damaged, and speeds or distances typed on the pages. Every way of
// starting motion is tried on every card model; what reached the card is read from its call log.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/MotionGate.h"
#include "core/MotionTimer.h"
#include "core/ProgramStep.h"
#include "core/tests/CardTestSupport.h"
#include "core/tests/TestFolder.h"
#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/TestSupport.h"
#include "platform/classlib/WindowObject.h"
#include "resources/Resources.h"
#include "ui/CtrlDlg.h"
#include "ui/DlgBar1.h"
#include "ui/DlgBar2.h"
#include "ui/PageCommon.h"
#include "ui/ProgramFile.h"
#include "ui/ProgramLineText.h"

namespace {

const std::string kAxis1Setting =
    "Error:The equipment setting of axis 1 is wrong: its lead, motor pulses and ratio must be "
    "positive numbers!";

// A window whose posted message steps the card's clock, and posts itself again while a jog
// waits for its move.
class ClockWindow : public classlib::RecordingWindow {
 public:
  int steps = 0;
  std::function<void()> tick;
  void Kick() { ::PostMessage(m_hWnd, WM_USER + 78, 0, 0); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 78) {
      if (tick) tick();
      if (g_bJogRun && ++steps < 100000) Kick();
      return 0;
    }
    return classlib::RecordingWindow::WindowProc(message, wParam, lParam);
  }
};

// The calls of a log that set a speed or start a move.
std::vector<std::string> MotionCalls(const std::string& log) {
  std::vector<std::string> calls;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    if (IsMoveCall(line) || IsSpeedCall(line)) calls.push_back(line);
    start = end + 1;
  }
  return calls;
}

class MotionRefusalTest : public CardSimTest {
 protected:
  void SetUp() override {
    CardSimTest::SetUp();
    classlib::EnsureApplicationForTesting();
    classlib::InstallQtMessageQueue();
    resources::InstallResources();
    g_nAxisGroup = 1;
    m_host.tick = [this] { Tick(); };
    m_movePage = std::make_unique<CDlgBar_2>();
    ASSERT_TRUE(m_movePage->Create(IDD_SINGLE_MOVE_PAGE, &m_host));
    m_statusPage = std::make_unique<CDlgBar_1>();
    ASSERT_TRUE(m_statusPage->Create(IDD_STATUS_PAGE, &m_host));
    StopMotionTimer(g_nMotionTimerId);  // only the test moves the runners
    m_form = std::make_unique<CCtrlDlg>();
    ASSERT_TRUE(m_form->Create(IDD_CTRL_FORM, &m_host));
    m_form->OnInitialUpdate();
    StopMotionTimer(g_nMotionTimerId);
    SetProgramFileNameForTesting(m_folder.File("vexo"));
  }
  void TearDown() override {
    m_form.reset();
    m_movePage.reset();
    m_statusPage.reset();
    StopMotionTimer(g_nMotionTimerId);
    ResetProgramFileNameForTesting();
    g_ProgramList.RemoveAll();
    g_ProgramLines.ResetContent();
    win32::SetMessageQueue(nullptr);
    CardSimTest::TearDown();
  }

  // The parameters of a missing file in millimetres, with one line of the file replaced, read
  // as at program start (every parameter at its built-in value first) on the given card model.
  void LoadParameters(int model, const std::string& key, const std::string& text) {
    SetSysParamDefaults();
    g_nLangVer = 0;
    g_nUnitLine = 1;
    for (int i = 0; i < kParamAxes; ++i) g_nUnit[i] = 1;
    g_strSysParamPath = m_folder.File("sysparam.cfg");
    SaveSysParam();
    std::string file = ReadWholeFile(g_strSysParamPath);
    if (!key.empty()) {
      const std::string line = "[" + key + "]=";
      const std::size_t at = file.find(line);
      ASSERT_NE(at, std::string::npos) << key;
      const std::size_t end = file.find("\r\n", at);
      file.replace(at + line.size(), end - at - line.size(), text);
      WriteWholeFile(g_strSysParamPath, file);
    }
    ResetSysParam();
    LoadSysParam();
    UseModel(model);
    g_nCardCount = 2;
    DeriveAxisParams();
  }

  // The ways the operator starts motion on axis 1 (with axis 2 where a path needs two).
  enum Path { kJog, kPtoPPage, kLinePage, kArcPage, kProgram, kLoadedProgram, kHome };
  static const char* Name(Path p) {
    static const char* const kNames[] = {"jog",     "point-to-point page", "linear page",
                                         "arc page", "program",            "loaded program",
                                         "home"};
    return kNames[p];
  }

  static ProgramStep FastMove1(double distance, double low, double high, double acc) {
    ProgramStep step{};
    step.iCodeType = CODE_FAST_PMOVE1;
    step.iAxes[0] = 1;
    step.dbDis[0] = distance;
    step.dbLowSpd[0] = low;
    step.dbHighSpd[0] = high;
    step.dbAccSpd[0] = acc;
    return step;
  }

  // Starts motion the path's way; the page's move is 5 mm at 2 to 10 mm/s.
  void Start(Path path, const ProgramStep& programStep = FastMove1(5, 2, 10, 100)) {
    switch (path) {
      case kJog:
        m_host.Kick();
        Click(IDC_X_PLUS);
        break;
      case kPtoPPage: {
        CPtoPMotionDlg& p = m_movePage->m_PtoPPage;
        p.m_nAxisCount = 1;
        p.m_nSpeedMode = 1;
        p.m_nMotionMode = 0;
        p.m_nAxis[0] = 0;
        p.m_dbDis[0] = 5;
        p.m_dbLowSpd[0] = 2;
        p.m_dbHighSpd[0] = 10;
        p.m_dbAccSpd[0] = 100;
        p.UpdateData(FALSE);
        g_nActivePage = ACTIVE_PAGE_PTOP;
        Click(IDC_START);
        break;
      }
      case kLinePage: {
        CLineInterpDlg& line = m_movePage->m_LinePage;
        line.m_nAxisCount = 2;
        line.m_nSpeedMode = 1;
        line.m_nAxis[0] = 0;
        line.m_nAxis[1] = 1;
        line.m_dbDis[0] = 5;
        line.m_dbDis[1] = 5;
        line.m_dbLowSpd = 2;
        line.m_dbHighSpd = 10;
        line.m_dbAccSpd = 100;
        line.UpdateData(FALSE);
        g_nActivePage = ACTIVE_PAGE_LINE;
        Click(IDC_START);
        break;
      }
      case kArcPage: {
        CArcInterpDlg& arc = m_movePage->m_ArcPage;
        arc.m_nSpeedMode = 0;
        arc.m_nAxis1 = 0;
        arc.m_nAxis2 = 1;
        arc.m_dbCenter1 = 5;
        arc.m_dbCenter2 = 0;
        arc.m_dbAngle = 90;
        arc.m_dbEllipse = 1;
        arc.m_dbLowSpd = 2;
        arc.UpdateData(FALSE);
        g_nActivePage = ACTIVE_PAGE_ARC;
        Click(IDC_START);
        break;
      }
      case kProgram:
        g_ProgramList.RemoveAll();
        g_ProgramList.Add(programStep);
        StartProgram();
        break;
      case kLoadedProgram: {
        g_ProgramList.RemoveAll();
        g_ProgramList.Add(programStep);
        const std::string file = m_folder.File("program.vxq");
        ASSERT_EQ(WriteProgramFile(file), 0);
        g_ProgramList.RemoveAll();
        ASSERT_EQ(ReadProgramFile(file), 0);
        ASSERT_EQ(g_ProgramList.GetSize(), 1);
        StartProgram();
        break;
      }
      case kHome:
        Click(IDC_X_HOME);
        break;
    }
  }
  void StartProgram() {
    m_statusPage->SetDlgItemText(IDC_LOOP_COUNT, "1");
    g_nActivePage = ACTIVE_PAGE_PROGRAM;
    Click(IDC_START);
  }
  // Whether the path's start went through: its flag set, or for the jog a move sent.
  static bool Started(Path path) {
    switch (path) {
      case kJog: return false;  // the jog runs inside its click; the card log tells
      case kPtoPPage: return g_bLineStepRun;
      case kLinePage: return g_bInterStepRun;
      case kArcPage: return g_bArcStepRun;
      case kProgram:
      case kLoadedProgram: return g_bProgramRun;
      case kHome: return g_bPanelHomeRun;
    }
    return false;
  }
  // The runners' ticks after a start, as the motion timer would run them.
  void RunTicks(int n) {
    for (int i = 0; i < n; ++i) {
      MotionTimerProc(0, 0, 0, 0, 0);
      Tick();
      while (win32::SendOnePendingMessage()) {
      }
    }
  }
  static void ClearFlags() {
    for (auto* flag : {&g_bProgramRun, &g_bLineStepRun, &g_bInterStepRun, &g_bArcStepRun,
                       &g_bPanelHomeRun, &g_bJogRun})
      *flag = false;
  }

  void Click(int id) { ::SendMessage(m_form->GetDlgItemHandle(id), BM_CLICK, 0, 0); }

  static constexpr Path kPaths[] = {kJog,     kPtoPPage,      kLinePage, kArcPage,
                                    kProgram, kLoadedProgram, kHome};

  TestFolder m_folder;
  ClockWindow m_host;
  std::unique_ptr<CCtrlDlg> m_form;
  std::unique_ptr<CDlgBar_2> m_movePage;
  std::unique_ptr<CDlgBar_1> m_statusPage;
};

// Each damaged value leaves axis 1 without a pulse equivalent: 0, an empty number or a text
// read as 0, a negative one, and "inf", which the parameter file takes as missing (the built-in
// 0). No way of starting motion sends anything to the card, and each says why.
TEST_F(MotionRefusalTest, ADamagedEquipmentSettingStopsEveryStartOnEveryModel) {
  const char* const kKeys[] = {"Guide[0]", "MotorPulse[0]", "MotorRatio[0]"};
  const char* const kValues[] = {"0", "", "abc", "-4", "inf"};
  for (int model = 0; model < 3; ++model) {
    for (const char* key : kKeys) {
      for (const char* value : kValues) {
        LoadParameters(model, key, value);
        ASSERT_FALSE(g_PulseEquiv[1] > 0) << key << "=" << value;
        for (Path path : kPaths) {
          SCOPED_TRACE(std::string(Name(path)) + ", model " + std::to_string(model) + ", " + key +
                       "=" + value);
          ClearFlags();
          ClearLogs();
          m_boxes.Clear();
          Start(path);
          EXPECT_FALSE(Started(path));
          RunTicks(3);
          EXPECT_EQ(MotionCalls(TakeLog()), std::vector<std::string>{});
          EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{kAxis1Setting});
        }
      }
    }
  }
}

// The same set-up undamaged: every way starts, and reaches the card.
TEST_F(MotionRefusalTest, AnOrdinarySettingStartsEveryWayOnEveryModel) {
  for (int model = 0; model < 3; ++model) {
    LoadParameters(model, "", "");
    ASSERT_EQ(g_PulseEquiv[1], 4.0 / 3200);
    for (Path path : kPaths) {
      SCOPED_TRACE(std::string(Name(path)) + ", model " + std::to_string(model));
      ClearFlags();
      ClearLogs();
      m_boxes.Clear();
      Start(path);
      if (path != kJog) {
        EXPECT_TRUE(Started(path));
      }
      RunTicks(3);
      EXPECT_FALSE(MotionCalls(TakeLog()).empty());
      EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{});
      StopAllAxes(false);
    }
  }
}

// A program's own values, as a program file may hold them: nothing of the program starts.
TEST_F(MotionRefusalTest, ProgramStepsThatCannotBecomeMotionAreRefusedBeforeTheRunStarts) {
  const struct {
    const char* name;
    ProgramStep step;
    int message;
  } cases[] = {
      {"negative speed", FastMove1(5, -20, 10, 100), kErrSpeedOutside},
      {"zero speed", FastMove1(5, 2, 0, 100), kErrSpeedOutside},
      {"zero acceleration", FastMove1(5, 2, 10, 0), kErrSpeedOutside},
      {"speed at the pulse limit", FastMove1(5, 2, 2500, 100), kErrSpeedOutside},
      {"distance past the pulse range", FastMove1(2e7, 2, 10, 100), kErrMotionOutside},
      {"distance of 1e300", FastMove1(1e300, 2, 10, 100), kErrMotionOutside},
  };
  LoadParameters(1, "", "");
  for (const auto& c : cases) {
    for (Path path : {kProgram, kLoadedProgram}) {
      SCOPED_TRACE(std::string(c.name) + ", " + Name(path));
      ClearFlags();
      ClearLogs();
      m_boxes.Clear();
      Start(path, c.step);
      EXPECT_FALSE(g_bProgramRun);
      RunTicks(3);
      EXPECT_EQ(MotionCalls(TakeLog()), std::vector<std::string>{});
      EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{ErrorMsgText(c.message, 0)});
    }
  }
}

}  // namespace
