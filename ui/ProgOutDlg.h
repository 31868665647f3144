// The output page of the program editor (template 148): a "Switch Logic Output" step that sets
// one output of one card to a level, then dwells for the delay. No loop.
#pragma once

#include "platform/classlib/ComboBox.h"
#include "ui/ProgPage.h"

constexpr UINT IDC_OUT_CARD = 1100;
constexpr UINT IDC_OUT_PORT = 1101;
constexpr UINT IDC_OUT_LEVEL = 1117;

class CProgOutDlg : public CProgPage {
 public:
  CProgOutDlg();

  CComboBox m_cmbCard;   // item i: card i + 1
  CComboBox m_cmbPort;   // item i: output i + 1 (24 outputs, 16 on card model 1)
  CComboBox m_cmbLevel;  // item 0 low, 1 high

  BOOL OnInitDialog() override;

 protected:
  bool HasLoop() const override { return false; }
  void DoDataExchange(CDataExchange* dx) override;
  void OnStore() override;
};
