// The home page of the program editor (template 147): a "Fast Monaxial Home Motion" step that
// homes one axis with the direction and homing speeds set for it in the Home Setting dialog, as
// they stand when the step is stored, then dwells for the delay. No loop.
#pragma once

#include "platform/classlib/ComboBox.h"
#include "ui/ProgPage.h"

constexpr UINT IDC_HOME_AXIS = 1099;

class CProgHomeDlg : public CProgPage {
 public:
  CProgHomeDlg();

  CComboBox m_cmbAxis;  // item i: axis i + 1

  BOOL OnInitDialog() override;

 protected:
  bool HasLoop() const override { return false; }
  void DoDataExchange(CDataExchange* dx) override;
  void OnStore() override;
};
