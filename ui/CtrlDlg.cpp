// The control form: its template, the start of programs and single moves, the stops, the card
// selector, the jog with its wait, homing and Clear.
#include "ui/CtrlDlg.h"

#include <string>

#include "core/CardDispatcher.h"
#include "core/Messages.h"
#include "core/MotionGate.h"
#include "core/MotionState.h"
#include "core/MotionValues.h"
#include "core/MotionTimer.h"
#include "core/PositionCheck.h"
#include "core/ProgramStep.h"
#include "core/Runners.h"
#include "core/StepStarter.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/DialogResource.h"
#include "platform/win32/MessageBox.h"
#include "ui/DlgBar1.h"
#include "ui/DlgBar2.h"
#include "ui/HomeSetDlg.h"
#include "ui/PageCommon.h"
#include "ui/PtoPSetDlg.h"

using namespace classlib;

IMPLEMENT_DYNCREATE(CCtrlDlg, CFormView)

namespace {

// Labels of the form without a role of their own.
constexpr UINT IDC_MOTION_GROUP = 1410;
constexpr UINT IDC_JOG_GROUP = 1411;
constexpr UINT IDC_HOME_GROUP = 1412;
constexpr UINT IDC_CARD_LABEL = 1413;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Jog and home buttons, index k - 1 for the axis letters X Y Z T (or A B C D).
constexpr int kMinusIds[4] = {IDC_X_MINUS, IDC_Y_MINUS, IDC_Z_MINUS, IDC_T_MINUS};
constexpr int kPlusIds[4] = {IDC_X_PLUS, IDC_Y_PLUS, IDC_Z_PLUS, IDC_T_PLUS};
constexpr int kHomeIds[4] = {IDC_X_HOME, IDC_Y_HOME, IDC_Z_HOME, IDC_T_HOME};

// Home step codes: four axes, one axis.
constexpr std::int32_t kHomeAllCode = 0x8044200;
constexpr std::int32_t kHomeOneCode = 0x2014200;

// The jog of axis (1-8) as a step: a fast move by the jog step in direction, at the jog speeds.
ProgramStep JogStep(int axis, int direction) {
  ProgramStep step{};
  step.iCodeType = MakeCodeType(1, CODE_FAST);
  step.iAxes[0] = axis;
  step.dbDis[0] = direction * g_dbPMoveSetStep[axis - 1];
  step.dbLowSpd[0] = g_dbPMoveSetLowSpd[axis - 1];
  step.dbHighSpd[0] = g_dbPMoveSetHighSpd[axis - 1];
  step.dbAccSpd[0] = g_dbPMoveSetAccSpd[axis - 1];
  return step;
}
// Arc step codes: constant speed, fast.
constexpr std::int32_t kArcConstantCode = 73;
constexpr std::int32_t kArcFastCode = 74;

DialogTemplate MakeTemplate() {
  DialogTemplate t;
  t.style = WS_CHILD;
  // One column: the frame gives the form the width its docking bar leaves (1024 - 769).
  t.rect = Px(0, 0, 250, 610);
  auto add = [&t](DialogItemTemplate item) { t.items.push_back(std::move(item)); };
  add(GroupBox("Motion", IDC_MOTION_GROUP, Px(5, 2, 240, 228)));
  add(PushButton("Start(&T)", IDC_START, Px(15, 20, 105, 96)));
  add(PushButton("D Stop(&D)", IDC_D_STOP, Px(130, 20, 105, 96)));
  add(PushButton("S Stop(&S)", IDC_S_STOP, Px(15, 124, 105, 96)));
  add(LText("Card No.", IDC_CARD_LABEL, Px(130, 130, 100, 20)));
  add(ComboBox(IDC_CARD_NO, Px(130, 154, 105, 80)));

  add(GroupBox("Point to Point", IDC_JOG_GROUP, Px(5, 236, 240, 190)));
  const std::string letters = "XYZT";
  for (int k = 0; k < 4; ++k) {
    const std::string axis = letters.substr(static_cast<size_t>(k), 1) + " Axis";
    add(PushButton((axis + "  -").c_str(), static_cast<UINT>(kMinusIds[k]), Px(15, 254 + k * 34, 105, 30)));
    add(PushButton((axis + "  +").c_str(), static_cast<UINT>(kPlusIds[k]), Px(130, 254 + k * 34, 105, 30)));
  }
  add(PushButton("Setting", IDC_JOG_SETTING, Px(15, 390, 220, 28)));

  add(GroupBox("Home Move", IDC_HOME_GROUP, Px(5, 432, 240, 172)));
  for (int k = 0; k < 4; ++k)
    add(PushButton((letters.substr(static_cast<size_t>(k), 1) + " Axis Home").c_str(), static_cast<UINT>(kHomeIds[k]),
                   Px(15 + (k % 2) * 115, 450 + (k / 2) * 38, 105, 34)));
  add(PushButton("Home All", IDC_HOME_ALL, Px(15, 526, 220, 32)));
  add(PushButton("Setting", IDC_HOME_SETTING, Px(15, 564, 105, 32)));
  add(PushButton("Clear", IDC_CLEAR, Px(130, 564, 105, 32)));
  return t;
}

// Any runner or the jog is active.
bool Busy() {
  return g_bJogRun || g_bPanelHomeRun || g_bLineStepRun || g_bInterStepRun || g_bArcStepRun || g_bProgramRun;
}

// The axes on the cards found: 1-4 with one card, 1-8 with any other count.
int PresentAxes() { return g_nCardCount == 1 ? 4 : 8; }

// Axis k (1-4) of the chosen card.
int AxisOf(int k) { return g_nAxisGroup == 2 ? k + 4 : k; }

// The letter of axis k (1-4) in the jog and home captions of the chosen card.
char LetterOf(int k) { return (g_nAxisGroup == 2 ? "ABCD" : "XYZT")[k - 1]; }

// The n entries of axes differ pairwise.
bool AxesDistinct(const int* axes, int n) {
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (axes[i] == axes[j]) return false;
  return true;
}

}  // namespace

void RegisterCtrlFormTemplate() {
  static const bool registered = [] {
    RegisterDialogTemplate(IDD_CTRL_FORM, MakeTemplate());
    return true;
  }();
  (void)registered;
}

CCtrlDlg::CCtrlDlg() : CFormView(IDD_CTRL_FORM) { RegisterCtrlFormTemplate(); }

// The motion tick uses the pages and the records this form starts; it stops before the member
// controls go.
CCtrlDlg::~CCtrlDlg() { StopMotionTimer(g_nMotionTimerId); }

void CCtrlDlg::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, IDC_X_MINUS, m_XMinus);
  DDX_Control(dx, IDC_Y_MINUS, m_YMinus);
  DDX_Control(dx, IDC_Z_MINUS, m_ZMinus);
  DDX_Control(dx, IDC_T_MINUS, m_TMinus);
  DDX_Control(dx, IDC_X_PLUS, m_XPlus);
  DDX_Control(dx, IDC_Y_PLUS, m_YPlus);
  DDX_Control(dx, IDC_Z_PLUS, m_ZPlus);
  DDX_Control(dx, IDC_T_PLUS, m_TPlus);
  DDX_Control(dx, IDC_JOG_SETTING, m_JogSetting);
  DDX_Control(dx, IDC_HOME_SETTING, m_HomeSetting);
  DDX_Control(dx, IDC_CLEAR, m_Clear);
  DDX_Control(dx, IDC_START, m_Start);
  DDX_Control(dx, IDC_D_STOP, m_DStop);
  DDX_Control(dx, IDC_S_STOP, m_SStop);
  DDX_Control(dx, IDC_X_HOME, m_XHome);
  DDX_Control(dx, IDC_Y_HOME, m_YHome);
  DDX_Control(dx, IDC_Z_HOME, m_ZHome);
  DDX_Control(dx, IDC_T_HOME, m_THome);
  DDX_Control(dx, IDC_HOME_ALL, m_HomeAll);
  DDX_Control(dx, IDC_CARD_NO, m_CardNo);
}

void CCtrlDlg::OnInitialUpdate() {
  CFormView::OnInitialUpdate();

  OnControl(IDC_START, BN_CLICKED, [this] { OnStart(); });
  OnControl(IDC_D_STOP, BN_CLICKED, [this] { OnDStop(); });
  OnControl(IDC_S_STOP, BN_CLICKED, [this] { OnSStop(); });
  OnControl(IDC_CARD_NO, CBN_SELCHANGE, [this] { OnSelchangeCardNo(); });
  OnControl(IDC_X_MINUS, BN_CLICKED, [this] { OnXAxisMinus(); });
  OnControl(IDC_Y_MINUS, BN_CLICKED, [this] { OnYAxisMinus(); });
  OnControl(IDC_Z_MINUS, BN_CLICKED, [this] { OnZAxisMinus(); });
  OnControl(IDC_T_MINUS, BN_CLICKED, [this] { OnTAxisMinus(); });
  OnControl(IDC_X_PLUS, BN_CLICKED, [this] { OnXAxisPlus(); });
  OnControl(IDC_Y_PLUS, BN_CLICKED, [this] { OnYAxisPlus(); });
  OnControl(IDC_Z_PLUS, BN_CLICKED, [this] { OnZAxisPlus(); });
  OnControl(IDC_T_PLUS, BN_CLICKED, [this] { OnTAxisPlus(); });
  OnControl(IDC_HOME_ALL, BN_CLICKED, [this] { OnHomeAll(); });
  OnControl(IDC_X_HOME, BN_CLICKED, [this] { OnXAxisHome(); });
  OnControl(IDC_Y_HOME, BN_CLICKED, [this] { OnYAxisHome(); });
  OnControl(IDC_Z_HOME, BN_CLICKED, [this] { OnZAxisHome(); });
  OnControl(IDC_T_HOME, BN_CLICKED, [this] { OnTAxisHome(); });
  OnControl(IDC_JOG_SETTING, BN_CLICKED, [this] { OnPtoPSetting(); });
  OnControl(IDC_HOME_SETTING, BN_CLICKED, [this] { OnHomeSetting(); });
  OnControl(IDC_CLEAR, BN_CLICKED, [this] { OnClear(); });

  struct RoundIcon {
    CRoundRectButton* button;
    UINT icon;
  };
  const RoundIcon rounds[] = {{&m_XMinus, 164},    {&m_YMinus, 196},      {&m_ZMinus, 167}, {&m_TMinus, 169},
                              {&m_XPlus, 162},     {&m_YPlus, 165},       {&m_ZPlus, 168},  {&m_TPlus, 166},
                              {&m_JogSetting, 170}, {&m_HomeSetting, 207}, {&m_Clear, 208}};
  for (const RoundIcon& r : rounds) {
    r.button->SetIcon(r.icon, 0u);
    r.button->OffsetColor(CImageButton::ColorHotBack, 30, TRUE);
    r.button->SetRounded(TRUE, TRUE);
  }

  CTextureButton* textures[] = {&m_XHome, &m_YHome, &m_ZHome, &m_THome, &m_HomeAll};
  for (CTextureButton* b : textures) {
    b->SetTexture(1, 8, 10, 5, b == &m_XHome ? 0x00FFFF37 : 0x0037FF37);
    b->SetIcon(b == &m_HomeAll ? 172u : 173u, 0u);
    b->SetColor(CImageButton::ColorHotText, 0x00FFB200, TRUE);
    b->SetColor(CImageButton::ColorNormalText, 0x00FF0000, TRUE);
  }

  struct Lamp {
    CImageButton* button;
    UINT bitmap;
  };
  const Lamp lamps[] = {{&m_Start, 175}, {&m_SStop, 174}, {&m_DStop, 180}};
  for (const Lamp& l : lamps) {
    l.button->SetBitmaps(l.bitmap, kWhite, 0u, 0);
    l.button->SetAlign(CImageButton::AlignOverlap, FALSE);
    l.button->SetPressedStyle(CImageButton::PressedTopBottom, FALSE);
    l.button->SetColor(CImageButton::ColorHotText, 0x0000FFFF);
    l.button->SetColor(CImageButton::ColorNormalText, kWhite);
    l.button->SizeToContent();
    l.button->DrawBorder(FALSE, FALSE);
  }

  const bool chinese = g_nLangVer == 1;
  m_CardNo.ResetContent();
  m_CardNo.AddString(chinese ? "1号卡" : "No.1");
  if (g_nCardCount == 2) m_CardNo.AddString(chinese ? "2号卡" : "No.2");
  m_CardNo.SetCurSel(0);
  SetLanguageTexts();
  UpdateData(FALSE);
}

void CCtrlDlg::SetLanguageTexts() {
  const int lang = g_nLangVer;
  if (lang != 0 && lang != 1) return;
  const bool eng = lang == 0;
  struct Fixed {
    int id;
    const char* english;
    const char* chinese;
  };
  static constexpr Fixed kFixed[] = {
      {IDC_START, "Start(&T)", "开始(&T)"},
      {IDC_D_STOP, "D Stop(&D)", "缓停(&D)"},
      {IDC_S_STOP, "S Stop(&S)", "急停(&S)"},
      {IDC_CARD_LABEL, "Card No.", "卡号"},
      {IDC_MOTION_GROUP, "Motion", "控制"},
      {IDC_JOG_GROUP, "Point to Point", "点动"},
      {IDC_JOG_SETTING, "Setting", "设置"},
      {IDC_HOME_GROUP, "Home Move", "回零"},
      {IDC_HOME_SETTING, "Setting", "设置"},
      {IDC_HOME_ALL, "Home All", "全部回零"},
      {IDC_CLEAR, "Clear", "清零"},
  };
  for (const Fixed& f : kFixed) SetDlgItemText(f.id, eng ? f.english : f.chinese);
  for (int k = 1; k <= 4; ++k) {
    const std::string letter(1, LetterOf(k));
    const std::string axis = eng ? letter + " Axis" : letter + "轴";
    SetDlgItemText(kMinusIds[k - 1], (axis + "  -").c_str());
    SetDlgItemText(kPlusIds[k - 1], (axis + "  +").c_str());
    SetDlgItemText(kHomeIds[k - 1], (eng ? axis + " Home" : axis + " 回零").c_str());
  }
}

void CCtrlDlg::OnStart() {
  UpdateData(TRUE);
  SaveSysParam();
  if (Busy()) {
    ShowErrorMsg(kErrMotionRunning);
    return;
  }
  // The page's values first (they may be refused with a box); then, under the motion lock, the
  // run's state and the page's record are made whole before its flag is set. The tick may still
  // read a record just after it has cleared its runner's flag, so the record is written only there.
  std::atomic<bool>* flag = nullptr;
  ProgramStep* record = nullptr;
  ProgramStep step{};
  int kind = MOTION_MOVING;
  switch (g_nActivePage) {
    case ACTIVE_PAGE_PROGRAM:
      if (g_pStatusBar) {
        // A loop count the page refuses has shown its box: nothing starts.
        if (!g_pStatusBar->SaveControls()) return;
        g_nLoopCount = g_pStatusBar->m_nLoopCount;
      }
      // A step whose values cannot become motion stops the program before it starts.
      if (!ProgramMayStart()) return;
      flag = &g_bProgramRun;
      break;
    case ACTIVE_PAGE_PTOP:
      if (g_pPtoPPage && g_pPtoPPage->SaveControls() && BuildPtoPStep(step)) {
        flag = &g_bLineStepRun;
        record = &g_LineStep;
      }
      break;
    case ACTIVE_PAGE_LINE:
      if (g_pInterPage && g_pInterPage->SaveControls() && BuildInterStep(step)) {
        flag = &g_bInterStepRun;
        record = &g_InterStep;
      }
      break;
    case ACTIVE_PAGE_ARC:
      kind = MOTION_STOPPED;
      if (g_pArcPage && g_pArcPage->SaveControls() && BuildArcStep(step)) {
        flag = &g_bArcStepRun;
        record = &g_ArcStep;
      }
      break;
    default:
      break;
  }
  const bool program = flag == &g_bProgramRun;
  // The path plot's extents come from the whole program: worked out before the lock, which the
  // tick waits for.
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  if (program) GetProgramExtents(xMin, xMax, yMin, yMax);
  BeginMotion(flag, [&] {
    if (record) *record = step;
    LatchRunStart(kind);
    if (!program) return;
    double x = 0, y = 0;
    g_CardDispatcher.get_abs_pos(1, &x);
    g_CardDispatcher.get_abs_pos(2, &y);
    g_dbPlotOriginX = x;
    g_dbPlotOriginY = y;
    ResetPathPlot(xMin, xMax, yMin, yMax);
  });
  // The page's step is kept in the parameter file with the rest.
  if (record) SaveSysParam();
}

int CCtrlDlg::BuildPtoPStep(ProgramStep& built) {
  if (!g_pPtoPPage) return 0;
  const CPtoPMotionDlg& page = *g_pPtoPPage;
  const int n = page.m_nAxisCount;
  if (n < 1 || n > 4) return 0;
  const bool fast = page.m_nSpeedMode == 1;
  int axes[4];
  for (int i = 0; i < 4; ++i) axes[i] = page.m_nAxis[i] + 1;
  if (!AxesDistinct(axes, n)) {
    ShowErrorMsg(kErrSameAxis);
    return 0;
  }
  ProgramStep step = g_LineStep;
  step.iCodeType = MakeCodeType(n, (fast ? CODE_FAST : 0) | (page.m_nMotionMode == 1 ? CODE_CONTINUOUS : 0));
  for (int i = 0; i < 4; ++i) {
    step.iAxes[i] = axes[i];
    step.dbDis[i] = page.m_dbDis[i];
    step.dbLowSpd[i] = page.m_dbLowSpd[i];
    step.dbHighSpd[i] = page.m_dbHighSpd[i];
    step.dbAccSpd[i] = page.m_dbAccSpd[i];
  }
  // Values that cannot become motion (a speed at the pulse limit among them) are refused with a
  // box.
  if (!StepMayStart(step)) return 0;
  built = step;
  return 1;
}

int CCtrlDlg::BuildInterStep(ProgramStep& built) {
  if (!g_pInterPage) return 0;
  const CLineInterpDlg& page = *g_pInterPage;
  const int n = page.m_nAxisCount;
  if (n < 2 || n > 4) return 0;
  int axes[4];
  for (int i = 0; i < 4; ++i) axes[i] = page.m_nAxis[i] + 1;
  if (!AxesDistinct(axes, n)) {
    ShowErrorMsg(kErrSameAxis);
    return 0;
  }
  ProgramStep step{};
  step.iCodeType = MakeCodeType(n, CODE_LINEAR | (page.m_nSpeedMode == 1 ? CODE_FAST : 0));
  for (int i = 0; i < 4; ++i) {
    step.iAxes[i] = axes[i];
    step.dbDis[i] = page.m_dbDis[i];
  }
  step.dbLowSpd[0] = page.m_dbLowSpd;
  step.dbHighSpd[0] = page.m_dbHighSpd;
  step.dbAccSpd[0] = page.m_dbAccSpd;
  if (!StepMayStart(step)) return 0;
  built = step;
  return 1;
}

int CCtrlDlg::BuildArcStep(ProgramStep& built) {
  if (!g_pArcPage) return 0;
  const CArcInterpDlg& page = *g_pArcPage;
  if (page.m_nAxis1 == page.m_nAxis2) {
    ShowErrorMsg(kErrSameAxis);
    return 0;
  }
  ProgramStep step{};
  step.iCodeType = page.m_nSpeedMode == 1 ? kArcFastCode : kArcConstantCode;
  step.iAxes[0] = page.m_nAxis1 + 1;
  step.iAxes[1] = page.m_nAxis2 + 1;
  step.dbDis[0] = page.m_dbCenter1;
  step.dbDis[1] = page.m_dbCenter2;
  step.dbDis[2] = page.m_dbAngle;
  step.dbDis[3] = page.m_dbEllipse;
  step.dbLowSpd[0] = page.m_dbLowSpd;
  step.dbHighSpd[0] = page.m_dbHighSpd;
  step.dbAccSpd[0] = page.m_dbAccSpd;
  if (!StepMayStart(step)) return 0;
  built = step;
  return 1;
}

void CCtrlDlg::Jog(int k, int direction) {
  UpdateData(TRUE);
  if (Busy()) {
    ShowErrorMsg(kErrMotionRunning);
    return;
  }
  const int axis = AxisOf(k);
  // The jog's own step: a fast move by the jog settings, refused with a box when its values
  // cannot become motion.
  if (IsAxisNo(axis) && !StepMayStart(JogStep(axis, direction))) return;
  BeginMotion(&g_bJogRun, [] { g_nMotionKind = MOTION_JOG; });
  JogAxis(axis, direction);
}

void CCtrlDlg::JogAxis(int axis, int direction) {
  if (axis < 1 || axis > kParamAxes) {
    g_bJogRun = false;
    return;
  }
  const int unit = g_nUnit[axis - 1];
  const double eq = g_PulseEquiv[axis];
  const double low = ToPulse(unit, eq, g_dbPMoveSetLowSpd[axis - 1]);
  const double high = ToPulse(unit, eq, g_dbPMoveSetHighSpd[axis - 1]);
  const double acc = ToPulse(unit, eq, g_dbPMoveSetAccSpd[axis - 1]);
  const double step = ToPulse(unit, eq, g_dbPMoveSetStep[axis - 1]);
  g_CardDispatcher.set_maxspeed(axis, high);
  g_CardDispatcher.set_profile(axis, low, high, acc);
  g_CardDispatcher.fast_pmove(axis, direction * step);
  // Other buttons still work during the wait, one message at a time, and are refused as busy.
  while (g_CardDispatcher.check_done(axis) == 1) PumpOneMessage();
  g_bJogRun = false;
}

void CCtrlDlg::OnXAxisMinus() { Jog(1, -1); }
void CCtrlDlg::OnYAxisMinus() { Jog(2, -1); }
void CCtrlDlg::OnZAxisMinus() { Jog(3, -1); }
void CCtrlDlg::OnTAxisMinus() { Jog(4, -1); }
void CCtrlDlg::OnXAxisPlus() { Jog(1, 1); }
void CCtrlDlg::OnYAxisPlus() { Jog(2, 1); }
void CCtrlDlg::OnZAxisPlus() { Jog(3, 1); }
void CCtrlDlg::OnTAxisPlus() { Jog(4, 1); }

void CCtrlDlg::HomeAxes(int firstK, int count) {
  UpdateData(TRUE);
  if (Busy()) {
    ShowErrorMsg(kErrMotionRunning);
    return;
  }
  ProgramStep step{};
  step.iCodeType = count == 4 ? kHomeAllCode : kHomeOneCode;
  for (int i = 0; i < count; ++i) {
    const int axis = AxisOf(firstK + i);
    step.iAxes[i] = axis;
    step.dbDis[i] = g_nDir[axis - 1];
    step.dbLowSpd[i] = g_dbLowSpd[axis - 1];
    step.dbHighSpd[i] = g_dbHighSpd[axis - 1];
    step.dbAccSpd[i] = g_dbAccSpd[axis - 1];
  }
  if (!StepMayStart(step)) return;
  BeginMotion(&g_bPanelHomeRun, [&step] {
    g_PanelHomeStep = step;
    g_nMotionKind = MOTION_HOMING;
  });
}

void CCtrlDlg::OnHomeAll() { HomeAxes(1, 4); }
void CCtrlDlg::OnXAxisHome() { HomeAxes(1, 1); }
void CCtrlDlg::OnYAxisHome() { HomeAxes(2, 1); }
void CCtrlDlg::OnZAxisHome() { HomeAxes(3, 1); }
void CCtrlDlg::OnTAxisHome() { HomeAxes(4, 1); }

void CCtrlDlg::OnDStop() {
  StopAllAxes(true);
  g_TrackSegments.RemoveAll();
}

void CCtrlDlg::OnSStop() {
  StopAllAxes(false);
  g_TrackSegments.RemoveAll();
}

void CCtrlDlg::OnSelchangeCardNo() {
  const int sel = m_CardNo.GetCurSel();
  if (sel < 0) return;
  g_nAxisGroup = sel + 1;
  SetUnitLabels(g_nAxisGroup);
  SetLanguageTexts();
}

void CCtrlDlg::OnPtoPSetting() {
  CPtoPSetDlg dlg(this);
  dlg.DoModal();
}

void CCtrlDlg::OnHomeSetting() {
  CHomeSetDlg dlg(this);
  dlg.DoModal();
}

void CCtrlDlg::OnClear() {
  UpdateData(TRUE);
  if (Busy()) {
    ShowErrorMsg(kErrCannotClear);
    return;
  }
  const int lang = g_nLangVer;
  if (lang == 0 || lang == 1) {
    const char* text = lang == 0 ? "Are you sure to clear the data?" : "您确定数据清零?";
    if (MessageBox(m_hWnd, text, nullptr, MB_OKCANCEL) == IDCANCEL) return;
  }
  // A stop too: the position hold ends before the positions it holds are zeroed.
  StopMotion(MOTION_CLEARED, [] {
    for (int a = 1, n = PresentAxes(); a <= n; ++a) {
      g_CardDispatcher.sudden_stop(a);
      g_CardDispatcher.reset_pos(a);
      g_CardDispatcher.reset_enc_pos(a);
    }
  });
  if (g_pStatusBar) g_pStatusBar->Invalidate();
}
