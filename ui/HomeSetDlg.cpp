// Template, rows and the direction combos of the home setting dialog.
#include "ui/HomeSetDlg.h"

#include "core/SysParam.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/DialogResource.h"

using namespace classlib;

namespace {

constexpr int kLowSpd[4] = {1152, 1153, 1154, 1155};
constexpr int kHighSpd[4] = {1156, 1157, 1158, 1159};
constexpr int kAccSpd[4] = {1054, 1085, 1086, 1087};
constexpr int kExpiation[4] = {1027, 1028, 1029, 1030};
// Two buttons of the template that have no role; they stay hidden and disabled.
constexpr UINT kUnusedButtons[2] = {1147, 1164};

DialogTemplate MakeTemplate() {
  DialogTemplate t;
  t.caption = "Home Setting";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.rect = Px(0, 0, 440, 260);
  t.items.push_back(LText("Card No.", CAxisGroupSetDlg::kCardLabel, Px(10, 12, 70, 20)));
  t.items.push_back(ComboBox(CAxisGroupSetDlg::kCardCombo, Px(90, 10, 90, 80)));
  const char* letters[4] = {"X", "Y", "Z", "T"};
  for (int k = 0; k < 4; ++k)
    t.items.push_back(CText(letters[k], CAxisGroupSetDlg::kCaptionFirst + k, Px(110 + k * 80, 44, 70, 18)));
  t.items.push_back(LText("Direction", CAxisGroupSetDlg::kRowLabelFirst + 4, Px(10, 70, 95, 20)));
  for (int k = 0; k < 4; ++k)
    t.items.push_back(ComboBox(static_cast<UINT>(CHomeSetDlg::kDirCombo[k]), Px(110 + k * 80, 68, 70, 60)));
  t.init = {{static_cast<UINT>(CHomeSetDlg::kDirCombo[0]), {"-", "+"}},
            {static_cast<UINT>(CHomeSetDlg::kDirCombo[1]), {"-", "+"}},
            {static_cast<UINT>(CHomeSetDlg::kDirCombo[2]), {"-", "+"}},
            {static_cast<UINT>(CHomeSetDlg::kDirCombo[3]), {"-", "+"}}};
  const int* rows[4] = {kLowSpd, kHighSpd, kAccSpd, kExpiation};
  const char* labels[4] = {"Start Speed", "Max Speed", "Acc Speed", "Compensation"};
  for (int r = 0; r < 4; ++r) {
    int y = 100 + r * 30;
    t.items.push_back(LText(labels[r], CAxisGroupSetDlg::kRowLabelFirst + r, Px(10, y + 2, 95, 20)));
    for (int k = 0; k < 4; ++k)
      t.items.push_back(EditText(static_cast<UINT>(rows[r][k]), Px(110 + k * 80, y, 70, 22)));
  }
  t.items.push_back(PushButton("No.1 Card Save(&S)", CAxisGroupSetDlg::kSaveButton, Px(110, 222, 150, 26)));
  t.items.push_back(DefPushButton("Exit (&E)", CHomeSetDlg::kExitButton, Px(290, 222, 110, 26)));
  for (UINT id : kUnusedButtons) {
    DialogItemTemplate b = PushButton("", id, Px(10, 222, 20, 20), WS_DISABLED);
    b.style &= ~static_cast<DWORD>(WS_VISIBLE);
    t.items.push_back(b);
  }
  return t;
}

}  // namespace

void CHomeSetDlg::RegisterTemplate() {
  static const bool registered = [] {
    RegisterDialogTemplate(IDD, MakeTemplate());
    return true;
  }();
  (void)registered;
}

CHomeSetDlg::CHomeSetDlg(CWnd* parent)
    : CAxisGroupSetDlg(IDD, kExitButton,
                       {{{kLowSpd[0], kLowSpd[1], kLowSpd[2], kLowSpd[3]}, g_dbLowSpd},
                        {{kHighSpd[0], kHighSpd[1], kHighSpd[2], kHighSpd[3]}, g_dbHighSpd},
                        {{kAccSpd[0], kAccSpd[1], kAccSpd[2], kAccSpd[3]}, g_dbAccSpd},
                        {{kExpiation[0], kExpiation[1], kExpiation[2], kExpiation[3]}, g_dbExpiation}},
                       {{0, "Home Setting", "回零设置"},
                        {kRowLabelFirst + 0, "Start Speed", "启动速度"},
                        {kRowLabelFirst + 1, "Max Speed", "最大速度"},
                        {kRowLabelFirst + 2, "Acc Speed", "加速度"},
                        {kRowLabelFirst + 3, "Compensation", "补偿"},
                        {kRowLabelFirst + 4, "Direction", "方向"}},
                       parent) {
  RegisterTemplate();
}

void CHomeSetDlg::LoadExtra(int column, int axisIndex) {
  int dir = g_nDir[axisIndex];
  // A direction other than +1 or -1 (from a damaged file) shows no choice.
  m_nDirSel[column] = dir == 1 ? 1 : dir == -1 ? 0 : -1;
}

void CHomeSetDlg::StoreExtra(int column, int axisIndex) {
  // Without a choice the axis keeps the direction it has.
  if (m_nDirSel[column] == 0) g_nDir[axisIndex] = -1;
  else if (m_nDirSel[column] == 1) g_nDir[axisIndex] = 1;
}

void CHomeSetDlg::ExchangeExtra(CDataExchange* dx) {
  for (int k = 0; k < 4; ++k) DDX_CBIndex(dx, kDirCombo[k], m_nDirSel[k]);
}
