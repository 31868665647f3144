// The card type page and its template.
#include "ui/CardTypeDlg.h"

#include "core/MotionTimer.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/classlib/DialogResource.h"
#include "ui/EquipSetDlg.h"
#include "ui/SetupWizard.h"

namespace {

using namespace classlib;

// Builds the wizard's first page, where the language and the controller model are chosen. The
// constructor registers the template through a function-local static, so further pages do not
// register it again. A new language takes effect at once through g_nLangVer and SetTexts, while
// the model stays in its combo until Next or Finished stores it in g_nCtrler. Both buttons store
// the model before they call InitCard and SaveSysParam, so those run with the new choice.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t;
    t.caption = "Card Type";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.rect = Dlu(0, 0, 200, 110);
    t.items = {
        LText("Language", CCardTypeDlg::kLanguageLabel, Dlu(14, 16, 70, 10)),
        ComboBox(CCardTypeDlg::kLanguageCombo, Dlu(90, 14, 96, 60), CBS_DROPDOWNLIST | WS_VSCROLL),
        LText("Controller Type", CCardTypeDlg::kControllerLabel, Dlu(14, 40, 70, 10)),
        ComboBox(CCardTypeDlg::kControllerCombo, Dlu(90, 38, 96, 60), CBS_DROPDOWNLIST | WS_VSCROLL),
        DefPushButton("Next(&N)", CCardTypeDlg::kNextButton, Dlu(40, 80, 60, 16)),
        PushButton("Finished(&F)", CCardTypeDlg::kFinishedButton, Dlu(110, 80, 60, 16)),
    };
    // The items are the page's own and are not translated.
    t.init = {{CCardTypeDlg::kControllerCombo, {"ZRV 31", "ZRV 32", "ZRV 4410"}},
              {CCardTypeDlg::kLanguageCombo, {"English", "Chinese"}}};
    RegisterDialogTemplate(CCardTypeDlg::IDD, std::move(t));
    return true;
  }();
  (void)registered;
}

}  // namespace

CCardTypeDlg::CCardTypeDlg(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

void CCardTypeDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kLanguageCombo, m_comboLanguage);
  DDX_Control(dx, kControllerCombo, m_comboController);
}

BOOL CCardTypeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  OnControl(kLanguageCombo, CBN_SELCHANGE, [this] { OnSelchangeLanguage(); });
  OnControl(kNextButton, BN_CLICKED, [this] { OnNext(); });
  OnControl(kFinishedButton, BN_CLICKED, [this] { OnFinished(); });

  // Item 0 is the fallback; a stored value replaces it only when it is in range. With g_nCtrler at
  // 5, item 0 stays selected, and Next or Finished then stores 0.
  m_comboLanguage.SetCurSel(0);
  m_comboController.SetCurSel(0);
  const int lang = g_nLangVer;
  if (lang == 0 || lang == 1) m_comboLanguage.SetCurSel(lang);
  const int model = g_nCtrler;
  if (model >= 0 && model <= 2) m_comboController.SetCurSel(model);
  SetTexts();
  return TRUE;
}

void CCardTypeDlg::SetTexts() {
  struct Text {
    UINT id;
    const char* english;
    const char* chinese;
  };
  static const Text kTexts[] = {
      {kLanguageLabel, "Language", "语言类型"},
      {kControllerLabel, "Controller Type", "控制卡选择"},
      {kFinishedButton, "Finished(&F)", "完成(&F)"},
      {kNextButton, "Next(&N)", "下一步(&N)"},
  };
  // One reading of the language serves the title and the labels, so they cannot come out mixed.
  const int lang = g_nLangVer;
  if (lang != 0 && lang != 1) return;
  SetWindowText(lang == 0 ? "Type Select" : "类型选择");
  for (const Text& t : kTexts) SetDlgItemText(static_cast<int>(t.id), lang == 0 ? t.english : t.chinese);
}

int CCardTypeDlg::ChosenModel() {
  const int item = m_comboController.GetCurSel();
  // GetCurSel gives -1 when nothing is selected, which also ends as model 2.
  if (item == 0 || item == 1) return item;
  return 2;
}

void CCardTypeDlg::OnSelchangeLanguage() {
  const int item = m_comboLanguage.GetCurSel();
  if (item == 0 || item == 1) g_nLangVer = item;
  SetTexts();
}

void CCardTypeDlg::OnNext() {
  CEquipSetDlg equipment;
  g_nCtrler = ChosenModel();
  // The page is closed first, but this handler runs on: the save and the card set-up are finished
  // before the equipment page opens.
  OnOK();
  SaveSysParam();
  InitCard();
  RunWizardPage(equipment);
}

void CCardTypeDlg::OnFinished() {
  g_nCtrler = ChosenModel();
  OnOK();
  InitCard();
  DeriveAxisParams();
  ApplyAxisIoSettings();
  SaveSysParam();
}
