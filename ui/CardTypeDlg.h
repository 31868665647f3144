// The first page of the set-up wizard: the card model and the language. What it chooses goes
// straight into g_nCtrler and g_nLangVer. Next saves the parameters, initialises the cards and
// opens the equipment setting page; Finished initialises the cards, derives the axis parameters,
// sends the signal set-up and saves, without the other pages.
#pragma once

#include "platform/classlib/ComboBox.h"
#include "platform/classlib/Dialog.h"

class CCardTypeDlg : public CDialog {
 public:
  static constexpr UINT IDD = 154;
  // Controls of the page.
  static constexpr UINT kLanguageCombo = 1006;
  static constexpr UINT kControllerCombo = 1001;
  static constexpr UINT kLanguageLabel = 1308;
  static constexpr UINT kControllerLabel = 1243;
  static constexpr UINT kNextButton = 1007;
  static constexpr UINT kFinishedButton = 1190;

  explicit CCardTypeDlg(CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

 private:
  void OnSelchangeLanguage();
  void OnNext();
  void OnFinished();
  // The page's texts in the current language; another language leaves the template's.
  void SetTexts();
  // The model chosen in the controller combo: items 0 and 1 as they are, anything else 2.
  int ChosenModel();

  CComboBox m_comboLanguage;
  CComboBox m_comboController;
};
