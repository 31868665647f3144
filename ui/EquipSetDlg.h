// The equipment setting page of the set-up wizard: for one card at a time the mechanics of its
// four axes (stage type, motor pulses per revolution, screw lead, transmission ratio, feedback
// equivalent and multiplication, permitted error) and, on card 1 only, the programming units,
// the closed-loop position hold and the check time. Save stores the shown card into the
// parameters and writes the parameter file; Next derives the pulse equivalents from the
// parameters as stored and opens the other setting page.
#pragma once

#include "platform/classlib/ComboBox.h"
#include "platform/classlib/Dialog.h"

class CEquipSetDlg : public CDialog {
 public:
  static constexpr UINT IDD = 151;
  static constexpr UINT kCardCombo = 1148;
  static constexpr UINT kStageCombo[4] = {1125, 1126, 1127, 1009};
  static constexpr UINT kEncFreqCombo[4] = {1013, 1014, 1015, 1016};
  static constexpr UINT kLinearUnitCombo = 1010;
  static constexpr UINT kRotaryUnitCombo = 1012;
  static constexpr UINT kRealTimeCombo = 1230;
  static constexpr UINT kMotorPulseEdit[4] = {1128, 1129, 1130, 1131};
  static constexpr UINT kGuideEdit[4] = {1132, 1133, 1134, 1135};
  static constexpr UINT kRatioEdit[4] = {1136, 1137, 1138, 1139};
  static constexpr UINT kFeedBackEdit[4] = {1140, 1027, 1028, 1029};
  static constexpr UINT kErrorEdit[4] = {1030, 1031, 1032, 1033};
  static constexpr UINT kCheckTimeEdit = 1011;
  static constexpr UINT kColumnCaption[4] = {1045, 1056, 1058, 1059};
  static constexpr UINT kSaveButton = 1123;
  static constexpr UINT kNextButton = 1124;

  explicit CEquipSetDlg(CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

 private:
  void OnSelchangeCard();
  void OnSelchangeStage(int column);
  void OnSave();
  void OnNext();
  // Shows the parameters of card c (0 or 1).
  void LoadCard(int card);
  void SetTextsAndItems();
  // The selected card: 1 for the second item, else 0.
  int SelectedCard() const;

  CComboBox m_comboCard;
  CComboBox m_comboStage[4];
  CComboBox m_comboEncFreq[4];
  CComboBox m_comboLinearUnit;
  CComboBox m_comboRotaryUnit;
  CComboBox m_comboRealTime;
  // The shown values of the four columns (X, Y, Z, T or A, B, C, D) and the check time (s).
  double m_dbMotorPulse[4] = {};
  double m_dbGuide[4] = {};
  double m_dbMotorRatio[4] = {};
  double m_dbFeedBack[4] = {};
  double m_dbError[4] = {};
  double m_dbCheckTime = 0.0;
  CFont m_font;
};
