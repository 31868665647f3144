// The I/O panel, the "Other Function" page of the frame's tab bar: the inputs of one card as
// lamps (origin, limits, slow-down and alarm of its four axes; standard inputs 1-18), switches for
// the card's 24 outputs, and check boxes that switch the hardware enabling of the origin, limit,
// slow-down and alarm inputs. A 100 ms window timer refreshes the lamps. GUI thread only: the card
// calls are made from the timer and the button handlers.
#pragma once

#include "controls/Indicator.h"
#include "platform/classlib/BitmapButton.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/Dialog.h"
#include "platform/classlib/RuntimeClass.h"

// The level last written to each output (0 on, 1 off), one array for both cards; all 1 at start.
extern int g_nOutputState[24];

class CDlgBar_3 : public CDialog {
  DECLARE_DYNCREATE(CDlgBar_3)

 public:
  static constexpr UINT IDD = 139;
  static constexpr UINT kRefreshTimer = 0;  // the page's timer that refreshes the lamps
  static constexpr int kCardCombo = 1210;
  static constexpr int kOrgLamp[4] = {1008, 1009, 1010, 1011};
  static constexpr int kLimitPlusLamp[4] = {1013, 1014, 1015, 1016};
  static constexpr int kLimitMinusLamp[4] = {1018, 1019, 1020, 1021};
  static constexpr int kSdLamp[4] = {1023, 1024, 1025, 1026};
  static constexpr int kAlarmLamp = 1012;
  static constexpr int kInputLamp[18] = {1027, 1028, 1029, 1030, 1031, 1042, 1043, 1044, 1046,
                                         1047, 1048, 1060, 1061, 1062, 1063, 1069, 1070, 1071};
  static constexpr int kOutputFirst = 1074;  // outputs 1-24: 1074-1097
  static constexpr int kEnableOrg[4] = {1201, 1202, 1203, 1204};
  static constexpr int kEnableAlarm = 1205;
  static constexpr int kEnableLimit[4] = {1206, 1207, 1208, 1209};
  static constexpr int kEnableSd[4] = {1211, 1212, 1213, 1214};
  static constexpr int kRowLabel[4] = {1045, 1056, 1058, 1059};
  static constexpr int kInputLabel17 = 1215;   // labels of standard inputs 17 and 18
  static constexpr int kOutputLabel17 = 1217;  // labels of outputs 17-24: 1217-1224

  // Switches every output of card 1 off.
  CDlgBar_3();
  ~CDlgBar_3() override;
  static void RegisterTemplate();

  // The lamp of a control id (tests and the timer); null for an id that is no lamp.
  CIndicator* Lamp(int id);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type) override;

 private:
  void SetLanguageTexts();
  void RefreshInputs();
  void OnCardChange();
  void OnOutput(int n);  // output 1-24
  // Enable boxes: kind 0 origin, 1 limit, 2 slow-down; row k 1-4.
  void OnEnable(int kind, int k);
  void OnEnableAlarm();
  int CardItem() const { return m_nCardSel == 1 ? 1 : 0; }

  CComboBox m_cardCombo;
  CIndicator m_orgLamp[4], m_limitPlusLamp[4], m_limitMinusLamp[4], m_sdLamp[4], m_alarmLamp;
  CIndicator m_inputLamp[18];
  CBitmapButton m_output[24];
  int m_nCardSel = 0;  // card combo item: 0 card 1, 1 card 2
  // Enable flags of the boxes (1 checked), shared by both cards.
  int m_bEnableOrg[4] = {1, 1, 1, 1};
  int m_bEnableAlarm = 1;
  int m_bEnableLimit[4] = {1, 1, 1, 1};
  int m_bEnableSd[4] = {1, 1, 1, 1};
  CBrush m_brush;  // the page's background
};
