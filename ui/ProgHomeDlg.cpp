/*
 * Edits one homing step of the motion program. On opening, the axis list is filled and, in modify
 * mode, the selected step is copied into the shared g_EditStep and its axis shown. OnStore puts
 * the chosen axis and that axis's current homing settings into g_EditStep, then calls
 * StoreEditStep, which changes the program and its rows together. The mode in g_nProgInputMode
 * must be set before the page is created.
 */
#include "ui/ProgHomeDlg.h"

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/DialogResource.h"
#include "ui/ProgInputDlg.h"

using namespace classlib;

namespace {

void RegisterHomeTemplate() {
  DialogTemplate t;
  t.style = WS_CHILD;
  t.rect = Px(0, 0, 750, 300);
  t.items = {LText("Axis No.", IDC_LBL_AXIS_NO, Px(10, 43, 110, 20)),
             ComboBox(IDC_HOME_AXIS, Px(130, 40, 120, 200), CBS_DROPDOWNLIST | WS_VSCROLL)};
  for (DialogItemTemplate& item : ProgPageCommonItems(230)) t.items.push_back(std::move(item));
  RegisterDialogTemplate(IDD_PROG_HOME, std::move(t));
}

}  // namespace

CProgHomeDlg::CProgHomeDlg() : CProgPage(IDD_PROG_HOME) {
  // The comma expression registers the template once, when the first page object is made.
  static const bool registered = (RegisterHomeTemplate(), true);
  (void)registered;
}

BOOL CProgHomeDlg::OnInitDialog() {
  CProgPage::OnInitDialog();
  const int lang = g_nLangVer;
  if (lang == 0 || lang == 1) SetDlgItemText(IDC_LBL_AXIS_NO, lang == 1 ? "轴号" : "Axis No.");
  FillAxisItems(m_cmbAxis, g_nCardCount == 2);
  m_cmbAxis.SetCurSel(0);
  if (g_nProgInputMode == kProgInputModify) {
    const int sel = ProgramListGetCurSel();
    if (sel >= 0 && sel < g_ProgramList.GetSize()) {
      g_EditStep = g_ProgramList[sel];
      const int item = g_EditStep.iAxes[0] - 1;  // no item: axis X stays
      if (item >= 0 && item < m_cmbAxis.GetCount()) m_cmbAxis.SetCurSel(item);
    }
  }
  return TRUE;
}

void CProgHomeDlg::DoDataExchange(CDataExchange* dx) {
  CProgPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_HOME_AXIS, m_cmbAxis);
}

void CProgHomeDlg::OnStore() {
  if (!UpdateData(TRUE)) return;  // a field that is not a number: its box was shown
  const int sel = ProgramListGetCurSel();
  const int axis = m_cmbAxis.GetCurSel() + 1;
  const int mode = g_nProgInputMode;
  if (axis < 1) return;  // an empty axis list: nothing to home
  // Add mode needs no selection; modify and insert do.
  const bool selected = sel >= 0 && sel < g_ProgramList.GetSize();
  if (mode == kProgInputModify && !selected) {
    ShowErrorMsg(kErrNothingToModify);
    return;
  }
  if (mode == kProgInputInsert && !selected) {
    ShowErrorMsg(kErrNoInsertPlace);
    return;
  }

  // The homing set-up of the axis as it stands now; later changes leave the step as stored.
  g_EditStep.iCodeType = CODE_HOME1;
  g_EditStep.iAxes[0] = axis;
  // The set-up arrays count from 0: axis 3 reads index 2.
  g_EditStep.dbDis[0] = static_cast<double>(g_nDir[axis - 1].load());
  g_EditStep.dbLowSpd[0] = g_dbLowSpd[axis - 1];
  g_EditStep.dbHighSpd[0] = g_dbHighSpd[axis - 1];
  g_EditStep.dbAccSpd[0] = g_dbAccSpd[axis - 1];
  g_EditStep.dbDelayTime = m_dbDelayTime;

  int insertAt = sel + 1;
  if (!StoreEditStep(mode, sel, insertAt)) return;
  // Modifying deletes the row and inserts it anew, so the selection is set again.
  if (mode == kProgInputModify) ProgramListSetCurSel(sel);
}
