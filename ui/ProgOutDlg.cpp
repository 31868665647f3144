/*
 * Stores a step that switches one output, using the first three iAxes slots for card, output and
 * level instead of axes. Initialisation fills the combos by card count and card model, so that
 * item positions stand for numbers, and in Modify selects the items that the chosen step's slots
 * name. A store checks the mode against the list's selection, fills g_EditStep in place and hands
 * it to StoreEditStep.
 */
#include "ui/ProgOutDlg.h"

#include <cstdio>

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/DialogResource.h"
#include "ui/ProgInputDlg.h"

using namespace classlib;

namespace {

void RegisterOutTemplate() {
  DialogTemplate t;
  t.style = WS_CHILD;
  t.rect = Px(0, 0, 750, 300);
  t.items = {LText("Card No.", IDC_LBL_CARD_NO, Px(10, 43, 110, 20)),
             ComboBox(IDC_OUT_CARD, Px(130, 40, 120, 200), CBS_DROPDOWNLIST | WS_VSCROLL),
             LText("Outport No.", IDC_LBL_PORT_NO, Px(270, 43, 100, 20)),
             ComboBox(IDC_OUT_PORT, Px(380, 40, 130, 300), CBS_DROPDOWNLIST | WS_VSCROLL),
             LText("Electrical Level", IDC_LBL_LEVEL, Px(10, 103, 110, 20)),
             ComboBox(IDC_OUT_LEVEL, Px(130, 100, 120, 200), CBS_DROPDOWNLIST | WS_VSCROLL)};
  for (DialogItemTemplate& item : ProgPageCommonItems(230)) t.items.push_back(std::move(item));
  RegisterDialogTemplate(IDD_PROG_OUT, std::move(t));
}

}  // namespace

CProgOutDlg::CProgOutDlg() : CProgPage(IDD_PROG_OUT) {
  static const bool registered = (RegisterOutTemplate(), true);
  (void)registered;
}

BOOL CProgOutDlg::OnInitDialog() {
  // Must come first: the combos have to be bound to their windows before they are filled.
  CProgPage::OnInitDialog();
  const bool chinese = g_nLangVer == 1;
  if (g_nLangVer == 0 || chinese) SetDlgItemText(IDC_LBL_CARD_NO, chinese ? "卡号" : "Card No.");

  m_cmbCard.ResetContent();
  m_cmbCard.AddString(chinese ? "1号卡" : "No.1");
  // The second card is offered for a count of exactly 2; with any other count the combo holds card
  // 1 alone.
  if (g_nCardCount == 2) m_cmbCard.AddString(chinese ? "2号卡" : "No.2");
  m_cmbCard.SetCurSel(0);

  m_cmbPort.ResetContent();
  const int ports = g_nCtrler == 1 ? 16 : 24;
  for (int i = 1; i <= ports; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, chinese ? "%d号输出口" : "No.%d", i);
    m_cmbPort.AddString(text);
  }
  m_cmbPort.SetCurSel(0);

  m_cmbLevel.ResetContent();
  m_cmbLevel.AddString("Low Level");
  m_cmbLevel.AddString("High Level");
  m_cmbLevel.SetCurSel(0);

  if (g_nProgInputMode == kProgInputModify) {
    const int sel = ProgramListGetCurSel();
    if (sel >= 0 && sel < g_ProgramList.GetSize()) {
      g_EditStep = g_ProgramList[sel];
      // A number that has no item (a damaged file) leaves that combo at its first item.
      auto select = [](CComboBox& combo, int item) {
        if (item >= 0 && item < combo.GetCount()) combo.SetCurSel(item);
      };
      // Card and output are stored from 1, the level from 0: slots 2, 5, 1 select items 1, 4 and
      // 1. With one card, item 1 does not exist and the card stays at No.1.
      select(m_cmbCard, g_EditStep.iAxes[0] - 1);
      select(m_cmbPort, g_EditStep.iAxes[1] - 1);
      select(m_cmbLevel, g_EditStep.iAxes[2]);
    }
  }
  return TRUE;
}

void CProgOutDlg::DoDataExchange(CDataExchange* dx) {
  CProgPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_OUT_CARD, m_cmbCard);
  DDX_Control(dx, IDC_OUT_PORT, m_cmbPort);
  DDX_Control(dx, IDC_OUT_LEVEL, m_cmbLevel);
}

void CProgOutDlg::OnStore() {
  if (!UpdateData(TRUE)) return;  // a field that is not a number: its box was shown
  const int sel = ProgramListGetCurSel();
  const int mode = g_nProgInputMode;
  const bool selected = sel >= 0 && sel < g_ProgramList.GetSize();
  if (mode == kProgInputModify && !selected) {
    ShowErrorMsg(kErrNothingToModify);
    return;
  }
  // With no selection sel is -1 and insertAt would be 0, the front of the program, so the store is
  // refused.
  if (mode == kProgInputInsert && !selected) {
    ShowErrorMsg(kErrNoInsertPlace);
    return;
  }

  // Written only after the checks, so a store they refuse leaves g_EditStep alone.
  g_EditStep.iCodeType = CODE_OUTPUT;
  g_EditStep.iAxes[0] = m_cmbCard.GetCurSel() + 1;
  g_EditStep.iAxes[1] = m_cmbPort.GetCurSel() + 1;
  g_EditStep.iAxes[2] = m_cmbLevel.GetCurSel();
  g_EditStep.dbDelayTime = m_dbDelayTime;

  int insertAt = sel + 1;
  if (!StoreEditStep(mode, sel, insertAt)) return;
  // sel is read afresh on every store, so selecting the row again lets another press of the button
  // modify the same step.
  if (mode == kProgInputModify) ProgramListSetCurSel(sel);
}
