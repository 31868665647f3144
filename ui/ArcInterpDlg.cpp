// The arc interpolation move page.
#include "ui/ArcInterpDlg.h"

#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "platform/classlib/DataExchange.h"
#include "ui/PageCommon.h"

using namespace classlib;

namespace {
// Shows and edits one arc move. LoadFromStep copies g_ArcStep into the members and then into the
// controls, while SaveControls brings the user's input back into the members, both through
// DoDataExchange. The speed mode is not part of that exchange: the radio buttons' click handlers
// and LoadFromStep set it. This table gives the English and Chinese text for each control id, so
// its ids must match those in the template below.
const ControlText kTexts[] = {
    {1231, "Speed Mode", "速度类型"},      {1031, "Constant Motion", "常速运动"},
    {1032, "Fast Motion", "快速运动"},     {1232, "Vector Speed", "矢量速度"},
    {1092, "Start-up Speed", "低速度"},    {1094, "Max. Speed", "高速度"},
    {1096, "Acceleration", "加速度"},      {1235, "Axis 1", "轴 1"},
    {1236, "Axis 2", "轴 2"},              {1237, "Axis No.", "轴号"},
    {1239, "Axis No.", "轴号"},            {1238, "Arc Center", "圆弧中心"},
    {1240, "Arc Center", "圆弧中心"},      {1309, "Other Parameter", "其它参数"},
    {1241, "Angle", "角度"},               {1242, "Ellipse Ratio", "椭圆比例"},
};
}  // namespace

void RegisterArcPageTemplate() {
  if (FindDialogTemplate(IDD_ARC_PAGE)) return;
  DialogTemplate t;
  t.style = WS_CHILD;
  t.rect = Px(0, 0, 730, 360);
  // WS_GROUP on the first radio button and on the group box after the second limits the group to
  // 1031 and 1032, so checking one clears the other.
  t.items = {
      GroupBox("Speed Mode", 1231, Px(4, 4, 150, 70)),
      AutoRadioButton("Constant Motion", 1031, Px(12, 22, 130, 20), WS_GROUP | WS_TABSTOP),
      AutoRadioButton("Fast Motion", 1032, Px(12, 46, 130, 20)),
      GroupBox("Vector Speed", 1232, Px(4, 80, 150, 190), WS_GROUP),
      LText("Start-up Speed", 1092, Px(12, 98, 130, 16)),
      EditText(1011, Px(12, 116, 130, 22)),
      LText("Max. Speed", 1094, Px(12, 146, 130, 16)),
      EditText(1012, Px(12, 164, 130, 22)),
      LText("Acceleration", 1096, Px(12, 194, 130, 16)),
      EditText(1013, Px(12, 212, 130, 22)),
      GroupBox("Axis 1", 1235, Px(160, 4, 160, 130)),
      LText("Axis No.", 1237, Px(168, 22, 140, 16)),
      ComboBox(1183, Px(168, 40, 140, 120)),
      LText("Arc Center", 1238, Px(168, 74, 140, 16)),
      EditText(1048, Px(168, 92, 140, 22)),
      GroupBox("Axis 2", 1236, Px(326, 4, 160, 130)),
      LText("Axis No.", 1239, Px(334, 22, 140, 16)),
      ComboBox(1184, Px(334, 40, 140, 120)),
      LText("Arc Center", 1240, Px(334, 74, 140, 16)),
      EditText(1067, Px(334, 92, 140, 22)),
      GroupBox("Other Parameter", 1309, Px(160, 140, 326, 80)),
      LText("Angle", 1241, Px(168, 160, 70, 16)),
      EditText(1014, Px(240, 158, 80, 22)),
      LText("Ellipse Ratio", 1242, Px(330, 160, 70, 16)),
      EditText(1015, Px(400, 158, 80, 22)),
  };
  RegisterDialogTemplate(IDD_ARC_PAGE, std::move(t));
}

CArcInterpDlg::CArcInterpDlg() : CDialog(IDD_ARC_PAGE) { RegisterArcPageTemplate(); }

void CArcInterpDlg::DoDataExchange(CDataExchange* dx) {
  // The combos exchange a zero-based position, not an axis number: axis 3 is stored as 2.
  DDX_CBIndex(dx, 1184, m_nAxis2);
  DDX_CBIndex(dx, 1183, m_nAxis1);
  DDX_Text(dx, 1013, m_dbAccSpd);
  DDX_Text(dx, 1014, m_dbAngle);
  DDX_Text(dx, 1012, m_dbHighSpd);
  DDX_Text(dx, 1011, m_dbLowSpd);
  DDX_Text(dx, 1015, m_dbEllipse);
  DDX_Text(dx, 1048, m_dbCenter1);
  DDX_Text(dx, 1067, m_dbCenter2);
}

BOOL CArcInterpDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  FillAxisCombo(*this, 1183);
  FillAxisCombo(*this, 1184);
  // The lists must be filled before an entry can be selected. Positions 0 and 1 (axes 1 and 2)
  // agree with the members' initial values.
  SendDlgItemMessage(1183, CB_SETCURSEL, 0);
  SendDlgItemMessage(1184, CB_SETCURSEL, 1);
  SetControlTexts(*this, kTexts, g_nLangVer);
  OnControl(1031, BN_CLICKED, [this] { m_nSpeedMode = 0; EnableSpeedEdits(); });
  OnControl(1032, BN_CLICKED, [this] { m_nSpeedMode = 1; EnableSpeedEdits(); });
  return TRUE;
}

BOOL CArcInterpDlg::PreTranslateMessage(MSG* msg) {
  // Return is consumed here because a Windows dialog normally treats it as a press of the default
  // button or OK, which could close the page.
  if (IsReturnKeyDown(msg)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

void CArcInterpDlg::OnPaint() {
  // Painting is what marks this page as the active one, so g_nActivePage changes when the page is
  // drawn, not when it is created.
  g_nActivePage = ACTIVE_PAGE_ARC;
  CDialog::OnPaint();
}

void CArcInterpDlg::EnableSpeedEdits() {
  if (m_nSpeedMode != 0 && m_nSpeedMode != 1) return;
  // The start-up speed, 1011, is left out because it applies in both modes.
  for (int id : {1012, 1013})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_nSpeedMode == 1);
}

void CArcInterpDlg::LoadFromStep() {
  const ProgramStep& s = g_ArcStep;
  // Both radios are cleared first, since only the two arc codes check one again below.
  CheckDlgButton(1031, BST_UNCHECKED);
  CheckDlgButton(1032, BST_UNCHECKED);
  // The step counts axes from 1 and the combo from 0, so axis 2 becomes position 1.
  m_nAxis1 = s.iAxes[0] - 1;
  m_nAxis2 = s.iAxes[1] - 1;
  // An arc has one set of vector speeds for both axes, taken from slot 0.
  m_dbLowSpd = s.dbLowSpd[0];
  m_dbHighSpd = s.dbHighSpd[0];
  m_dbAccSpd = s.dbAccSpd[0];
  // The slots of dbDis have different meanings in an arc step: 0 and 1 are the centres, 2 the
  // angle and 3 the ellipse ratio.
  m_dbCenter1 = s.dbDis[0];
  m_dbCenter2 = s.dbDis[1];
  m_dbAngle = s.dbDis[2];
  m_dbEllipse = s.dbDis[3];
  if (s.iCodeType == CODE_ARC_CON) {
    CheckDlgButton(1031, BST_CHECKED);
    m_nSpeedMode = 0;
  } else if (s.iCodeType == CODE_ARC_FAST) {
    CheckDlgButton(1032, BST_CHECKED);
    m_nSpeedMode = 1;
  }
  // Runs after the mode is set, because it reads m_nSpeedMode to enable or grey the two fields.
  EnableSpeedEdits();
  // Comes after all the assignments, as it copies the members into the controls; a member set
  // later would not be shown.
  UpdateData(FALSE);
}
