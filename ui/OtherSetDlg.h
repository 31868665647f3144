// The other setting page of the set-up wizard: for one card at a time the active levels of the
// slow-down, limit, alarm and origin inputs, the pulse output mode and the home mode. It shows
// the values of the card's first axis; Save writes the shown values into all four axes of the
// card and writes the parameter file. Next sends the signal set-up of every axis to the cards
// and ends the wizard; Up goes back to a fresh equipment setting page.
#pragma once

#include "platform/classlib/ComboBox.h"
#include "platform/classlib/Dialog.h"

class COtherSetDlg : public CDialog {
 public:
  static constexpr UINT IDD = 153;
  static constexpr UINT kCardCombo = 1142;
  static constexpr UINT kSdLevelCombo = 1143;
  static constexpr UINT kLimitLevelCombo = 1144;
  static constexpr UINT kAlarmLevelCombo = 1145;
  static constexpr UINT kOriginLevelCombo = 1146;
  static constexpr UINT kPulseModeCombo = 1010;
  static constexpr UINT kHomeModeCombo = 1011;
  static constexpr UINT kEncFreqCombo = 1012;  // kept hidden
  static constexpr UINT kSaveButton = 1123;
  static constexpr UINT kUpButton = 1164;
  static constexpr UINT kNextButton = 1147;

  explicit COtherSetDlg(CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

 private:
  void OnSelchangeCard();
  void OnSave();
  void OnUp();
  void OnNext();
  // Shows the values of the first axis of card c (0 or 1).
  void LoadCard(int card);
  void SetTextsAndItems();
  int SelectedCard() const;

  CComboBox m_comboCard;
  CComboBox m_comboSdLevel;
  CComboBox m_comboLimitLevel;
  CComboBox m_comboAlarmLevel;
  CComboBox m_comboOriginLevel;
  CComboBox m_comboPulseMode;
  CComboBox m_comboHomeMode;
  CComboBox m_comboEncFreq;
};
