// The home setting dialog: home direction, start-up speed, maximum speed, acceleration and the
// back-off compensation after the home switch, for the four axes of one card at a time. Opened
// modally from the control form's home "Setting" button.
#pragma once

#include "ui/AxisGroupSetDlg.h"

class CHomeSetDlg : public CAxisGroupSetDlg {
 public:
  static constexpr UINT IDD = 152;
  static constexpr UINT kExitButton = 1124;
  // Direction combos of the four columns: item 0 "-" (-1), item 1 "+" (+1).
  static constexpr int kDirCombo[4] = {1149, 1150, 1151, 1009};

  explicit CHomeSetDlg(CWnd* parent = nullptr);
  static void RegisterTemplate();

 protected:
  void LoadExtra(int column, int axisIndex) override;
  void StoreExtra(int column, int axisIndex) override;
  void ExchangeExtra(CDataExchange* dx) override;

 private:
  int m_nDirSel[4] = {1, 1, 1, 1};  // direction combo selections, -1 for none
};
