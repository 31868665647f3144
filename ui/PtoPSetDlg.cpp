// Template and rows of the jog setting dialog.
#include "ui/PtoPSetDlg.h"

#include "core/SysParam.h"
#include "platform/classlib/DialogResource.h"

using namespace classlib;

namespace {

// Control ids of the edit fields, one array per row with one entry per axis column. Three of the
// four arrays repeat ids of the point-to-point page; the two are separate dialogs, so the ids do
// not clash.
constexpr int kLowSpd[4] = {1152, 1153, 1154, 1155};
constexpr int kHighSpd[4] = {1156, 1157, 1158, 1159};
constexpr int kAccSpd[4] = {1054, 1085, 1086, 1087};
constexpr int kStep[4] = {1048, 1067, 1068, 1069};

DialogTemplate MakeTemplate() {
  DialogTemplate t;
  t.caption = "PtoP Setting";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.rect = Px(0, 0, 440, 230);
  // Rows and labels are paired by index alone. A change of order here must also be made in the
  // constructor's kRowLabelFirst texts.
  const int* rows[4] = {kLowSpd, kHighSpd, kAccSpd, kStep};
  const char* labels[4] = {"Start Speed", "Max Speed", "Acc Speed", "Step"};
  t.items.push_back(LText("Card No.", CAxisGroupSetDlg::kCardLabel, Px(10, 12, 70, 20)));
  t.items.push_back(ComboBox(CAxisGroupSetDlg::kCardCombo, Px(90, 10, 90, 80)));
  const char* letters[4] = {"X", "Y", "Z", "T"};
  for (int k = 0; k < 4; ++k)
    t.items.push_back(CText(letters[k], CAxisGroupSetDlg::kCaptionFirst + k, Px(110 + k * 80, 44, 70, 18)));
  // Row r has its fields at y = 68 + 30r, so 68, 98, 128 and 158, with the buttons below at 192.
  // Columns start at x = 110, 190, 270 and 350.
  for (int r = 0; r < 4; ++r) {
    t.items.push_back(LText(labels[r], CAxisGroupSetDlg::kRowLabelFirst + r, Px(10, 70 + r * 30, 95, 20)));
    for (int k = 0; k < 4; ++k)
      t.items.push_back(EditText(static_cast<UINT>(rows[r][k]), Px(110 + k * 80, 68 + r * 30, 70, 22)));
  }
  t.items.push_back(PushButton("No.1 Card Save(&S)", CAxisGroupSetDlg::kSaveButton, Px(110, 192, 150, 26)));
  // Exit, not Save, is the default button.
  t.items.push_back(DefPushButton("Exit (&E)", CPtoPSetDlg::kExitButton, Px(290, 192, 110, 26)));
  return t;
}

}  // namespace

void CPtoPSetDlg::RegisterTemplate() {
  // The static's initialiser runs on the first call only, so later dialogs reuse the registered
  // template.
  static const bool registered = [] {
    RegisterDialogTemplate(IDD, MakeTemplate());
    return true;
  }();
  (void)registered;
}

// Ties each row's four fields to the global array that holds its setting, and gives the texts in
// English and Chinese, where id 0 carries the dialog's caption. The body registers the template
// after the base is built, which is still before the dialog can be opened.
CPtoPSetDlg::CPtoPSetDlg(CWnd* parent)
    : CAxisGroupSetDlg(IDD, kExitButton,
                       {{{kLowSpd[0], kLowSpd[1], kLowSpd[2], kLowSpd[3]}, g_dbPMoveSetLowSpd},
                        {{kHighSpd[0], kHighSpd[1], kHighSpd[2], kHighSpd[3]}, g_dbPMoveSetHighSpd},
                        {{kAccSpd[0], kAccSpd[1], kAccSpd[2], kAccSpd[3]}, g_dbPMoveSetAccSpd},
                        {{kStep[0], kStep[1], kStep[2], kStep[3]}, g_dbPMoveSetStep}},
                       {{0, "PtoP Setting", "点动设置"},
                        {kRowLabelFirst + 0, "Start Speed", "启动速度"},
                        {kRowLabelFirst + 1, "Max Speed", "最大速度"},
                        {kRowLabelFirst + 2, "Acc Speed", "加速度"},
                        {kRowLabelFirst + 3, "Step", "步长"}},
                       parent) {
  RegisterTemplate();
}
