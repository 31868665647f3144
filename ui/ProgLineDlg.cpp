/*
 * Turns the fields of the linear page into a ProgramStep, and back when a step is modified. The
 * member variables stand between: initialisation takes the selected step into them and then fills
 * the boxes, and a store reads the boxes back before it checks anything. The number of columns
 * that count comes from g_nCmdCode, so EnableColumns must have been called for the same type.
 * Looping and writing to the program are left to CProgPage.
 */
#include "ui/ProgLineDlg.h"

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/DialogResource.h"
#include "ui/ProgInputDlg.h"

using namespace classlib;

namespace {

void RegisterLineTemplate() {
  DialogTemplate t;
  t.style = WS_CHILD;
  t.rect = Px(0, 0, 750, 300);
  t.items = {LText("Axis No.", IDC_LBL_AXIS_NO, Px(10, 43, 110, 20)),
             LText("Distance", IDC_LBL_DISTANCE, Px(10, 78, 110, 20)),
             GroupBox("Vector Speed", IDC_LBL_VECTOR, Px(10, 110, 720, 105)),
             LText("Start-up Speed", IDC_LBL_LOW_SPEED, Px(20, 135, 120, 20)),
             EditText(IDC_LINE_LOW_SPEED, Px(20, 160, 120, 24)),
             LText("Max. Speed", IDC_LBL_HIGH_SPEED, Px(250, 135, 120, 20)),
             EditText(IDC_LINE_HIGH_SPEED, Px(250, 160, 120, 24)),
             LText("Acceleration", IDC_LBL_ACC, Px(480, 135, 120, 20)),
             EditText(IDC_LINE_ACC, Px(480, 160, 120, 24))};
  static const char* const kColumn[4] = {"Axis 1", "Axis 2", "Axis 3", "Axis 4"};
  for (int k = 0; k < 4; ++k) {
    // Columns start at 130, 280, 430 and 580; the last ends at 700, inside the page's 750.
    const int x = 130 + k * 150;
    t.items.push_back(CText(kColumn[k], IDC_LBL_COLUMN_1 + k, Px(x, 12, 120, 20)));
    t.items.push_back(ComboBox(kLineAxisCombo[k], Px(x, 40, 120, 200), CBS_DROPDOWNLIST | WS_VSCROLL));
    t.items.push_back(EditText(kLineDistance[k], Px(x, 75, 120, 24)));
  }
  for (DialogItemTemplate& item : ProgPageCommonItems(230)) t.items.push_back(std::move(item));
  RegisterDialogTemplate(IDD_PROG_LINE, std::move(t));
}

}  // namespace

CProgLineDlg::CProgLineDlg() : CProgPage(IDD_PROG_LINE) {
  // Runs at the first construction only, so a later page does not register the template again; the
  // comma turns the void call into a bool.
  static const bool registered = (RegisterLineTemplate(), true);
  (void)registered;
}

BOOL CProgLineDlg::OnInitDialog() {
  CProgPage::OnInitDialog();
  SetAxisColumnLabels();
  const int lang = g_nLangVer;
  if (lang == 0 || lang == 1) SetDlgItemText(IDC_LBL_VECTOR, lang == 1 ? "矢量速度" : "Vector Speed");
  if (const ProgramStep* step = LoadAxisColumns(m_cmbAxis)) {
    for (int k = 0; k < 4; ++k) m_dbDis[k] = step->dbDis[k];
    m_dbLowSpd = step->dbLowSpd[0];
    m_dbHighSpd = step->dbHighSpd[0];
    m_dbAccSpd = step->dbAccSpd[0];
    m_dbDelayTime = step->dbDelayTime;
  }
  // Without this the boxes would not show the step's values, and the next store would read the old
  // text back.
  UpdateData(FALSE);
  return TRUE;
}

void CProgLineDlg::DoDataExchange(CDataExchange* dx) {
  CProgPage::DoDataExchange(dx);
  for (int k = 0; k < 4; ++k) {
    DDX_Control(dx, static_cast<int>(kLineAxisCombo[k]), m_cmbAxis[k]);
    DDX_Text(dx, static_cast<int>(kLineDistance[k]), m_dbDis[k]);
  }
  DDX_Text(dx, IDC_LINE_LOW_SPEED, m_dbLowSpd);
  DDX_Text(dx, IDC_LINE_HIGH_SPEED, m_dbHighSpd);
  DDX_Text(dx, IDC_LINE_ACC, m_dbAccSpd);
}

// Needs the page's window, as the controls looked up are used at once. Disabled columns still take
// part in the data exchange; OnStore leaves them out.
void CProgLineDlg::EnableColumns(int axes, bool fast) {
  for (int k = 0; k < 4; ++k) {
    GetDlgItem(static_cast<int>(kLineAxisCombo[k]))->EnableWindow(k < axes);
    GetDlgItem(static_cast<int>(kLineDistance[k]))->EnableWindow(k < axes);
  }
  GetDlgItem(IDC_LINE_LOW_SPEED)->EnableWindow(TRUE);
  GetDlgItem(IDC_LINE_HIGH_SPEED)->EnableWindow(fast);
  GetDlgItem(IDC_LINE_ACC)->EnableWindow(fast);
}

void CProgLineDlg::OnStore() {
  if (!UpdateData(TRUE)) return;  // a field that is not a number: its box was shown
  int axes[4];
  for (int k = 0; k < 4; ++k) axes[k] = m_cmbAxis[k].GetCurSel() + 1;
  const int sel = ProgramListGetCurSel();
  const std::int32_t code = g_nCmdCode;
  const int n = CodeAxisCount(code);
  const bool fast = (code & CODE_FAST) != 0;

  // Disabled columns still hold an axis, so only the first n are compared: axes 3, 2, 3, 4 pass
  // for a two-axis code.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (axes[i] == axes[j]) {
        ShowErrorMsg(kErrSameAxis);
        return;
      }
  if (!MoveLoopMayStore(sel)) return;

  // A copy, so g_EditStep stays as it was if StoreMoveLoop refuses the values. Slots not written
  // below keep what g_EditStep held.
  ProgramStep step = g_EditStep;
  step.iCodeType = code;
  for (int k = 0; k < n; ++k) {
    step.iAxes[k] = axes[k];
    step.dbDis[k] = m_dbDis[k];
  }
  step.dbLowSpd[0] = m_dbLowSpd;
  if (fast) {
    step.dbHighSpd[0] = m_dbHighSpd;
    step.dbAccSpd[0] = m_dbAccSpd;
  }
  step.dbDelayTime = m_dbDelayTime;
  StoreMoveLoop(step, n, sel);
}
