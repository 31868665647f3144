/*
 * Builds the page's dialog template in code, fills its four axis columns from a program step and
 * turns the edited fields back into a step. Values travel from the step into the member arrays,
 * and UpdateData moves them between the members and the controls in both directions. Storing reads
 * the controls first, then runs the checks, and only then hands a finished step on, so a refusal
 * by a check ends the store early.
 */
#include "ui/ProgPtoPDlg.h"

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/MotionValues.h"
#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/DialogResource.h"
#include "ui/ProgInputDlg.h"

using namespace classlib;

namespace {

void RegisterPtoPTemplate() {
  DialogTemplate t;
  t.style = WS_CHILD;
  t.rect = Px(0, 0, 750, 300);
  t.items = {LText("Axis No.", IDC_LBL_AXIS_NO, Px(10, 43, 110, 20)),
             LText("Distance", IDC_LBL_DISTANCE, Px(10, 78, 110, 20)),
             LText("Start-up Speed", IDC_LBL_LOW_SPEED, Px(10, 113, 110, 20)),
             LText("Max. Speed", IDC_LBL_HIGH_SPEED, Px(10, 148, 110, 20)),
             LText("Acceleration", IDC_LBL_ACC, Px(10, 183, 110, 20))};
  static const char* const kColumn[4] = {"Axis 1", "Axis 2", "Axis 3", "Axis 4"};
  for (int k = 0; k < 4; ++k) {
    // Columns start at 130, 280, 430 and 580; the last one ends at 700, inside the width of 750.
    const int x = 130 + k * 150;
    t.items.push_back(CText(kColumn[k], IDC_LBL_COLUMN_1 + k, Px(x, 12, 120, 20)));
    // The height of 200 covers the dropped list as well, not just the closed box.
    t.items.push_back(ComboBox(kPtoPAxisCombo[k], Px(x, 40, 120, 200), CBS_DROPDOWNLIST | WS_VSCROLL));
    t.items.push_back(EditText(kPtoPDistance[k], Px(x, 75, 120, 24)));
    t.items.push_back(EditText(kPtoPLowSpeed[k], Px(x, 110, 120, 24)));
    t.items.push_back(EditText(kPtoPHighSpeed[k], Px(x, 145, 120, 24)));
    t.items.push_back(EditText(kPtoPAcc[k], Px(x, 180, 120, 24)));
  }
  for (DialogItemTemplate& item : ProgPageCommonItems(230)) t.items.push_back(std::move(item));
  RegisterDialogTemplate(IDD_PROG_PTOP, std::move(t));
}

// Axis numbers of columns 0..n-1 all different.
bool AxesDistinct(const int* axes, int n) {
  // With n = 1 the inner loop never runs, so a single axis always passes.
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (axes[i] == axes[j]) return false;
  return true;
}

}  // namespace

CProgPtoPDlg::CProgPtoPDlg() : CProgPage(IDD_PROG_PTOP) {
  // The static initializer runs at the first construction only, so later pages reuse the template
  // already registered under this id.
  static const bool registered = (RegisterPtoPTemplate(), true);
  (void)registered;
}

BOOL CProgPtoPDlg::OnInitDialog() {
  CProgPage::OnInitDialog();
  SetAxisColumnLabels();
  // Without a step the members keep their initial values, and those are what the page shows.
  if (const ProgramStep* step = LoadAxisColumns(m_cmbAxis)) {
    for (int k = 0; k < 4; ++k) {
      m_dbDis[k] = step->dbDis[k];
      m_dbLowSpd[k] = step->dbLowSpd[k];
      m_dbHighSpd[k] = step->dbHighSpd[k];
      m_dbAccSpd[k] = step->dbAccSpd[k];
    }
    m_dbDelayTime = step->dbDelayTime;
  }
  // Without this the loaded values would stay in the members, and the next UpdateData(TRUE) would
  // overwrite them with the old control text.
  UpdateData(FALSE);
  return TRUE;
}

void CProgPtoPDlg::DoDataExchange(CDataExchange* dx) {
  CProgPage::DoDataExchange(dx);
  for (int k = 0; k < 4; ++k) {
    DDX_Control(dx, static_cast<int>(kPtoPAxisCombo[k]), m_cmbAxis[k]);
    DDX_Text(dx, static_cast<int>(kPtoPDistance[k]), m_dbDis[k]);
    DDX_Text(dx, static_cast<int>(kPtoPLowSpeed[k]), m_dbLowSpd[k]);
    DDX_Text(dx, static_cast<int>(kPtoPHighSpeed[k]), m_dbHighSpd[k]);
    DDX_Text(dx, static_cast<int>(kPtoPAcc[k]), m_dbAccSpd[k]);
  }
}

void CProgPtoPDlg::EnableColumns(int axes, bool fast) {
  for (int k = 0; k < 4; ++k) {
    // For axes = 2 and fast = false, columns 0 and 1 get their first three controls, while their
    // maximum speed and acceleration, and all of columns 2 and 3, are disabled.
    const BOOL used = k < axes ? TRUE : FALSE;
    GetDlgItem(static_cast<int>(kPtoPAxisCombo[k]))->EnableWindow(used);
    GetDlgItem(static_cast<int>(kPtoPDistance[k]))->EnableWindow(used);
    GetDlgItem(static_cast<int>(kPtoPLowSpeed[k]))->EnableWindow(used);
    GetDlgItem(static_cast<int>(kPtoPHighSpeed[k]))->EnableWindow(used && fast);
    GetDlgItem(static_cast<int>(kPtoPAcc[k]))->EnableWindow(used && fast);
  }
}

void CProgPtoPDlg::OnStore() {
  if (!UpdateData(TRUE)) return;  // a field that is not a number: its box was shown
  int axes[4];
  // The combo index counts from 0 and axis numbers from 1; no selection (-1) gives 0.
  for (int k = 0; k < 4; ++k) axes[k] = m_cmbAxis[k].GetCurSel() + 1;
  const int sel = ProgramListGetCurSel();
  // Read once, so that the axis count, the profile flag and the stored code type all come from the
  // same command.
  const std::int32_t code = g_nCmdCode;
  const int n = CodeAxisCount(code);
  const bool fast = (code & CODE_FAST) != 0;

  for (int k = 0; k < n; ++k) {
    // The speed used is told of before a repeated axis; an axis without a pulse equivalent is
    // told of later, by its equipment setting.
    if (PulsesKnown(axes[k]) && ExceedsPulseLimit(axes[k], fast ? m_dbHighSpd[k] : m_dbLowSpd[k])) {
      ShowErrorMsg(kErrSpeedOutside);
      return;
    }
  }
  if (!AxesDistinct(axes, n)) {
    ShowErrorMsg(kErrSameAxis);
    return;
  }
  if (!MoveLoopMayStore(sel)) return;

  // Starting from a copy of the edit record means that what the command does not use keeps the
  // record's values: the slots from n on, and for a constant-speed code also the maximum speed and
  // acceleration of every slot.
  ProgramStep step = g_EditStep;
  step.iCodeType = code;
  for (int k = 0; k < n; ++k) {
    step.iAxes[k] = axes[k];
    step.dbDis[k] = m_dbDis[k];
    step.dbLowSpd[k] = m_dbLowSpd[k];
    if (fast) {
      step.dbHighSpd[k] = m_dbHighSpd[k];
      step.dbAccSpd[k] = m_dbAccSpd[k];
    }
  }
  step.dbDelayTime = m_dbDelayTime;
  StoreMoveLoop(step, n, sel);
}
