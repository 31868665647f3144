// The linear-interpolation page of the program editor (template 146): steps that move two to
// four axes together along a straight line, at a constant vector speed or with a profile. Four
// axis columns hold an axis combo and the distance; the "Vector Speed" group holds the start-up
// speed, the maximum speed and the acceleration of the path, stored in slot 0. The store checks
// the axes for repeats (error 0), then stores one step or a back-and-forth loop of 2N steps.
#pragma once

#include "platform/classlib/ComboBox.h"
#include "ui/ProgPage.h"

constexpr UINT kLineAxisCombo[4] = {1046, 1057, 1060, 1061};
constexpr UINT kLineDistance[4] = {1048, 1067, 1068, 1069};
constexpr UINT IDC_LINE_LOW_SPEED = 1093;
constexpr UINT IDC_LINE_HIGH_SPEED = 1095;
constexpr UINT IDC_LINE_ACC = 1097;

class CProgLineDlg : public CProgPage {
 public:
  CProgLineDlg();

  double m_dbDis[4] = {10, 10, 10, 10};  // per column, the axis's user unit
  double m_dbLowSpd = 20;                // vector start-up speed, units/s
  double m_dbHighSpd = 50;               // vector maximum speed, units/s
  double m_dbAccSpd = 20;                // vector acceleration, units/s^2
  CComboBox m_cmbAxis[4];

  // Enables the axis and distance of columns 1..axes and disables the others; the start-up
  // speed is always enabled, the maximum speed and acceleration only when fast.
  void EnableColumns(int axes, bool fast);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnStore() override;
};
