// The control form over the card simulator, driven as an operator drives it: fill in a move page,
// press Start, the stops, the jog and home buttons, the card selector and Clear, and check what
// reached the runners' flags and records, the card, the parameter file and the message boxes.
#include "ui/CtrlDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "core/Messages.h"
#include "core/MotionTimer.h"
#include "core/ProgramStep.h"
#include "core/Runners.h"
#include "core/tests/CardTestSupport.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/TestSupport.h"
#include "platform/classlib/WindowObject.h"
#include "resources/Resources.h"
#include "ui/DlgBar1.h"
#include "ui/DlgBar2.h"
#include "ui/PageCommon.h"

namespace {

// The tests compare these texts whole with what the message box received, so spacing and
// punctuation count too, such as the missing space after "running,". A changed wording in the form
// has to be changed here as well.
const char* const kRunning = "Error:The motion is running,so it can't start a new motion!";
const char* const kCannotClear = "Error:The motion is running,so the data can't be cleared!";
const char* const kSameAxis = "Error:There is same axis number!";
const char* const kSpeedOutside = "Error:The parameter of speed is outside, Please try it again!";

// Taken from the range at WM_USER and above, which Windows leaves to a program's own window
// classes, so no system message carries this number.
constexpr UINT WM_TEST_STEP = WM_USER + 77;

// A window whose posted message runs one step of a scripted operator (or of the card's clock)
// and posts itself again while the script asks for more: it is what reaches the form during the
// jog's wait.
class ScriptWindow : public classlib::RecordingWindow {
 public:
  // Runs inside WindowProc, once for each posted message. The tests put lambdas here that capture
  // their own locals by reference, so they set it back to null before those locals go out of
  // scope.
  std::function<bool()> step;  // true: post again
  // Counts the messages handled, raised before the step runs, so the first call of the script
  // already sees 1. Scripts use it both to time an action and as an upper limit.
  int steps = 0;
  // Posting returns at once; the step runs only when somebody pumps the queue. That is why a test
  // calls this before the click whose handler will wait.
  void Kick() { ::PostMessage(m_hWnd, WM_TEST_STEP, 0, 0); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TEST_STEP) {
      ++steps;
      // An empty std::function throws when called, so the test for null matters: a message still
      // queued after the script was taken away ends here and is not posted again.
      if (step && step()) Kick();
      return 0;
    }
    return classlib::RecordingWindow::WindowProc(message, wParam, lParam);
  }
};

// Each test gets a fresh simulator, queue and parameter file, but the flags, records and page
// numbers are globals of the program. SetUp gives the ones set here a known start, and a test that
// presses Start twice has to clear the runner's flag in between.
class CtrlDlgTest : public CardSimTest {
 protected:
  void SetUp() override {
    CardSimTest::SetUp();
    classlib::EnsureApplicationForTesting();
    classlib::InstallQtMessageQueue();  // the queue the jog's wait pumps, as the program has it
    resources::InstallResources();
    g_nLangVer = 0;
    g_nAxisGroup = 1;
    g_nActivePage = ACTIVE_PAGE_PTOP;
    // The process id and the test's name make the path unique, so test programs running side by
    // side do not write into each other's parameter file.
    m_paramFile = std::filesystem::temp_directory_path() /
                  ("vexo_ctrl_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".cfg");
    std::filesystem::remove(m_paramFile);
    g_strSysParamPath = m_paramFile.string();
    // With a factor of 1.0 the values typed in a page reach the card as the same numbers: a jog
    // step of 250 is logged as 250. The second-card test replaces this for axis 5.
    for (int a = 1; a <= 8; ++a) SetAxisUnit(a, 0, 1.0);
  }
  void TearDown() override {
    // The windows go first, while the queue and the simulator they were opened over are still in
    // place. The queue is taken out just before the base class tears down the simulator.
    m_form.reset();
    m_movePage.reset();
    m_statusPage.reset();
    StopMotionTimer(g_nMotionTimerId);
    std::filesystem::remove(m_paramFile);
    g_nAxisGroup = 1;
    win32::SetMessageQueue(nullptr);
    CardSimTest::TearDown();
  }

  // The form as the frame has it: its window from template 140, then its set-up.
  void OpenForm() {
    // A failed ASSERT leaves only this helper, not the test that called it, so a form that cannot
    // be created shows up as a failure here and the test still goes on to its next line.
    m_form = std::make_unique<CCtrlDlg>();
    ASSERT_TRUE(m_form->Create(IDD_CTRL_FORM, &m_host));
    m_form->OnInitialUpdate();
  }
  // The single-move page with its three move pages; its motion timer is stopped, so that only
  // the test moves the runners.
  void OpenMovePage() {
    m_movePage = std::make_unique<CDlgBar_2>();
    ASSERT_TRUE(m_movePage->Create(IDD_SINGLE_MOVE_PAGE, &m_host));
    StopMotionTimer(g_nMotionTimerId);
  }
  // SendMessage returns only after the button's handler has finished. For a jog this means that
  // the whole move, with its wait, is over when Click returns.
  void Click(int id) { ::SendMessage(m_form->GetDlgItemHandle(id), BM_CLICK, 0, 0); }
  void ChooseCard(int item) {
    // CB_SETCURSEL changes the selection without notifying the parent, unlike a choice made by
    // hand. The CBN_SELCHANGE command is therefore sent separately; without it the form would
    // never learn of the new card.
    HWND combo = m_form->GetDlgItemHandle(IDC_CARD_NO);
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessage(m_form->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_CARD_NO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  }
  std::string Text(int id) {
    CString s;
    m_form->GetDlgItemText(id, s);
    return s.GetString();
  }
  // A file that does not exist gives an empty string, so a search in the result then simply finds
  // nothing.
  std::string ParamFile() {
    std::ifstream in(m_paramFile);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The point-to-point page filled in as the operator would, through its fields.
  void FillPtoP(int count, int speedMode, int motionMode, const int (&axes)[4], double low, double high) {
    CPtoPMotionDlg& p = m_movePage->m_PtoPPage;
    p.m_nAxisCount = count;
    p.m_nSpeedMode = speedMode;
    p.m_nMotionMode = motionMode;
    for (int i = 0; i < 4; ++i) {
      // The page holds the axis as a list position from 0, the step as a number from 1. Callers
      // pass axis numbers: axis 4 is stored as 3 here and comes back as 4 in g_LineStep.iAxes.
      p.m_nAxis[i] = axes[i] - 1;
      // Each slot gets its own distance, 100, 200, 300 and 400, so a step that mixed up its slots
      // would show it.
      p.m_dbDis[i] = 100.0 * (i + 1);
      p.m_dbLowSpd[i] = low;
      p.m_dbHighSpd[i] = high;
      p.m_dbAccSpd[i] = 5000;
    }
    // Copies the members into the page's controls. If this were left out, the next
    // UpdateData(TRUE) would overwrite the members with the old contents of the controls.
    p.UpdateData(FALSE);
  }
  // Covers the same six flags as the busy test's table; a new runner flag has to be added to both,
  // and to the list in the stop test.
  static bool AnyFlag() {
    return g_bJogRun || g_bPanelHomeRun || g_bLineStepRun || g_bInterStepRun || g_bArcStepRun || g_bProgramRun;
  }

  // Parent of the form and the pages. Members are destroyed in reverse order, so standing before
  // the pointers keeps this window alive until the windows made on it are gone.
  ScriptWindow m_host;
  std::unique_ptr<CCtrlDlg> m_form;
  std::unique_ptr<CDlgBar_2> m_movePage;
  std::unique_ptr<CDlgBar_1> m_statusPage;
  std::filesystem::path m_paramFile;
};

TEST_F(CtrlDlgTest, StartOfAPointToPointMoveBuildsTheStepLatchesEncodersAndZeroesPositions) {
  OpenMovePage();
  OpenForm();
  // Only axis 3 is given a shifted encoder, so the 42 expected in g_EncZero[3] must have been read
  // from the card at Start.
  ASSERT_EQ(Sim().sim_shift_encoder(3, 42), 0);
  g_CmdPos[3] = 7.5;
  // The last position checked, beyond the eight axes whose encoders are read: Start has to zero
  // entries 1 to 16, not just those of the axes that move.
  g_CmdPos[16] = 1.0;
  FillPtoP(4, 1, 1, {4, 3, 2, 1}, 100, 2000);
  ClearLogs();
  Click(IDC_START);
  EXPECT_TRUE(g_bLineStepRun);
  EXPECT_EQ(g_nMotionKind, MOTION_MOVING);
  // The code agrees with the table of the next test: 4 axes give 4 * 0x2010000 = 0x8040000, speed
  // mode 1 adds 0x4000 and motion mode 1 adds 0x100, together 0x8044100.
  EXPECT_EQ(g_LineStep.iCodeType, 0x8044100);
  EXPECT_EQ(g_LineStep.iAxes[0], 4);
  EXPECT_EQ(g_LineStep.iAxes[3], 1);
  EXPECT_EQ(g_LineStep.dbDis[1], 200);
  EXPECT_EQ(g_LineStep.dbHighSpd[2], 2000);
  EXPECT_EQ(g_LineStep.dbAccSpd[3], 5000);
  EXPECT_EQ(g_EncZero[3], 42);
  for (int a = 1; a <= 16; ++a) EXPECT_EQ(g_CmdPos[a], 0.0) << a;
  const std::string log = TakeLog();
  for (int a = 1; a <= 8; ++a) EXPECT_NE(log.find("get_encoder(" + std::to_string(a) + ",p)"), std::string::npos) << a;
  // The parameter file holds the code as a decimal number, 134496512, hence to_string and not the
  // hexadecimal form.
  EXPECT_NE(ParamFile().find(std::to_string(0x8044100)), std::string::npos);
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(CtrlDlgTest, PointToPointStepCodesAndRefusals) {
  // The rows sit on both sides of each limit. With speed mode 1 a high speed of 1999999 passes and
  // 2000000 is refused; with speed mode 0 the low speed is tested instead, so 2000000 as the high
  // speed passes there. Axes are compared only within the count: {1, 2, 3, 3} passes for three
  // axes, while {2, 3, 2, 4} repeats axis 2 in a used slot.
  const struct {
    int count, speedMode, motionMode;
    int axes[4];
    double low, high;
    int code;             // 0: refused
    const char* message;  // the refusal's box
  } cases[] = {
      {1, 0, 0, {1, 2, 3, 4}, 100, 200, 0x2010000, nullptr},
      {2, 1, 0, {1, 5, 3, 4}, 100, 200, 0x4024000, nullptr},
      {3, 0, 1, {1, 2, 3, 3}, 100, 200, 0x6030100, nullptr},  // the unused slot may repeat an axis
      {3, 0, 0, {2, 3, 2, 4}, 100, 200, 0, kSameAxis},
      {1, 1, 0, {1, 2, 3, 4}, 100, 2000000, 0, kSpeedOutside},
      {1, 1, 0, {1, 2, 3, 4}, 100, 1999999, 0x2014000, nullptr},
      {1, 0, 0, {1, 2, 3, 4}, 2000000, 100, 0, kSpeedOutside},  // constant speed: the start-up speed counts
      {1, 0, 0, {1, 2, 3, 4}, 100, 2000000, 0x2010000, nullptr},
      // A speed that is not above 0 cannot become motion.
      {1, 0, 0, {1, 2, 3, 4}, -20, 100, 0, kSpeedOutside},
      {1, 0, 0, {1, 2, 3, 4}, 0, 100, 0, kSpeedOutside},
      {2, 1, 0, {1, 2, 3, 4}, 100, 0, 0, kSpeedOutside},
      {1, 1, 1, {1, 2, 3, 4}, 100, -5, 0, kSpeedOutside},  // a continuous move too
  };
  OpenMovePage();
  OpenForm();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    g_bLineStepRun = false;
    m_boxes.Clear();
    // A value that no accepted row produces. Finding it unchanged after a refusal shows that the
    // checks come before the step is written.
    g_LineStep.iCodeType = -1;
    FillPtoP(c.count, c.speedMode, c.motionMode, c.axes, c.low, c.high);
    Click(IDC_START);
    EXPECT_EQ(g_bLineStepRun.load(), c.code != 0);
    if (c.code != 0) {
      EXPECT_EQ(g_LineStep.iCodeType, c.code);
      EXPECT_EQ(m_boxes.Count(), 0u);
    } else {
      EXPECT_EQ(g_LineStep.iCodeType, -1);
      EXPECT_EQ(m_boxes.Last().text, c.message);
    }
  }
}

TEST_F(CtrlDlgTest, StartOfLinearAndArcMovesBuildsTheirSteps) {
  OpenMovePage();
  OpenForm();
  CLineInterpDlg& line = m_movePage->m_LinePage;
  line.m_nAxisCount = 3;
  line.m_nSpeedMode = 1;
  line.m_nAxis[0] = 0;
  line.m_nAxis[1] = 1;
  line.m_nAxis[2] = 2;
  line.m_dbDis[2] = -30;
  line.m_dbLowSpd = 10;
  line.m_dbHighSpd = 20;
  line.m_dbAccSpd = 30;
  line.UpdateData(FALSE);
  g_nActivePage = ACTIVE_PAGE_LINE;
  Click(IDC_START);
  EXPECT_TRUE(g_bInterStepRun);
  // Three axes give 0x6030000 and speed mode 1 adds 0x4000, as for a point-to-point move; the
  // linear step carries 0x2000 on top.
  EXPECT_EQ(g_InterStep.iCodeType, 0x6036000);
  EXPECT_EQ(g_InterStep.iAxes[2], 3);
  EXPECT_EQ(g_InterStep.dbDis[2], -30);
  // The page has one set of speeds for the whole path, and it goes into slot 0, unlike the
  // point-to-point step with speeds for each axis.
  EXPECT_EQ(g_InterStep.dbLowSpd[0], 10);
  EXPECT_EQ(g_InterStep.dbHighSpd[0], 20);
  EXPECT_EQ(g_InterStep.dbAccSpd[0], 30);

  // Equal used axes are refused before anything is written.
  g_bInterStepRun = false;
  // Axis 1 now stands in the first and the third slot, both in use with a count of 3.
  line.m_nAxis[2] = 0;
  line.UpdateData(FALSE);
  Click(IDC_START);
  EXPECT_FALSE(g_bInterStepRun);
  EXPECT_EQ(m_boxes.Last().text, kSameAxis);

  CArcInterpDlg& arc = m_movePage->m_ArcPage;
  arc.m_nSpeedMode = 0;
  arc.m_nAxis1 = 0;
  arc.m_nAxis2 = 1;
  arc.m_dbCenter1 = 5;
  arc.m_dbCenter2 = -6;
  arc.m_dbAngle = 90;
  arc.m_dbEllipse = 1;
  arc.m_dbLowSpd = 11;
  arc.UpdateData(FALSE);
  g_nActivePage = ACTIVE_PAGE_ARC;
  m_boxes.Clear();
  Click(IDC_START);
  EXPECT_TRUE(g_bArcStepRun);
  EXPECT_EQ(g_nMotionKind, MOTION_STOPPED);
  EXPECT_EQ(g_ArcStep.iCodeType, 73);
  EXPECT_EQ(g_ArcStep.iAxes[0], 1);
  EXPECT_EQ(g_ArcStep.iAxes[1], 2);
  // The four distance slots of an arc step do not hold axis distances: they carry the two centre
  // values, the angle and the ellipse value, in this order.
  EXPECT_EQ(g_ArcStep.dbDis[0], 5);
  EXPECT_EQ(g_ArcStep.dbDis[1], -6);
  EXPECT_EQ(g_ArcStep.dbDis[2], 90);
  EXPECT_EQ(g_ArcStep.dbDis[3], 1);
  EXPECT_EQ(g_ArcStep.dbLowSpd[0], 11);

  // No runner is ticking here to end the move, so the flag is dropped by hand. Left set, the next
  // Start would be refused as busy, with a different message from the one expected below.
  g_bArcStepRun = false;
  arc.m_nAxis2 = 0;
  arc.UpdateData(FALSE);
  Click(IDC_START);
  EXPECT_FALSE(g_bArcStepRun);
  EXPECT_EQ(m_boxes.Last().text, kSameAxis);
}

TEST_F(CtrlDlgTest, StartOfTheProgramTakesTheLoopCountAndThePlotOrigin) {
  m_statusPage = std::make_unique<CDlgBar_1>();
  ASSERT_TRUE(m_statusPage->Create(IDD_STATUS_PAGE, &m_host));
  OpenForm();
  g_CardDispatcher.fast_pmove(1, 300);
  g_CardDispatcher.fast_pmove(2, -40);
  // Lets the simulated card finish both moves, so that axis 1 rests at 300 and axis 2 at -40.
  // These positions are then expected as the X and Y of the plot origin.
  for (int i = 0; i < 2000; ++i) Tick();
  m_statusPage->SetDlgItemText(IDC_LOOP_COUNT, "3");
  g_nActivePage = ACTIVE_PAGE_PROGRAM;
  Click(IDC_START);
  EXPECT_TRUE(g_bProgramRun);
  EXPECT_EQ(g_nLoopCount, 3);
  EXPECT_EQ(g_dbPlotOriginX, 300);
  EXPECT_EQ(g_dbPlotOriginY, -40);
  EXPECT_EQ(g_nMotionKind, MOTION_MOVING);

  // A loop count the page refuses starts nothing.
  g_bProgramRun = false;
  m_boxes.Clear();
  // The single box and the flag left false show that the loop count is tested before the run
  // begins.
  m_statusPage->SetDlgItemText(IDC_LOOP_COUNT, "-1");
  Click(IDC_START);
  EXPECT_FALSE(g_bProgramRun);
  EXPECT_EQ(m_boxes.Count(), 1u);
}

// The frame makes the form from its class information, as its document template does.
TEST_F(CtrlDlgTest, FrameMakesTheFormFromItsClassAndTheFormStopsTheMotionTimerWhenItGoes) {
  auto frame = std::make_unique<CFrameWnd>();
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CCtrlDlg);
  ASSERT_TRUE(frame->LoadFrame(0, WS_OVERLAPPEDWINDOW, nullptr, &context));
  frame->InitialUpdateFrame(nullptr, FALSE);
  auto* form = dynamic_cast<CCtrlDlg*>(frame->GetActiveView());
  ASSERT_NE(form, nullptr);
  CString s;
  form->GetDlgItemText(IDC_HOME_ALL, s);
  EXPECT_EQ(std::string(s.GetString()), "Home All");
  // The list has one entry for each card, and the simulator is used here with two.
  EXPECT_EQ(form->m_CardNo.GetCount(), 2);

  StartMotionTimer();
  ASSERT_NE(g_nMotionTimerId, 0u);
  frame->DestroyWindow();
  classlib::ProcessEventsForTesting();  // the view object goes after its window
  EXPECT_EQ(g_nMotionTimerId, 0u);
}

// Every handler with a busy test refuses while any runner or the jog is active, and starts
// nothing of its own.
TEST_F(CtrlDlgTest, BusyRefusals) {
  OpenMovePage();
  OpenForm();
  // Pointers, because std::atomic objects cannot be copied into an array. The six flags against
  // the six buttons make 36 cases.
  std::atomic<bool>* flags[] = {&g_bJogRun, &g_bPanelHomeRun, &g_bLineStepRun, &g_bInterStepRun, &g_bArcStepRun, &g_bProgramRun};
  const struct {
    int button;
    const char* message;
  } buttons[] = {{IDC_START, kRunning},   {IDC_X_MINUS, kRunning}, {IDC_T_PLUS, kRunning},
                 {IDC_HOME_ALL, kRunning}, {IDC_Z_HOME, kRunning}, {IDC_CLEAR, kCannotClear}};
  for (std::atomic<bool>* flag : flags) {
    for (const auto& b : buttons) {
      SCOPED_TRACE(b.button);
      for (std::atomic<bool>* f : flags) *f = false;
      *flag = true;
      g_nMotionKind = MOTION_STOPPED;
      m_boxes.Clear();
      ClearLogs();
      Click(b.button);
      ASSERT_EQ(m_boxes.Count(), 1u);
      EXPECT_EQ(m_boxes.Last().text, b.message);
      EXPECT_EQ(g_nMotionKind, MOTION_STOPPED);
      // Exactly one flag may be set afterwards: the one this case raised. Zero would mean the
      // refusal had ended the running motion, two that the button had started its own.
      int set = 0;
      for (std::atomic<bool>* f : flags) set += *f ? 1 : 0;
      EXPECT_EQ(set, 1);
      EXPECT_EQ(TakeLog().find("move"), std::string::npos);
    }
  }
}

TEST_F(CtrlDlgTest, StopsClearEveryFlagAndStopEveryAxisOfTheCards) {
  const struct {
    int button, cards, kind;
    const char* list;
    const char* axisCall;
  } cases[] = {
      {IDC_D_STOP, 2, MOTION_DECEL_STOPPED, "decel_stop_list()", "decel_stop"},
      {IDC_S_STOP, 1, MOTION_STOPPED, "sudden_stop_list()", "sudden_stop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axisCall);
    UseModel(2);  // the model that has the list stops
    UseCards(c.cards);
    OpenForm();
    // All six are raised at once, a state used only to show that one press clears each of them.
    for (auto* f : {&g_bJogRun, &g_bPanelHomeRun, &g_bLineStepRun, &g_bInterStepRun, &g_bArcStepRun, &g_bProgramRun})
      *f = true;
    g_TrackSegments.Add(TrackSegment{1, 2, 3, 4});
    g_nMotionKind = MOTION_MOVING;
    ClearLogs();
    Click(c.button);
    EXPECT_FALSE(AnyFlag());
    EXPECT_EQ(g_TrackSegments.GetSize(), 0);
    EXPECT_EQ(g_nMotionKind, c.kind);
    // The whole log is compared, so order counts: one list stop first, then one stop per axis. Two
    // cards give nine lines, one card five.
    std::string expected = std::string(c.list) + "\n";
    for (int a = 1; a <= c.cards * 4; ++a) expected += std::string(c.axisCall) + "(" + std::to_string(a) + ")\n";
    EXPECT_EQ(TakeLog(), expected);
    // The form goes before the next round changes the number of cards, and that round opens a new
    // one.
    m_form.reset();
  }
}

// The jog runs inside its handler: while it waits, posted messages still arrive (here the card's
// clock and a second jog press, refused as busy), and the handler returns when the move has ended.
TEST_F(CtrlDlgTest, JogWaitsForTheMoveAndRefusesOtherMotionMeanwhile) {
  OpenForm();
  g_dbPMoveSetLowSpd[0] = 1000;
  g_dbPMoveSetHighSpd[0] = 4000;
  g_dbPMoveSetAccSpd[0] = 40000;
  g_dbPMoveSetStep[0] = 250;
  bool pressedAgain = false;
  m_host.step = [&] {
    Tick();
    // The second press comes while the first handler is still waiting, so the form is entered
    // again from inside its own wait. The flag keeps the press to a single time.
    if (!pressedAgain && m_host.steps == 3) {
      pressedAgain = true;
      Click(IDC_Y_PLUS);
    }
    return m_host.steps < 100000;  // a safety net: the wait must end long before
  };
  m_host.Kick();
  ClearLogs();
  Click(IDC_X_PLUS);
  m_host.step = nullptr;
  EXPECT_FALSE(g_bJogRun);
  EXPECT_EQ(g_nMotionKind, MOTION_JOG);
  EXPECT_TRUE(pressedAgain);
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{kRunning});
  double pos = 0;
  g_CardDispatcher.get_abs_pos(1, &pos);
  EXPECT_EQ(pos, 250);
  const std::string log = TakeLog();
  EXPECT_NE(log.find("set_maxspeed(1,4000"), std::string::npos) << log;
  EXPECT_NE(log.find("set_profile(1,1000"), std::string::npos) << log;
  EXPECT_NE(log.find("fast_pmove(1,250"), std::string::npos) << log;
  // Y is axis 2 on the first card, so no call with a 2 as its first argument means that the
  // refused press never reached the card.
  EXPECT_EQ(log.find("(2,"), std::string::npos) << log;
}

TEST_F(CtrlDlgTest, SStopDuringAJogEndsTheWait) {
  OpenForm();
  g_dbPMoveSetLowSpd[0] = 100;
  g_dbPMoveSetHighSpd[0] = 100;
  g_dbPMoveSetAccSpd[0] = 1000;
  g_dbPMoveSetStep[0] = 100000;  // far more than the test lets it go
  m_host.step = [&] {
    Tick();
    // Twenty ticks into the wait the move has begun but is far from its 100000 pulses. The stop
    // clears g_bJogRun, and the step count below 100 shows that the wait ended soon after and did
    // not run to the safety limit.
    if (m_host.steps == 20) Click(IDC_S_STOP);
    return m_host.steps < 100000;  // a safety net: the wait must end long before
  };
  m_host.Kick();
  Click(IDC_X_MINUS);
  m_host.step = nullptr;
  EXPECT_FALSE(g_bJogRun);
  EXPECT_EQ(g_nMotionKind, MOTION_STOPPED);
  EXPECT_LT(m_host.steps, 100);
  double pos = 0;
  g_CardDispatcher.get_abs_pos(1, &pos);
  EXPECT_LT(pos, 0);
  EXPECT_GT(pos, -100);
}

TEST_F(CtrlDlgTest, SecondCardMovesAxesFiveToEightAndRenamesTheButtons) {
  OpenForm();
  EXPECT_EQ(Text(IDC_X_MINUS), "X Axis  -");
  EXPECT_EQ(Text(IDC_T_HOME), "T Axis Home");
  ChooseCard(1);
  EXPECT_EQ(g_nAxisGroup, 2);
  EXPECT_EQ(Text(IDC_X_MINUS), "A Axis  -");
  EXPECT_EQ(Text(IDC_X_PLUS), "A Axis  +");
  EXPECT_EQ(Text(IDC_T_HOME), "D Axis Home");

  // Axis 5 in mm at 0.01 mm a pulse: the jog values reach the card in pulses.
  SetAxisUnit(5, 1, 0.01);
  // The jog arrays count from 0, so index 4 is axis 5. At 0.01 mm a pulse, 0.2 mm becomes 20
  // pulses and 10 mm/s becomes 1000 pulses a second, the numbers looked for in the log.
  g_dbPMoveSetStep[4] = 0.2;
  g_dbPMoveSetLowSpd[4] = g_dbPMoveSetHighSpd[4] = 10;
  g_dbPMoveSetAccSpd[4] = 100;
  m_host.step = [&] {
    Tick();
    return m_host.steps < 100000;
  };
  m_host.Kick();
  ClearLogs();
  Click(IDC_X_MINUS);
  m_host.step = nullptr;
  double pos = 0;
  g_CardDispatcher.get_abs_pos(5, &pos);
  // Compared with a tolerance because 0.2 / 0.01 need not come out as exactly 20 in binary
  // floating point.
  EXPECT_NEAR(pos, -20, 1e-6);
  const std::string log = TakeLog();
  EXPECT_NE(log.find("set_profile(5,1000"), std::string::npos) << log;
  EXPECT_NE(log.find("fast_pmove(5,-20"), std::string::npos) << log;

  g_dbLowSpd[5] = 5;  // the home speeds of axis 6, mm/s
  g_dbHighSpd[5] = 10;
  g_dbAccSpd[5] = 100;
  Click(IDC_Y_HOME);
  // Y is the second axis of its card, and the second card's axes start at 5, which gives 6.
  EXPECT_EQ(g_PanelHomeStep.iAxes[0], 6);

  g_nLangVer = 1;
  // The card chosen earlier stays in force: the texts change language but keep the letters A to D.
  m_form->SetLanguageTexts();
  EXPECT_EQ(Text(IDC_X_MINUS), "A轴  -");
  EXPECT_EQ(Text(IDC_Y_HOME), "B轴 回零");
  EXPECT_EQ(Text(IDC_HOME_ALL), "全部回零");
  EXPECT_EQ(Text(IDC_START), "开始(&T)");
}

TEST_F(CtrlDlgTest, CardItemsByCardCountAndLanguage) {
  const struct {
    int cards, lang;
    std::vector<std::string> items;
  } cases[] = {{1, 0, {"No.1"}}, {2, 0, {"No.1", "No.2"}}, {2, 1, {"1号卡", "2号卡"}}};
  for (const auto& c : cases) {
    // Set before the form is opened, since the list is filled for the card count and the language
    // in force at that time.
    g_nCardCount = c.cards;
    g_nLangVer = c.lang;
    OpenForm();
    HWND combo = m_form->GetDlgItemHandle(IDC_CARD_NO);
    ASSERT_EQ(::SendMessage(combo, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(c.items.size()));
    for (size_t i = 0; i < c.items.size(); ++i) {
      CString s;
      m_form->m_CardNo.GetLBText(static_cast<int>(i), s);
      EXPECT_EQ(std::string(s.GetString()), c.items[i]);
    }
    EXPECT_EQ(m_form->m_CardNo.GetCurSel(), 0);
    m_form.reset();
  }
}

TEST_F(CtrlDlgTest, HomeButtonsHandTheHomeStepToTheRunner) {
  OpenForm();
  for (int i = 0; i < 4; ++i) {
    // The directions alternate, -1, 1, -1, 1, and every speed differs by its index, so a value
    // taken from the wrong axis cannot pass. The direction travels in the step's distance field.
    g_nDir[i] = i % 2 ? 1 : -1;
    g_dbLowSpd[i] = 10 + i;
    g_dbHighSpd[i] = 100 + i;
    g_dbAccSpd[i] = 1000 + i;
  }
  Click(IDC_HOME_ALL);
  EXPECT_TRUE(g_bPanelHomeRun);
  EXPECT_EQ(g_nMotionKind, MOTION_HOMING);
  EXPECT_EQ(g_PanelHomeStep.iCodeType, 0x8044200);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g_PanelHomeStep.iAxes[i], i + 1);
    EXPECT_EQ(g_PanelHomeStep.dbDis[i], i % 2 ? 1 : -1);
    EXPECT_EQ(g_PanelHomeStep.dbLowSpd[i], 10 + i);
    EXPECT_EQ(g_PanelHomeStep.dbHighSpd[i], 100 + i);
    EXPECT_EQ(g_PanelHomeStep.dbAccSpd[i], 1000 + i);
  }

  g_bPanelHomeRun = false;
  Click(IDC_T_HOME);
  EXPECT_TRUE(g_bPanelHomeRun);
  // A single axis uses slot 0 whatever its number: T is axis 4, so its direction 1 and high speed
  // 103 come from index 3 of the arrays. The code is 0x2010000 for one axis plus the 0x4200 also
  // found in the code for all four.
  EXPECT_EQ(g_PanelHomeStep.iCodeType, 0x2014200);
  EXPECT_EQ(g_PanelHomeStep.iAxes[0], 4);
  EXPECT_EQ(g_PanelHomeStep.dbDis[0], 1);
  EXPECT_EQ(g_PanelHomeStep.dbHighSpd[0], 103);
}

TEST_F(CtrlDlgTest, ClearAsksAndZeroesThePositionsOfEveryAxis) {
  UseCards(1);
  OpenForm();
  ClearLogs();
  Click(IDC_CLEAR);
  ASSERT_EQ(m_boxes.Count(), 1u);
  EXPECT_EQ(m_boxes.Last().text, "Are you sure to clear the data?");
  EXPECT_EQ(m_boxes.Last().type, static_cast<UINT>(MB_OKCANCEL));
  EXPECT_EQ(g_nMotionKind, MOTION_CLEARED);
  // Each axis is stopped before its two positions are reset, and finished before the next one
  // begins; the exact comparison below holds the form to that order.
  std::string expected;
  for (int a = 1; a <= 4; ++a) {
    const std::string n = std::to_string(a);
    expected += "sudden_stop(" + n + ")\nreset_pos(" + n + ")\nreset_enc_pos(" + n + ")\n";
  }
  EXPECT_EQ(TakeLog(), expected);

  // In Chinese, and cancelled: nothing changes.
  g_nLangVer = 1;
  g_nMotionKind = MOTION_MOVING;
  m_boxes.Clear();
  m_boxes.SetAnswer(IDCANCEL);
  Click(IDC_CLEAR);
  EXPECT_EQ(m_boxes.Last().text, "您确定数据清零?");
  EXPECT_EQ(g_nMotionKind, MOTION_MOVING);
  // The log was emptied when it was taken above, so an empty one here means that a cancelled Clear
  // made no call to the card, not even a stop.
  EXPECT_EQ(TakeLog(), "");
}

}  // namespace
