// The equipment setting page and its template.
#include "ui/EquipSetDlg.h"

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/MotionValues.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/DialogResource.h"
#include "ui/OtherSetDlg.h"
#include "ui/SetupWizard.h"

namespace {

using namespace classlib;

// Labels of the page: id, English and Chinese text.
struct Text {
  UINT id;
  const char* english;
  const char* chinese;
};

const Text kLabels[] = {
    {1244, "Card No.", "   卡号"},
    {1248, "Check Time(s)", "    检测时间(s)"},
    {1249, "Real-time", "实时补偿"},
    {1250, "Linear Motion Unit", "平移台编程单位"},
    {1251, "Rotary Motion Unit", "旋转台编程单位"},
    {1252, "Equipment Mode", "设备选择"},
    {1253, "Motor's per pluse", "电机每转所需脉冲"},
    {1254, "Lead Screw(mm)", "丝杆导程(mm)"},
    {1255, "Transmission Ratio", "传动比"},
    {1256, "Feedback Equivalent", "反馈当量"},
    {1257, "Feedback Frequency", "反馈倍频"},
    {1258, "PermissibleError", "允许误差"},
    {CEquipSetDlg::kNextButton, "Next(&N)", "下一步(&N)"},
    {1259,
     "        Note: Regarding to the Feedback Equivalent, if the equipment is linear stage, it means "
     "the moving distance of one pulse [Unit μm], if the equipment is rotary stage, it means the "
     "pulses of per encoder rotation. If the equipment is linear stage, the unit of Permissible "
     "Error is Micron [μm], if the equipment is rotary stage, the unit of Permissible Error is "
     "Degree [°].",
     "         说明：在反馈当量设置中，如果设备为平移台，则表示1个脉冲所走的距离(单位：μm)，如果为旋转台，"
     "则表示编码器每转的脉冲数。允许误差单位中，旋转台为度(°)，平移台为微米(μm)。"},
};

const char* const kCaptionsCard1[2][4] = {{"X Axis", "Y Axis", "Z Axis", "T Axis"},
                                          {"X轴", "Y轴", "Z轴", "T轴"}};
const char* const kCaptionsCard2[2][4] = {{"A Axis", "B Axis", "C Axis", "D Axis"},
                                          {"A轴", "B轴", "C轴", "D轴"}};

void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t;
    t.caption = "Equipment Setting";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.rect = Px(0, 0, 640, 470);
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    t.items = {LText("Card No.", 1244, Px(10, 14, 90, 18)),
               ComboBox(CEquipSetDlg::kCardCombo, Px(110, 10, 100, 80), list),
               LText("Check Time(s)", 1248, Px(230, 14, 100, 18)),
               EditText(CEquipSetDlg::kCheckTimeEdit, Px(340, 10, 80, 22)),
               LText("Real-time", 1249, Px(440, 14, 80, 18)),
               ComboBox(CEquipSetDlg::kRealTimeCombo, Px(530, 10, 90, 80), list),
               LText("Linear Motion Unit", 1250, Px(10, 44, 130, 18)),
               ComboBox(CEquipSetDlg::kLinearUnitCombo, Px(150, 40, 140, 100), list),
               LText("Rotary Motion Unit", 1251, Px(320, 44, 130, 18)),
               ComboBox(CEquipSetDlg::kRotaryUnitCombo, Px(460, 40, 140, 80), list)};
    const int columnX[4] = {150, 270, 390, 510};
    for (int k = 0; k < 4; ++k) {
      const int x = columnX[k];
      t.items.push_back(CText("", CEquipSetDlg::kColumnCaption[k], Px(x, 80, 110, 18)));
      t.items.push_back(ComboBox(CEquipSetDlg::kStageCombo[k], Px(x, 104, 110, 80), list));
      t.items.push_back(EditText(CEquipSetDlg::kMotorPulseEdit[k], Px(x, 134, 110, 22)));
      t.items.push_back(EditText(CEquipSetDlg::kGuideEdit[k], Px(x, 164, 110, 22)));
      t.items.push_back(EditText(CEquipSetDlg::kRatioEdit[k], Px(x, 194, 110, 22)));
      t.items.push_back(EditText(CEquipSetDlg::kFeedBackEdit[k], Px(x, 224, 110, 22)));
      t.items.push_back(ComboBox(CEquipSetDlg::kEncFreqCombo[k], Px(x, 254, 110, 80), list));
      t.items.push_back(EditText(CEquipSetDlg::kErrorEdit[k], Px(x, 284, 110, 22)));
    }
    const int rowY[7] = {108, 138, 168, 198, 228, 258, 288};
    for (int r = 0; r < 7; ++r)
      t.items.push_back(LText(kLabels[5 + r].english, kLabels[5 + r].id, Px(10, rowY[r], 135, 18)));
    t.items.push_back(LText("", 1259, Px(10, 320, 620, 90)));
    t.items.push_back(PushButton("No.1 Card Save(&S)", CEquipSetDlg::kSaveButton, Px(300, 425, 160, 28)));
    t.items.push_back(DefPushButton("Next(&N)", CEquipSetDlg::kNextButton, Px(480, 425, 120, 28)));
    RegisterDialogTemplate(CEquipSetDlg::IDD, std::move(t));
    return true;
  }();
  (void)registered;
}

void AddItems(CComboBox& combo, const char* const* items, int count) {
  for (int i = 0; i < count; ++i) combo.AddString(items[i]);
}

}  // namespace

CEquipSetDlg::CEquipSetDlg(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

void CEquipSetDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kCardCombo, m_comboCard);
  for (int k = 0; k < 4; ++k) {
    DDX_Control(dx, kStageCombo[k], m_comboStage[k]);
    DDX_Control(dx, kEncFreqCombo[k], m_comboEncFreq[k]);
  }
  DDX_Control(dx, kLinearUnitCombo, m_comboLinearUnit);
  DDX_Control(dx, kRotaryUnitCombo, m_comboRotaryUnit);
  DDX_Control(dx, kRealTimeCombo, m_comboRealTime);
  for (int k = 0; k < 4; ++k) DDX_Text(dx, kMotorPulseEdit[k], m_dbMotorPulse[k]);
  for (int k = 0; k < 4; ++k) DDX_Text(dx, kGuideEdit[k], m_dbGuide[k]);
  for (int k = 0; k < 4; ++k) DDX_Text(dx, kRatioEdit[k], m_dbMotorRatio[k]);
  for (int k = 0; k < 4; ++k) DDX_Text(dx, kFeedBackEdit[k], m_dbFeedBack[k]);
  for (int k = 0; k < 4; ++k) DDX_Text(dx, kErrorEdit[k], m_dbError[k]);
  DDX_Text(dx, kCheckTimeEdit, m_dbCheckTime);
}

BOOL CEquipSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  OnControl(kCardCombo, CBN_SELCHANGE, [this] { OnSelchangeCard(); });
  for (int k = 0; k < 4; ++k) OnControl(kStageCombo[k], CBN_SELCHANGE, [this, k] { OnSelchangeStage(k); });
  OnControl(kSaveButton, BN_CLICKED, [this] { OnSave(); });
  OnControl(kNextButton, BN_CLICKED, [this] { OnNext(); });

  SetTextsAndItems();

  m_comboCard.SetCurSel(0);
  for (int k = 0; k < 4; ++k) {
    m_comboStage[k].SetCurSel(0);
    m_comboEncFreq[k].SetCurSel(1);
  }
  m_comboLinearUnit.SetCurSel(0);
  m_comboRotaryUnit.SetCurSel(1);

  // Feedback fields that the model has no use for.
  const int model = g_nCtrler;
  if (model == 0 || model == 2) {
    for (int k = model == 0 ? 0 : 2; k < 4; ++k) {
      GetDlgItem(static_cast<int>(kFeedBackEdit[k]))->EnableWindow(FALSE);
      GetDlgItem(static_cast<int>(kErrorEdit[k]))->EnableWindow(FALSE);
      m_comboEncFreq[k].EnableWindow(FALSE);
    }
  }
  if (model == 0) m_comboRealTime.EnableWindow(FALSE);

  OnSelchangeCard();
  LoadCard(0);
  return TRUE;
}

void CEquipSetDlg::SetTextsAndItems() {
  const int lang = g_nLangVer;
  if (lang != 0 && lang != 1) return;
  SetWindowText(lang == 0 ? "Equipment Setting" : "设备设置");
  for (const Text& t : kLabels) SetDlgItemText(static_cast<int>(t.id), lang == 0 ? t.english : t.chinese);

  static const char* const kStage[2][2] = {{"Linear Stage", "Rotary Stage"}, {"平移台", "旋转台"}};
  static const char* const kEncFreq[2][2] = {{"1", "4"}, {"1倍频", "4倍频"}};
  static const char* const kLinearUnit[2][3] = {{"Pulse (P)", "Millimeter(mm)", "Micron(μm)"},
                                                {"脉冲 (P)", "毫米(mm)", "微米(μm)"}};
  static const char* const kRotaryUnit[2][2] = {{"Pulse (P)", "Angle(°)"}, {"脉冲 (P)", "角度(°)"}};
  static const char* const kRealTime[2][2] = {{"No", "Yes"}, {"否", "是"}};
  static const char* const kCard[2][2] = {{"No.1", "No.2"}, {"1号卡", "2号卡"}};
  for (int k = 0; k < 4; ++k) {
    AddItems(m_comboStage[k], kStage[lang], 2);
    AddItems(m_comboEncFreq[k], kEncFreq[lang], 2);
  }
  AddItems(m_comboLinearUnit, kLinearUnit[lang], 3);
  AddItems(m_comboRotaryUnit, kRotaryUnit[lang], 2);
  AddItems(m_comboRealTime, kRealTime[lang], 2);
  AddItems(m_comboCard, kCard[lang], g_nCardCount == 1 ? 1 : 2);
}

int CEquipSetDlg::SelectedCard() const { return m_comboCard.GetCurSel() == 1 ? 1 : 0; }

void CEquipSetDlg::LoadCard(int card) {
  m_dbCheckTime = g_dbCheckTime;
  if (card == 0) m_comboRealTime.SetCurSel(g_nInput);
  for (int k = 0; k < 4; ++k) {
    const int i = 4 * card + k;
    m_comboStage[k].SetCurSel(g_nEquip[i]);
    m_dbMotorPulse[k] = g_dbMotorPulse[i];
    m_dbGuide[k] = g_dbGuide[i];
    m_dbMotorRatio[k] = g_dbMotorRatio[i];
    m_dbFeedBack[k] = g_dbFeedBack[i];
    m_dbError[k] = g_dbError[i];
    if (g_nCtrler != 0) {
      const int freq = g_nEncFreq[i];
      if (freq == 1) m_comboEncFreq[k].SetCurSel(0);
      if (freq == 4) m_comboEncFreq[k].SetCurSel(1);
    }
  }
  if (card == 0) {
    const int rotary = g_nUnitCir;
    if (rotary == 0) m_comboRotaryUnit.SetCurSel(0);
    if (rotary == 3) m_comboRotaryUnit.SetCurSel(1);
    const int linear = g_nUnitLine;
    if (linear >= 0 && linear <= 2) m_comboLinearUnit.SetCurSel(linear);
  }
  for (int k = 0; k < 4; ++k) OnSelchangeStage(k);
  UpdateData(FALSE);
}

void CEquipSetDlg::OnSelchangeStage(int column) {
  // The screw lead means something on a linear stage only.
  GetDlgItem(static_cast<int>(kGuideEdit[column]))->EnableWindow(m_comboStage[column].GetCurSel() == 0);
}

void CEquipSetDlg::OnSelchangeCard() {
  const int card = SelectedCard();
  const int lang = g_nLangVer;
  if (lang == 0 || lang == 1) {
    const char* const* captions = card == 0 ? kCaptionsCard1[lang] : kCaptionsCard2[lang];
    for (int k = 0; k < 4; ++k) SetDlgItemText(static_cast<int>(kColumnCaption[k]), captions[k]);
    static const char* const kSave[2][2] = {{"No.1 Card Save(&S)", "1号卡参数保存(&S)"},
                                            {"No.2 Card Save(&S)", "2号卡参数保存(&S)"}};
    SetDlgItemText(static_cast<int>(kSaveButton), kSave[card][lang]);
    // The units, the hold and the check time belong to card 1 alone.
    const BOOL first = card == 0 ? TRUE : FALSE;
    GetDlgItem(static_cast<int>(kCheckTimeEdit))->EnableWindow(first);
    m_comboLinearUnit.EnableWindow(first);
    m_comboRotaryUnit.EnableWindow(first);
    m_comboRealTime.EnableWindow(first && g_nCtrler != 0);
  }
  LoadCard(card);
}

void CEquipSetDlg::OnSave() {
  if (!UpdateData(TRUE)) return;
  const int card = SelectedCard();
  // An axis whose lead, pulse count or ratio is not a positive number would have no pulse
  // equivalent: the page says which, and stores nothing.
  for (int k = 0; k < 4; ++k) {
    if (!EquipmentCanMove(m_comboStage[k].GetCurSel(), m_dbGuide[k], m_dbMotorPulse[k],
                          m_dbMotorRatio[k])) {
      ShowAxisSettingMsg(4 * card + k + 1);
      return;
    }
  }
  if (ConfirmSave() == IDCANCEL) return;
  if (card == 0) {
    const int rotary = m_comboRotaryUnit.GetCurSel();
    if (rotary == 0) g_nUnitCir = 0;
    if (rotary == 1) g_nUnitCir = 3;
    const int linear = m_comboLinearUnit.GetCurSel();
    if (linear >= 0 && linear <= 2) g_nUnitLine = linear;
    g_nInput = m_comboRealTime.GetCurSel();
  }
  for (int k = 0; k < 4; ++k) {
    const int i = 4 * card + k;
    g_nEquip[i] = m_comboStage[k].GetCurSel();
    g_dbError[i] = m_dbError[k];
    g_dbFeedBack[i] = m_dbFeedBack[k];
    g_dbGuide[i] = m_dbGuide[k];
    g_dbMotorPulse[i] = m_dbMotorPulse[k];
    g_dbMotorRatio[i] = m_dbMotorRatio[k];
    g_nEncFreq[i] = m_comboEncFreq[k].GetCurSel() == 0 ? 1 : 4;
  }
  for (int i = 0; i < kParamAxes; ++i) {
    if (g_nEquip[i] == 0) g_nUnit[i] = g_nUnitLine.load();
    if (g_nEquip[i] == 1) g_nUnit[i] = g_nUnitCir.load();
  }
  g_dbCheckTime = m_dbCheckTime;
  SaveSysParam();
}

void CEquipSetDlg::OnNext() {
  DeriveAxisParams();
  // A field that cannot be read keeps the page open (the data exchange has said why).
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
  COtherSetDlg other;
  RunWizardPage(other);
}
