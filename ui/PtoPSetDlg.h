// The jog setting dialog: start-up speed, maximum speed, acceleration and step distance of the
// jog, for the four axes of one card at a time. Opened modally from the control form's jog
// "Setting" button.
#pragma once

#include "ui/AxisGroupSetDlg.h"

class CPtoPSetDlg : public CAxisGroupSetDlg {
 public:
  static constexpr UINT IDD = 161;
  static constexpr UINT kExitButton = 1102;

  explicit CPtoPSetDlg(CWnd* parent = nullptr);
  // Makes the dialog template known (done by the constructor).
  static void RegisterTemplate();
};
