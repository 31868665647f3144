// The wizard's entry and the page loop shared by its three pages.
#include "ui/SetupWizard.h"

#include "core/MotionTimer.h"
#include "core/SysParam.h"
#include "platform/classlib/Dialog.h"
#include "platform/win32/MessageBox.h"
#include "ui/CardTypeDlg.h"

int g_bStartupWizardDone = 0;

namespace {

// The quit question of a cancelled page; TRUE when the operator confirmed it.
bool ConfirmQuit() {
  const char* text = nullptr;
  if (g_nLangVer == 0) text = "Are you sure to quit the program?";
  if (g_nLangVer == 1) text = "您确定退出该程序?";
  if (text == nullptr) return false;
  return MessageBox(nullptr, text, nullptr, MB_OKCANCEL) == IDOK;
}

}  // namespace

int RunWizardPage(CDialog& page) {
  for (;;) {
    const int result = page.DoModal();
    if (result != IDCANCEL) return result;
    if (ConfirmQuit()) QuitApplication();
  }
}

void RunStartupWizard() {
  if (g_bStartupWizardDone != 0) return;
  CCardTypeDlg cardType;
  RunWizardPage(cardType);
  g_bStartupWizardDone = 1;
}
