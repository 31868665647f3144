// The control form: the fixed panel in the main frame's client area that starts and stops every
// kind of motion. Start runs the program or the single move of the page last shown; D Stop and
// S Stop end any motion; the card selector picks the axis group the jog and home buttons act on;
// jog buttons for four axes, per-axis and all-axes homing, the jog and home setting dialogs, and
// Clear, which zeroes the positions. GUI thread only: the handlers hand the motion to the runners
// of the motion tick by setting an activity flag; the jog alone is carried out here, with a wait
// that still delivers every window message one at a time.
#pragma once

#include "controls/ImageButton.h"
#include "controls/RoundRectButton.h"
#include "controls/TextureButton.h"
#include "core/ProgramStep.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/RuntimeClass.h"
#include "platform/classlib/View.h"

constexpr UINT IDD_CTRL_FORM = 140;

constexpr int IDC_START = 1121;
constexpr int IDC_D_STOP = 1199;
constexpr int IDC_S_STOP = 1122;
constexpr int IDC_CARD_NO = 1198;
constexpr int IDC_X_MINUS = 1192;
constexpr int IDC_Y_MINUS = 1193;
constexpr int IDC_Z_MINUS = 1194;
constexpr int IDC_T_MINUS = 1195;
constexpr int IDC_X_PLUS = 1035;
constexpr int IDC_Y_PLUS = 1036;
constexpr int IDC_Z_PLUS = 1037;
constexpr int IDC_T_PLUS = 1038;
constexpr int IDC_JOG_SETTING = 1196;
constexpr int IDC_X_HOME = 1197;
constexpr int IDC_Y_HOME = 1203;
constexpr int IDC_Z_HOME = 1202;
constexpr int IDC_T_HOME = 1201;
constexpr int IDC_HOME_ALL = 1039;
constexpr int IDC_HOME_SETTING = 1200;
constexpr int IDC_CLEAR = 1204;

class CCtrlDlg : public CFormView {
  DECLARE_DYNCREATE(CCtrlDlg)

 public:
  CCtrlDlg();
  ~CCtrlDlg() override;

  void OnInitialUpdate() override;

  // Command handlers (button clicks; the card selector's selection change).
  void OnStart();
  void OnDStop();
  void OnSStop();
  void OnSelchangeCardNo();
  void OnXAxisMinus();
  void OnYAxisMinus();
  void OnZAxisMinus();
  void OnTAxisMinus();
  void OnXAxisPlus();
  void OnYAxisPlus();
  void OnZAxisPlus();
  void OnTAxisPlus();
  void OnHomeAll();
  void OnXAxisHome();
  void OnYAxisHome();
  void OnZAxisHome();
  void OnTAxisHome();
  void OnPtoPSetting();
  void OnHomeSetting();
  void OnClear();

  // Step builders from the single-move pages: 1 with the step in built, 0 after an error box.
  // The page's record (g_LineStep, g_InterStep, g_ArcStep) is written by Start, under the motion
  // lock.
  int BuildPtoPStep(ProgramStep& built);
  int BuildInterStep(ProgramStep& built);
  int BuildArcStep(ProgramStep& built);
  // Captions of every control by the language and the card chosen.
  void SetLanguageTexts();

  CRoundRectButton m_XMinus, m_YMinus, m_ZMinus, m_TMinus;
  CRoundRectButton m_XPlus, m_YPlus, m_ZPlus, m_TPlus;
  CRoundRectButton m_JogSetting, m_HomeSetting, m_Clear;
  CImageButton m_Start, m_DStop, m_SStop;
  CTextureButton m_XHome, m_YHome, m_ZHome, m_THome, m_HomeAll;
  CComboBox m_CardNo;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Jog(int letter, int direction);
  // Jogs one axis by its step in direction -1 or +1 and returns when the move has ended; called
  // by Jog once its values have been judged and the jog's flag is set.
  void JogAxis(int axis, int direction);
  void HomeAxes(int firstLetter, int count);
};

// Registers template 140 (done by the form's constructor; repeated calls change nothing).
void RegisterCtrlFormTemplate();
