// The I/O panel page: its template, the lamp refresh on the page's timer, the output switches and
// the input enable boxes.
#include "ui/DlgBar3.h"

#include <string>

#include "core/CardDispatcher.h"
#include "core/MotionState.h"
#include "core/SysParam.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/DialogResource.h"
#include "resources/Resource.h"

using namespace classlib;

int g_nOutputState[24] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

IMPLEMENT_DYNCREATE(CDlgBar_3, CDialog)

namespace {

constexpr UINT kRefreshMs = 100;
constexpr COLORREF kBackground = RGB(64, 128, 128);

// Lamp states: 0 red, 1 green, 2 blue (the signal could not be read).
constexpr int kUnreadable = 2;

// Labels without a role of their own: inputs 1-16 at 1400 + n, outputs 1-16 at 1430 + n.
constexpr UINT kInputLabelBase = 1400;
constexpr UINT kOutputLabelBase = 1430;

struct Text {
  int id;
  const char* eng;
  const char* chs;
};
constexpr Text kTexts[] = {
    {1244, "Card No.", "卡号"},
    {1304, "Specific Inputs", "专用输入"},
    {1295, "Org", "原点"},
    {1051, "Effe.", "有效"},
    {1054, "Effe.", "有效"},
    {1057, "Effe.", "有效"},
    {1052, "Limit+", "正限位"},
    {1053, "Limit-", "负限位"},
    {1293, "Decel", "减速"},
    {1049, "Alarm", "报警"},
    {1305, "Standard Inputs", "通用输入"},
    {1306, "Standard Outputs", "通用输出"},
    {1307, " Description: Click the button to switch the signal output.", " 说明：单击按钮可以切换输出电平状态"},
    {1259, " Description:   Green Button =  ON, Red  Button =  OFF.", " 说明： 绿色 = 低电平， 红色 = 高电平"},
};

DialogTemplate MakeTemplate() {
  DialogTemplate t;
  t.style = WS_CHILD;
  t.rect = Px(0, 0, 610, 500);
  auto add = [&t](DialogItemTemplate item) { t.items.push_back(std::move(item)); };
  add(LText("Card No.", 1244, Px(10, 8, 60, 20)));
  add(ComboBox(CDlgBar_3::kCardCombo, Px(75, 5, 80, 80)));

  // Specific inputs: one row per axis, the alarm of the first axis below them.
  add(GroupBox("Specific Inputs", 1304, Px(5, 32, 340, 200)));
  add(CText("Org", 1295, Px(40, 50, 40, 18)));
  add(CText("Effe.", 1051, Px(80, 50, 40, 18)));
  add(CText("Limit+", 1052, Px(120, 50, 50, 18)));
  add(CText("Limit-", 1053, Px(170, 50, 50, 18)));
  add(CText("Effe.", 1054, Px(220, 50, 40, 18)));
  add(CText("Decel", 1293, Px(260, 50, 40, 18)));
  add(CText("Effe.", 1057, Px(300, 50, 40, 18)));
  const char* rows[4] = {"X", "Y", "Z", "T"};
  for (int k = 0; k < 4; ++k) {
    int y = 72 + k * 28;
    add(LText(rows[k], static_cast<UINT>(CDlgBar_3::kRowLabel[k]), Px(15, y + 2, 20, 18)));
    add(OwnerDrawButton("", static_cast<UINT>(CDlgBar_3::kOrgLamp[k]), Px(50, y, 20, 20)));
    add(AutoCheckBox("", static_cast<UINT>(CDlgBar_3::kEnableOrg[k]), Px(93, y + 2, 16, 16)));
    add(OwnerDrawButton("", static_cast<UINT>(CDlgBar_3::kLimitPlusLamp[k]), Px(135, y, 20, 20)));
    add(OwnerDrawButton("", static_cast<UINT>(CDlgBar_3::kLimitMinusLamp[k]), Px(185, y, 20, 20)));
    add(AutoCheckBox("", static_cast<UINT>(CDlgBar_3::kEnableLimit[k]), Px(233, y + 2, 16, 16)));
    add(OwnerDrawButton("", static_cast<UINT>(CDlgBar_3::kSdLamp[k]), Px(270, y, 20, 20)));
    add(AutoCheckBox("", static_cast<UINT>(CDlgBar_3::kEnableSd[k]), Px(313, y + 2, 16, 16)));
  }
  add(LText("Alarm", 1049, Px(15, 190, 45, 18)));
  add(OwnerDrawButton("", CDlgBar_3::kAlarmLamp, Px(60, 188, 20, 20)));
  add(AutoCheckBox("", CDlgBar_3::kEnableAlarm, Px(93, 190, 16, 16)));

  // Standard inputs, three columns of six.
  add(GroupBox("Standard Inputs", 1305, Px(355, 32, 250, 200)));
  for (int n = 1; n <= 18; ++n) {
    int x = 365 + ((n - 1) / 6) * 80, y = 55 + ((n - 1) % 6) * 28;
    UINT label = n >= 17 ? static_cast<UINT>(CDlgBar_3::kInputLabel17 + n - 17) : kInputLabelBase + n;
    add(LText(("IN" + std::to_string(n)).c_str(), label, Px(x, y + 2, 40, 18)));
    add(OwnerDrawButton("", static_cast<UINT>(CDlgBar_3::kInputLamp[n - 1]), Px(x + 42, y, 20, 20)));
  }

  // Standard outputs, four columns of six, below the inputs: beside them the docking bar leaves
  // too little width.
  add(GroupBox("Standard Outputs", 1306, Px(5, 240, 370, 200)));
  for (int n = 1; n <= 24; ++n) {
    int x = 15 + ((n - 1) / 6) * 90, y = 263 + ((n - 1) % 6) * 28;
    UINT label = n >= 17 ? static_cast<UINT>(CDlgBar_3::kOutputLabel17 + n - 17) : kOutputLabelBase + n;
    add(LText(("OUT" + std::to_string(n)).c_str(), label, Px(x, y + 3, 44, 18)));
    add(OwnerDrawButton("", static_cast<UINT>(CDlgBar_3::kOutputFirst + n - 1), Px(x + 46, y, 36, 22)));
  }

  add(LText(" Description: Click the button to switch the signal output.", 1307, Px(10, 450, 600, 18)));
  add(LText(" Description:   Green Button =  ON, Red  Button =  OFF.", 1259, Px(10, 473, 600, 18)));
  return t;
}

// A lamp state from a check result v and the configured active level L: red (0) when the input
// stands at its active level; -1 leaves the lamp as it is.
int SignalState(int v, int level) {
  if (v != 0 && v != 1) return kUnreadable;
  if (level != 0 && level != 1) return -1;
  return v ^ level;
}

// Sets the lamp's state (a negative state leaves it); repaints only when the state changed.
void Show(CIndicator& lamp, int state) {
  if (state < 0) return;
  const bool changed = lamp.GetLampState() != state;
  lamp.SetState(state);
  if (changed) lamp.Invalidate();
}

}  // namespace

void CDlgBar_3::RegisterTemplate() {
  static const bool registered = [] {
    RegisterDialogTemplate(IDD, MakeTemplate());
    return true;
  }();
  (void)registered;
}

CDlgBar_3::CDlgBar_3() : CDialog(IDD) {
  RegisterTemplate();
  m_brush.CreateSolidBrush(kBackground);
  for (int n = 1; n <= 24; ++n) g_CardDispatcher.outport_bit(1, n, 1);
}

CDlgBar_3::~CDlgBar_3() = default;

CIndicator* CDlgBar_3::Lamp(int id) {
  for (int k = 0; k < 4; ++k) {
    if (id == kOrgLamp[k]) return &m_orgLamp[k];
    if (id == kLimitPlusLamp[k]) return &m_limitPlusLamp[k];
    if (id == kLimitMinusLamp[k]) return &m_limitMinusLamp[k];
    if (id == kSdLamp[k]) return &m_sdLamp[k];
  }
  if (id == kAlarmLamp) return &m_alarmLamp;
  for (int n = 0; n < 18; ++n)
    if (id == kInputLamp[n]) return &m_inputLamp[n];
  return nullptr;
}

void CDlgBar_3::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kCardCombo, m_cardCombo);
  for (int k = 0; k < 4; ++k) {
    DDX_Control(dx, kOrgLamp[k], m_orgLamp[k]);
    DDX_Control(dx, kLimitPlusLamp[k], m_limitPlusLamp[k]);
    DDX_Control(dx, kLimitMinusLamp[k], m_limitMinusLamp[k]);
    DDX_Control(dx, kSdLamp[k], m_sdLamp[k]);
  }
  DDX_Control(dx, kAlarmLamp, m_alarmLamp);
  for (int n = 0; n < 18; ++n) DDX_Control(dx, kInputLamp[n], m_inputLamp[n]);
  for (int n = 0; n < 24; ++n) DDX_Control(dx, kOutputFirst + n, m_output[n]);
  DDX_CBIndex(dx, kCardCombo, m_nCardSel);
  for (int k = 0; k < 4; ++k) {
    DDX_Check(dx, kEnableOrg[k], m_bEnableOrg[k]);
    DDX_Check(dx, kEnableLimit[k], m_bEnableLimit[k]);
    DDX_Check(dx, kEnableSd[k], m_bEnableSd[k]);
  }
  DDX_Check(dx, kEnableAlarm, m_bEnableAlarm);
}

BOOL CDlgBar_3::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int k = 0; k < 4; ++k) m_bEnableOrg[k] = m_bEnableLimit[k] = m_bEnableSd[k] = 1;
  m_bEnableAlarm = 1;
  for (int k = 0; k < 4; ++k) {
    m_orgLamp[k].LoadBitmaps(IDB_IO_LAMP_RED, IDB_IO_LAMP_GREEN, IDB_IO_LAMP_BLUE);
    m_limitPlusLamp[k].LoadBitmaps(IDB_IO_LAMP_RED, IDB_IO_LAMP_GREEN, IDB_IO_LAMP_BLUE);
    m_limitMinusLamp[k].LoadBitmaps(IDB_IO_LAMP_RED, IDB_IO_LAMP_GREEN, IDB_IO_LAMP_BLUE);
    m_sdLamp[k].LoadBitmaps(IDB_IO_LAMP_RED, IDB_IO_LAMP_GREEN, IDB_IO_LAMP_BLUE);
  }
  m_alarmLamp.LoadBitmaps(IDB_IO_LAMP_RED, IDB_IO_LAMP_GREEN, IDB_IO_LAMP_BLUE);
  for (CIndicator& lamp : m_inputLamp) lamp.LoadBitmaps(IDB_IO_LAMP_RED, IDB_IO_LAMP_GREEN, IDB_IO_LAMP_BLUE);
  for (CBitmapButton& output : m_output) output.LoadBitmaps(IDB_OUTPUT_OFF);

  SetLanguageTexts();
  m_cardCombo.SetCurSel(0);
  m_nCardSel = 0;
  if (g_nCtrler != 2) {
    for (int n = 16; n < 18; ++n)
      if (CWnd* w = GetDlgItem(kInputLamp[n])) w->ShowWindow(SW_HIDE);
    for (int i = 0; i < 2; ++i)
      if (CWnd* w = GetDlgItem(kInputLabel17 + i)) w->ShowWindow(SW_HIDE);
  }
  if (g_nCtrler == 1) {
    for (int n = 17; n <= 24; ++n) {
      if (CWnd* w = GetDlgItem(kOutputFirst + n - 1)) w->ShowWindow(SW_HIDE);
      if (CWnd* w = GetDlgItem(kOutputLabel17 + n - 17)) w->ShowWindow(SW_HIDE);
    }
  }
  UpdateData(FALSE);

  OnControl(kCardCombo, CBN_SELCHANGE, [this] { OnCardChange(); });
  for (int n = 1; n <= 24; ++n) OnControl(static_cast<UINT>(kOutputFirst + n - 1), BN_CLICKED, [this, n] { OnOutput(n); });
  for (int k = 1; k <= 4; ++k) {
    OnControl(static_cast<UINT>(kEnableOrg[k - 1]), BN_CLICKED, [this, k] { OnEnable(0, k); });
    OnControl(static_cast<UINT>(kEnableLimit[k - 1]), BN_CLICKED, [this, k] { OnEnable(1, k); });
    OnControl(static_cast<UINT>(kEnableSd[k - 1]), BN_CLICKED, [this, k] { OnEnable(2, k); });
  }
  OnControl(kEnableAlarm, BN_CLICKED, [this] { OnEnableAlarm(); });
  SetTimer(kRefreshTimer, kRefreshMs);
  return TRUE;
}

void CDlgBar_3::SetLanguageTexts() {
  int language = g_nLangVer;
  if (language != 0 && language != 1) return;  // the template's texts, no card items
  for (const Text& t : kTexts) SetDlgItemText(t.id, language == 1 ? t.chs : t.eng);
  m_cardCombo.ResetContent();
  m_cardCombo.AddString(language == 1 ? "1号卡" : "No.1");
  if (g_nCardCount != 1) m_cardCombo.AddString(language == 1 ? "2号卡" : "No.2");
}

void CDlgBar_3::OnTimer(UINT_PTR id) {
  if (id != kRefreshTimer) {
    CDialog::OnTimer(id);
    return;
  }
  UpdateData(TRUE);
  RefreshInputs();
}

void CDlgBar_3::RefreshInputs() {
  const int card = CardItem() + 1;
  for (int bit = 1; bit <= 18; ++bit) {
    int r = g_CardDispatcher.checkin_bit(card, bit);
    // A high input shows red, a low one green; a failed read blue; anything else is left.
    int state = r == 1 ? 0 : r == 0 ? 1 : r == -1 ? kUnreadable : -1;
    Show(m_inputLamp[bit - 1], state);
  }
  for (int k = 0; k < 4; ++k) {
    const int axis = 4 * card - 3 + k;
    Show(m_orgLamp[k], SignalState(g_CardDispatcher.check_home(axis), g_nOrgEffLev[axis - 1]));
    Show(m_sdLamp[k], SignalState(g_CardDispatcher.check_SD(axis), g_nSdEffLev[axis - 1]));
    const int first = 4 * card - 3;
    if (k == 0)
      Show(m_alarmLamp, SignalState(g_CardDispatcher.check_alarm(first), g_nAlarmEffLev[first - 1]));

    // check_limit: 1 limit+ hit, -1 limit-, 2 both, 0 neither.
    const int l = g_CardDispatcher.check_limit(axis);
    const int level = g_nElEffLev[axis - 1];
    if (l != 1 && l != -1 && l != 2 && l != 0) {
      Show(m_limitPlusLamp[k], kUnreadable);
      Show(m_limitMinusLamp[k], kUnreadable);
    } else if (level == 0 || level == 1) {
      const int plusHit = (l == 1 || l == 2) ? 1 : 0;
      const int minusHit = (l == -1 || l == 2) ? 1 : 0;
      Show(m_limitPlusLamp[k], plusHit ^ level);
      Show(m_limitMinusLamp[k], minusHit ^ level);
    }
  }
}

void CDlgBar_3::OnCardChange() {
  UpdateData(TRUE);
  static constexpr const char* kCard1[4] = {"X", "Y", "Z", "T"};
  static constexpr const char* kCard2[4] = {"A", "B", "C", "D"};
  for (int k = 0; k < 4; ++k) SetDlgItemText(kRowLabel[k], CardItem() == 1 ? kCard2[k] : kCard1[k]);
}

void CDlgBar_3::OnOutput(int n) {
  const int level = 1 - g_nOutputState[n - 1];
  CBitmapButton& button = m_output[n - 1];
  button.LoadBitmaps(level == 0 ? IDB_OUTPUT_ON : IDB_OUTPUT_OFF);
  button.Invalidate();
  g_nOutputState[n - 1] = level;
  const int card = m_cardCombo.GetCurSel() == 0 ? 1 : 2;
  g_CardDispatcher.outport_bit(card, n, level);
}

void CDlgBar_3::OnEnable(int kind, int k) {
  UpdateData(TRUE);
  const int axis = k + (CardItem() == 1 ? 4 : 0);
  switch (kind) {
    case 0: g_CardDispatcher.enable_org(axis, m_bEnableOrg[k - 1]); break;
    case 1: g_CardDispatcher.enable_el(axis, m_bEnableLimit[k - 1]); break;
    default: g_CardDispatcher.enable_sd(axis, m_bEnableSd[k - 1]); break;
  }
}

void CDlgBar_3::OnEnableAlarm() {
  m_bEnableAlarm = m_bEnableAlarm ? 0 : 1;
  g_CardDispatcher.enable_alm(CardItem() == 1 ? 5 : 1, m_bEnableAlarm);
}

BOOL CDlgBar_3::OnEraseBkgnd(CDC* dc) {
  CRect rect;
  GetClientRect(&rect);
  dc->FillRect(&rect, &m_brush);
  return TRUE;
}

HBRUSH CDlgBar_3::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  CDialog::OnCtlColor(dc, wnd, type);
  return m_brush;
}
