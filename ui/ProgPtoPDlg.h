// The point-to-point page of the program editor (template 149): steps of one to four axes at
// constant speed or with a profile. Each of four axis columns holds an axis combo, the
// distance, the start-up speed, the maximum speed and the acceleration; the editor enables the
// columns and speeds that the chosen command uses. The store checks the speeds against the
// pulse limit (error 1) and the axes for repeats (error 0), then stores one step, or a loop of
// 2N steps going back and forth.
#pragma once

#include "platform/classlib/ComboBox.h"
#include "ui/ProgPage.h"

// The controls of axis column k (0-3).
constexpr UINT kPtoPAxisCombo[4] = {1046, 1057, 1060, 1061};
constexpr UINT kPtoPDistance[4] = {1048, 1067, 1068, 1069};
constexpr UINT kPtoPLowSpeed[4] = {1050, 1073, 1074, 1075};
constexpr UINT kPtoPHighSpeed[4] = {1052, 1079, 1080, 1081};
constexpr UINT kPtoPAcc[4] = {1054, 1085, 1086, 1087};

class CProgPtoPDlg : public CProgPage {
 public:
  CProgPtoPDlg();

  // Per column, in the axis's user unit: distance, start-up speed (units/s), maximum speed
  // (units/s), acceleration (units/s^2).
  double m_dbDis[4] = {10, 10, 10, 10};
  double m_dbLowSpd[4] = {20, 20, 20, 20};
  double m_dbHighSpd[4] = {50, 50, 50, 50};
  double m_dbAccSpd[4] = {20, 20, 20, 20};
  CComboBox m_cmbAxis[4];

  // Enables columns 1..axes (axis, distance, start-up speed; maximum speed and acceleration only
  // when fast) and disables the other columns entirely.
  void EnableColumns(int axes, bool fast);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnStore() override;
};
