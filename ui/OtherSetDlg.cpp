// The other setting page and its template.
#include "ui/OtherSetDlg.h"

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/classlib/DialogResource.h"
#include "ui/EquipSetDlg.h"
#include "ui/SetupWizard.h"

namespace {

using namespace classlib;

struct Text {
  UINT id;
  const char* english;
  const char* chinese;
};

// Each id here must stand in the template built below, whose own English texts are overwritten
// from this table in languages 0 and 1. The save button's entry names card 1; OnSelchangeCard
// changes it to fit the selected card.
const Text kTexts[] = {
    {1244, "Card No.", "卡号"},
    {1292, "Parameter Setting", "参数设置"},
    {1293, "Decel Signal Logic", "减速信号有效电平"},
    {1294, "Limit Signal Logic", "限位信号有效电平"},
    {1049, "Alarm Signal Logic", "报警信号有效电平"},
    {1295, "Origin Signal Logic", "原点信号有效电平"},
    {1296, "Pulse Output Mode", "脉冲输出模式"},
    {1228, "Home Mode", "回零模式"},
    {COtherSetDlg::kUpButton, "Up(&U)", "上一步(&U)"},
    {COtherSetDlg::kSaveButton, "No.1 Card Save(&S)", "1号卡参数保存(&S)"},
    {COtherSetDlg::kNextButton, "Next(&N)", "下一步(&N)"},
};

void RegisterTemplate() {
  // The static's initialiser runs once per program run, so making a second page object registers
  // nothing again.
  static const bool registered = [] {
    DialogTemplate t;
    t.caption = "Other Setting";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.rect = Px(0, 0, 420, 330);
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    t.items = {LText("Card No.", 1244, Px(20, 14, 140, 18)),
               ComboBox(COtherSetDlg::kCardCombo, Px(180, 10, 120, 80), list),
               GroupBox("Parameter Setting", 1292, Px(10, 44, 400, 230))};
    struct Row {
      UINT label;
      const char* text;
      UINT combo;
    };
    const Row rows[] = {{1293, "Decel Signal Logic", COtherSetDlg::kSdLevelCombo},
                        {1294, "Limit Signal Logic", COtherSetDlg::kLimitLevelCombo},
                        {1049, "Alarm Signal Logic", COtherSetDlg::kAlarmLevelCombo},
                        {1295, "Origin Signal Logic", COtherSetDlg::kOriginLevelCombo},
                        {1296, "Pulse Output Mode", COtherSetDlg::kPulseModeCombo},
                        {1228, "Home Mode", COtherSetDlg::kHomeModeCombo}};
    // Six rows 32 pixels apart start at 70, so the last starts at 230, above the group box's end
    // at 274. Labels sit 4 pixels lower than their combo boxes to line up with the text in them.
    int y = 70;
    for (const Row& r : rows) {
      t.items.push_back(LText(r.text, r.label, Px(20, y + 4, 150, 18)));
      t.items.push_back(ComboBox(r.combo, Px(180, y, 200, 120), list));
      y += 32;
    }
    t.items.push_back(ComboBox(COtherSetDlg::kEncFreqCombo, Px(310, 10, 90, 80), list));
    // Only the visible bit is cleared: the control is still created, so DDX_Control finds it and
    // binds m_comboEncFreq.
    t.items.back().style &= ~static_cast<DWORD>(WS_VISIBLE);
    t.items.push_back(PushButton("Up(&U)", COtherSetDlg::kUpButton, Px(20, 288, 100, 28)));
    t.items.push_back(PushButton("No.1 Card Save(&S)", COtherSetDlg::kSaveButton, Px(130, 288, 150, 28)));
    t.items.push_back(DefPushButton("Next(&N)", COtherSetDlg::kNextButton, Px(290, 288, 110, 28)));
    RegisterDialogTemplate(COtherSetDlg::IDD, std::move(t));
    return true;
  }();
  (void)registered;
}

}  // namespace

COtherSetDlg::COtherSetDlg(CWnd* parent) : CDialog(IDD, parent) { RegisterTemplate(); }

// Binds the members to their controls and moves no values, so an UpdateData here changes no
// setting; the combo boxes are read and written directly.
void COtherSetDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kCardCombo, m_comboCard);
  DDX_Control(dx, kSdLevelCombo, m_comboSdLevel);
  DDX_Control(dx, kLimitLevelCombo, m_comboLimitLevel);
  DDX_Control(dx, kAlarmLevelCombo, m_comboAlarmLevel);
  DDX_Control(dx, kOriginLevelCombo, m_comboOriginLevel);
  DDX_Control(dx, kPulseModeCombo, m_comboPulseMode);
  DDX_Control(dx, kHomeModeCombo, m_comboHomeMode);
  DDX_Control(dx, kEncFreqCombo, m_comboEncFreq);
}

BOOL COtherSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  OnControl(kCardCombo, CBN_SELCHANGE, [this] { OnSelchangeCard(); });
  OnControl(kSaveButton, BN_CLICKED, [this] { OnSave(); });
  OnControl(kUpButton, BN_CLICKED, [this] { OnUp(); });
  OnControl(kNextButton, BN_CLICKED, [this] { OnNext(); });

  // The base call above has bound the combo boxes. Items must be added before anything is
  // selected, because a combo box can't select an item it doesn't have.
  SetTextsAndItems();
  m_comboCard.SetCurSel(0);
  const int model = g_nCtrler;
  if (model == 1 || model == 2) m_comboHomeMode.SetCurSel(0);
  // ZRV31 has no home modes to choose from.
  if (model == 0) m_comboHomeMode.EnableWindow(FALSE);
  LoadCard(0);
  // Selecting by code sends no CBN_SELCHANGE, so the handler is called by hand to give the save
  // button its caption.
  OnSelchangeCard();
  return TRUE;
}

void COtherSetDlg::SetTextsAndItems() {
  const int lang = g_nLangVer;
  if (lang != 0 && lang != 1) return;
  SetWindowText(lang == 0 ? "Other Setting" : "其它设置");
  for (const Text& t : kTexts) SetDlgItemText(static_cast<int>(t.id), lang == 0 ? t.english : t.chinese);

  // An item's position is the value stored in the arrays: 0 is low, 1 is high. Reordering these
  // lists would change the meaning of saved parameters.
  static const char* const kLevel[2][2] = {{"Low Level", "High Level"}, {"低电平", "高电平"}};
  static const char* const kPulse[2][2] = {{"Double Pulse", "Pulse/Direction"},
                                           {"双脉冲模式", "脉冲/方向模式"}};
  static const char* const kMode[2][6] = {{"Mode 0", "Mode 1", "Mode 2", "Mode 3", "Mode 4", "Mode 5"},
                                          {"模式 0", "模式 1", "模式 2", "模式 3", "模式 4", "模式 5"}};
  static const char* const kCard[2][2] = {{"No.1", "No.2"}, {"1号卡", "2号卡"}};
  for (CComboBox* combo : {&m_comboSdLevel, &m_comboLimitLevel, &m_comboAlarmLevel, &m_comboOriginLevel})
    for (const char* item : kLevel[lang]) combo->AddString(item);
  for (const char* item : kPulse[lang]) m_comboPulseMode.AddString(item);
  const int model = g_nCtrler;
  // Model 1 offers modes 0 and 1, model 2 all six, any other model none.
  const int modes = model == 1 ? 2 : model == 2 ? 6 : 0;
  for (int m = 0; m < modes; ++m) m_comboHomeMode.AddString(kMode[lang][m]);
  const int cards = g_nCardCount == 1 ? 1 : 2;
  for (int c = 0; c < cards; ++c) m_comboCard.AddString(kCard[lang][c]);
}

// No selection counts as the first card, so callers can use the result as an index without a
// check.
int COtherSetDlg::SelectedCard() const { return m_comboCard.GetCurSel() == 1 ? 1 : 0; }

void COtherSetDlg::LoadCard(int card) {
  // Four axes per card, counted from 0: card 1 starts at index 4.
  const int i = 4 * card;
  m_comboAlarmLevel.SetCurSel(g_nAlarmEffLev[i]);
  m_comboSdLevel.SetCurSel(g_nSdEffLev[i]);
  m_comboOriginLevel.SetCurSel(g_nOrgEffLev[i]);
  m_comboLimitLevel.SetCurSel(g_nElEffLev[i]);
  m_comboPulseMode.SetCurSel(g_nPulseType[i]);
  m_comboHomeMode.SetCurSel(g_nHomeType[i]);
}

// Puts the selected card's stored values in place of whatever was chosen, so choices not saved for
// the previous card are dropped.
void COtherSetDlg::OnSelchangeCard() {
  const int card = SelectedCard();
  const int lang = g_nLangVer;
  if (lang == 0 || lang == 1) {
    // Indexed by card first and language second, the other way round from the item tables in
    // SetTextsAndItems.
    static const char* const kSave[2][2] = {{"No.1 Card Save(&S)", "1号卡参数保存(&S)"},
                                            {"No.2 Card Save(&S)", "2号卡参数保存(&S)"}};
    SetDlgItemText(static_cast<int>(kSaveButton), kSave[card][lang]);
  }
  LoadCard(card);
  UpdateData(FALSE);
}

void COtherSetDlg::OnSave() {
  if (ConfirmSave() == IDCANCEL) return;
  const int card = SelectedCard();
  // The one shown value goes to the card's four axes, indexes 4 to 7 for the second card, so axes
  // that differed before become equal.
  for (int i = 4 * card; i < 4 * card + 4; ++i) {
    g_nAlarmEffLev[i] = m_comboAlarmLevel.GetCurSel();
    g_nElEffLev[i] = m_comboLimitLevel.GetCurSel();
    g_nSdEffLev[i] = m_comboSdLevel.GetCurSel();
    g_nOrgEffLev[i] = m_comboOriginLevel.GetCurSel();
    g_nHomeType[i] = m_comboHomeMode.GetCurSel();
    g_nPulseType[i] = m_comboPulseMode.GetCurSel();
  }
  SaveSysParam();
}

void COtherSetDlg::OnUp() {
  OnOK();
  CEquipSetDlg equipment;
  RunWizardPage(equipment);
}

void COtherSetDlg::OnNext() {
  // Nothing is read from the combo boxes here: choices made since the last Save don't enter the
  // arrays.
  ApplyAxisIoSettings();
  OnOK();
}
