// The linear interpolation move page.
#include "ui/LineInterpDlg.h"

#include <string>

#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "platform/classlib/DataExchange.h"
#include "ui/PageCommon.h"

using namespace classlib;

namespace {
const ControlText kTexts[] = {
    {1266, "Speed Mode", "速度类型"},    {1031, "Constant Move", "常速运动"},
    {1032, "High Velocity", "快速运动"}, {1267, "Axis Number", "轴数"},
    {1180, "Axis 2", "2 轴"},            {1181, "Axis 3", "3 轴"},
    {1182, "Axis 4", "4 轴"},            {1268, "Vector Speed", "矢量速度"},
    {1235, "Axis 1", "轴 1"},            {1236, "Axis 2", "轴 2"},
    {1271, "Axis 3", "轴 3"},            {1272, "Axis 4", "轴 4"},
    {IDC_ROW_AXIS_NO, "Axis No.", "轴号"},
    {IDC_ROW_DISTANCE, "Distance", "距离"},
    {IDC_ROW_LOW_SPEED, "Start-up Speed", "低速度"},
    {IDC_ROW_HIGH_SPEED, "Max. Speed", "高速度"},
    {IDC_ROW_ACC, "Acceleration", "加速度"},
};
const int kGroups[4] = {1235, 1236, 1271, 1272};
}  // namespace

void RegisterLinePageTemplate() {
  if (FindDialogTemplate(IDD_LINE_PAGE)) return;
  DialogTemplate t;
  t.style = WS_CHILD;
  t.rect = Px(0, 0, 730, 360);
  // Laid out within the part of the page that the inner tab shows: the mode groups on the left,
  // the row labels and the four axis columns, the vector speed below the columns.
  t.items = {
      GroupBox("Speed Mode", 1266, Px(4, 4, 136, 70)),
      AutoRadioButton("Constant Move", 1031, Px(12, 22, 122, 20), WS_GROUP | WS_TABSTOP),
      AutoRadioButton("High Velocity", 1032, Px(12, 46, 122, 20)),
      GroupBox("Axis Number", 1267, Px(4, 80, 136, 96), WS_GROUP),
      AutoRadioButton("Axis 2", 1180, Px(12, 98, 122, 20), WS_GROUP | WS_TABSTOP),
      AutoRadioButton("Axis 3", 1181, Px(12, 122, 122, 20)),
      AutoRadioButton("Axis 4", 1182, Px(12, 146, 122, 20)),
      LText("Axis No.", IDC_ROW_AXIS_NO, Px(146, 25, 90, 18), WS_GROUP),
      LText("Distance", IDC_ROW_DISTANCE, Px(146, 59, 90, 18)),
      GroupBox("Vector Speed", 1268, Px(146, 106, 474, 76), WS_GROUP),
      LText("Start-up Speed", IDC_ROW_LOW_SPEED, Px(154, 124, 146, 18)),
      EditText(1011, Px(154, 144, 146, 22)),
      LText("Max. Speed", IDC_ROW_HIGH_SPEED, Px(310, 124, 146, 18)),
      EditText(1012, Px(310, 144, 146, 22)),
      LText("Acceleration", IDC_ROW_ACC, Px(466, 124, 146, 18)),
      EditText(1013, Px(466, 144, 146, 22)),
  };
  for (int k = 0; k < 4; ++k) {
    const int x = 240 + 96 * k;
    t.items.push_back(GroupBox(("Axis " + std::to_string(k + 1)).c_str(), kGroups[k], Px(x, 4, 92, 96), WS_GROUP));
    t.items.push_back(ComboBox(CLineInterpDlg::kCombo[k], Px(x + 6, 22, 80, 120)));
    t.items.push_back(EditText(CLineInterpDlg::kDis[k], Px(x + 6, 56, 80, 22)));
  }
  RegisterDialogTemplate(IDD_LINE_PAGE, std::move(t));
}

CLineInterpDlg::CLineInterpDlg() : CDialog(IDD_LINE_PAGE) { RegisterLinePageTemplate(); }

void CLineInterpDlg::DoDataExchange(CDataExchange* dx) {
  for (int k = 0; k < 4; ++k) {
    DDX_CBIndex(dx, kCombo[k], m_nAxis[k]);
    DDX_Text(dx, kDis[k], m_dbDis[k]);
  }
  DDX_Text(dx, 1011, m_dbLowSpd);
  DDX_Text(dx, 1012, m_dbHighSpd);
  DDX_Text(dx, 1013, m_dbAccSpd);
}

BOOL CLineInterpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetControlTexts(*this, kTexts, g_nLangVer);
  for (int k = 0; k < 4; ++k) {
    FillAxisCombo(*this, kCombo[k]);
    m_nAxis[k] = k;
  }
  OnControl(1031, BN_CLICKED, [this] { m_nSpeedMode = 0; UpdateControls(); });
  OnControl(1032, BN_CLICKED, [this] { m_nSpeedMode = 1; UpdateControls(); });
  for (int n = 2; n <= 4; ++n) OnControl(1178 + n, BN_CLICKED, [this, n] { m_nAxisCount = n; UpdateControls(); });
  CheckRadioButton(1031, 1032, m_nSpeedMode ? 1032 : 1031);
  CheckRadioButton(1180, 1182, 1178 + m_nAxisCount);
  UpdateControls();
  UpdateData(FALSE);
  return TRUE;
}

BOOL CLineInterpDlg::PreTranslateMessage(MSG* msg) {
  if (IsReturnKeyDown(msg)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

void CLineInterpDlg::OnPaint() {
  g_nActivePage = ACTIVE_PAGE_LINE;
  CDialog::OnPaint();
}

void CLineInterpDlg::UpdateControls() {
  const bool model0 = g_nCtrler == 0;
  for (int k = 0; k < 4; ++k) {
    // The first card model drives three axes: its fourth column stays off.
    const bool on = (k < 2 || k < m_nAxisCount) && !(model0 && k == 3);
    for (int id : {kCombo[k], kDis[k]})
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
  }
  for (int id : {1012, 1013})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_nSpeedMode == 1);
  if (CWnd* w = GetDlgItem(1182)) w->EnableWindow(!model0);
}

void CLineInterpDlg::LoadFromStep() {
  const ProgramStep& s = g_InterStep;
  const int n = CodeAxisCount(s.iCodeType);
  if (n >= 2 && n <= 4 && (s.iCodeType & CODE_LINEAR)) {
    m_nAxisCount = n;
    m_nSpeedMode = (s.iCodeType & CODE_FAST) ? 1 : 0;
  }
  CheckRadioButton(1180, 1182, 1178 + m_nAxisCount);
  CheckRadioButton(1031, 1032, m_nSpeedMode ? 1032 : 1031);
  for (int k = 0; k < 4; ++k) {
    if (s.iAxes[k] >= 1 && s.iAxes[k] <= 8) m_nAxis[k] = s.iAxes[k] - 1;
    m_dbDis[k] = s.dbDis[k];
  }
  m_dbLowSpd = s.dbLowSpd[0];
  m_dbHighSpd = s.dbHighSpd[0];
  m_dbAccSpd = s.dbAccSpd[0];
  UpdateControls();
  UpdateData(FALSE);
}
