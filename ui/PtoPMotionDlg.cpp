// The point-to-point move page.
#include "ui/PtoPMotionDlg.h"

#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "platform/classlib/DataExchange.h"
#include "ui/PageCommon.h"

using namespace classlib;

namespace {
// Each row gives a control id, its English text and its Chinese text. OnInitDialog hands the table
// to SetControlTexts with g_nLangVer, so a control added to the template with visible text needs a
// row here too.
const ControlText kTexts[] = {
    {1280, "Speed Mode", "速度类型"},       {1031, "Constant Move", "常速运动"},
    {1032, "High Velocity", "快速运动"},    {1281, "Motion Mode", "运动方式"},
    {1178, "PtoP Motion", "点位运动"},      {1030, "Continuous Motion", "连续运动"},
    {1267, "Axis Number", "轴数"},          {1179, "Axis 1", "1 轴"},
    {1180, "Axis 2", "2 轴"},               {1181, "Axis 3", "3 轴"},
    {1182, "Axis 4", "4 轴"},
    {1235, "Axis 1", "轴 1"},               {1236, "Axis 2", "轴 2"},
    {1271, "Axis 3", "轴 3"},               {1272, "Axis 4", "轴 4"},
    {IDC_ROW_AXIS_NO, "Axis No.", "轴号"},  {IDC_ROW_DISTANCE, "Distance", "距离"},
    {IDC_ROW_LOW_SPEED, "Start-up Speed", "低速度"},
    {IDC_ROW_HIGH_SPEED, "Max. Speed", "高速度"},
    {IDC_ROW_ACC, "Acceleration", "加速度"},
};
// Group box ids of the axis columns, left to right. They are not consecutive, so column k has to
// be looked up here.
const int kGroups[4] = {1235, 1236, 1271, 1272};
}  // namespace

void RegisterPtoPPageTemplate() {
  // The constructor calls this for each page object, so a template that is already registered is
  // left as it is.
  if (FindDialogTemplate(IDD_PTOP_PAGE)) return;
  DialogTemplate t;
  t.style = WS_CHILD;
  t.rect = Px(0, 0, 730, 360);
  // Laid out within the part of the page that the inner tab shows: the mode groups on the left,
  // then the row labels, then the four axis columns.
  t.items = {
      GroupBox("Speed Mode", 1280, Px(4, 4, 136, 70)),
      AutoRadioButton("Constant Move", 1031, Px(12, 22, 122, 20), WS_GROUP | WS_TABSTOP),
      AutoRadioButton("High Velocity", 1032, Px(12, 46, 122, 20)),
      GroupBox("Motion Mode", 1281, Px(4, 80, 136, 70), WS_GROUP),
      AutoRadioButton("PtoP Motion", 1178, Px(12, 98, 122, 20), WS_GROUP | WS_TABSTOP),
      AutoRadioButton("Continuous Motion", 1030, Px(12, 122, 122, 20)),
      GroupBox("Axis Number", 1267, Px(4, 156, 136, 120), WS_GROUP),
      AutoRadioButton("Axis 1", 1179, Px(12, 174, 122, 20), WS_GROUP | WS_TABSTOP),
      AutoRadioButton("Axis 2", 1180, Px(12, 198, 122, 20)),
      AutoRadioButton("Axis 3", 1181, Px(12, 222, 122, 20)),
      AutoRadioButton("Axis 4", 1182, Px(12, 246, 122, 20)),
      LText("Axis No.", IDC_ROW_AXIS_NO, Px(146, 25, 90, 18), WS_GROUP),
      LText("Distance", IDC_ROW_DISTANCE, Px(146, 59, 90, 18)),
      LText("Start-up Speed", IDC_ROW_LOW_SPEED, Px(146, 93, 90, 18)),
      LText("Max. Speed", IDC_ROW_HIGH_SPEED, Px(146, 127, 90, 18)),
      LText("Acceleration", IDC_ROW_ACC, Px(146, 161, 90, 18)),
  };
  for (int k = 0; k < 4; ++k) {
    // Columns start at x = 240, 336, 432 and 528. Each box is 92 wide, which leaves a gap of 4,
    // and the last one ends at 620 within the page width of 730.
    const int x = 240 + 96 * k;
    t.items.push_back(GroupBox(("Axis " + std::to_string(k + 1)).c_str(), kGroups[k], Px(x, 4, 92, 196), WS_GROUP));
    // The height of 120 covers the dropped-down list as well, so it may reach over the fields
    // below.
    t.items.push_back(ComboBox(CPtoPMotionDlg::kCombo[k], Px(x + 6, 22, 80, 120)));
    t.items.push_back(EditText(CPtoPMotionDlg::kDis[k], Px(x + 6, 56, 80, 22)));
    t.items.push_back(EditText(CPtoPMotionDlg::kLow[k], Px(x + 6, 90, 80, 22)));
    t.items.push_back(EditText(CPtoPMotionDlg::kHigh[k], Px(x + 6, 124, 80, 22)));
    t.items.push_back(EditText(CPtoPMotionDlg::kAcc[k], Px(x + 6, 158, 80, 22)));
  }
  RegisterDialogTemplate(IDD_PTOP_PAGE, std::move(t));
}

// The base takes only the id, and the body registers the template, so it is known before a window
// can be created from it.
CPtoPMotionDlg::CPtoPMotionDlg() : CDialog(IDD_PTOP_PAGE) { RegisterPtoPPageTemplate(); }

// Moves the column fields in both directions: UpdateData(FALSE) shows the members,
// UpdateData(TRUE) reads the controls back. The radio choices are not exchanged here; the click
// handlers set in OnInitDialog keep those members current.
void CPtoPMotionDlg::DoDataExchange(CDataExchange* dx) {
  for (int k = 0; k < 4; ++k) {
    DDX_CBIndex(dx, kCombo[k], m_nAxis[k]);
    DDX_Text(dx, kDis[k], m_dbDis[k]);
    DDX_Text(dx, kLow[k], m_dbLowSpd[k]);
    DDX_Text(dx, kHigh[k], m_dbHighSpd[k]);
    DDX_Text(dx, kAcc[k], m_dbAccSpd[k]);
  }
}

BOOL CPtoPMotionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetControlTexts(*this, kTexts, g_nLangVer);
  for (int k = 0; k < 4; ++k) {
    FillAxisCombo(*this, kCombo[k]);
    SendDlgItemMessage(kCombo[k], CB_SETCURSEL, static_cast<WPARAM>(k));
  }
  OnControl(1031, BN_CLICKED, [this] { m_nSpeedMode = 0; UpdateControls(); });
  OnControl(1032, BN_CLICKED, [this] { m_nSpeedMode = 1; UpdateControls(); });
  // Ids 1179 to 1182 stand for counts 1 to 4. The loop starts at 1 because 1178 itself is the PtoP
  // Motion radio.
  for (int n = 1; n <= 4; ++n) OnControl(1178 + n, BN_CLICKED, [this, n] { m_nAxisCount = n; UpdateControls(); });
  // The motion mode has no influence on which fields are enabled, so these two handlers skip
  // UpdateControls.
  OnControl(1178, BN_CLICKED, [this] { m_nMotionMode = 0; });
  OnControl(1030, BN_CLICKED, [this] { m_nMotionMode = 1; });
  // Comes after the combos are filled, because its UpdateData(FALSE) selects entries that must
  // already exist.
  LoadFromStep();
  return TRUE;
}

BOOL CPtoPMotionDlg::PreTranslateMessage(MSG* msg) {
  // Return is swallowed so that it cannot act as the dialog's OK and end the page.
  if (IsReturnKeyDown(msg)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

void CPtoPMotionDlg::OnPaint() {
  // Painting is what marks this page as the active one.
  g_nActivePage = ACTIVE_PAGE_PTOP;
  CDialog::OnPaint();
}

void CPtoPMotionDlg::UpdateControls() {
  const bool model0 = g_nCtrler == 0;
  for (int k = 0; k < 4; ++k) {
    // The first card model drives three axes: its fourth column stays off.
    const bool on = (k == 0 || k < m_nAxisCount) && !(model0 && k == 3);
    // With count 2 and constant speed, columns 0 and 1 get axis, distance and start-up speed,
    // while their maximum speed and acceleration stay disabled.
    for (int id : {kCombo[k], kDis[k], kLow[k]})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    for (int id : {kHigh[k], kAcc[k]})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on && m_nSpeedMode == 1);
  }
  if (CWnd* w = GetDlgItem(1182)) w->EnableWindow(!model0);
}

void CPtoPMotionDlg::LoadFromStep() {
  const ProgramStep& s = g_LineStep;
  const int n = CodeAxisCount(s.iCodeType);
  // A linear or home step, or one whose axis count is outside 1 to 4, leaves the three mode
  // members as they were. The column values below are copied from the step in either case.
  if (n >= 1 && n <= 4 && !(s.iCodeType & CODE_LINEAR) && !(s.iCodeType & CODE_HOME)) {
    m_nAxisCount = n;
    m_nSpeedMode = (s.iCodeType & CODE_FAST) ? 1 : 0;
    m_nMotionMode = (s.iCodeType & CODE_CONTINUOUS) ? 1 : 0;
  }
  CheckRadioButton(1179, 1182, 1178 + m_nAxisCount);
  CheckRadioButton(1031, 1032, m_nSpeedMode ? 1032 : 1031);
  // Set one by one, since a CheckRadioButton range from 1030 to 1178 would also take in the speed
  // mode radios 1031 and 1032.
  CheckDlgButton(1178, m_nMotionMode ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(1030, m_nMotionMode ? BST_CHECKED : BST_UNCHECKED);
  for (int k = 0; k < 4; ++k) {
    // Axis numbers 1 to 8 become combo indexes 0 to 7, so axis 3 selects index 2. Any other
    // number, such as 0 for an unused column, keeps the column's earlier selection.
    if (s.iAxes[k] >= 1 && s.iAxes[k] <= 8) m_nAxis[k] = s.iAxes[k] - 1;
    m_dbDis[k] = s.dbDis[k];
    m_dbLowSpd[k] = s.dbLowSpd[k];
    m_dbHighSpd[k] = s.dbHighSpd[k];
    m_dbAccSpd[k] = s.dbAccSpd[k];
  }
  UpdateControls();
  // Replaces what the fields show, including typed values not yet taken over by SaveControls.
  UpdateData(FALSE);
}
