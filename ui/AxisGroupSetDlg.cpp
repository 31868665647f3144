// Card choice, loading and saving shared by the jog and home setting dialogs.
#include "ui/AxisGroupSetDlg.h"

#include "core/Messages.h"
#include "core/MotionValues.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/classlib/DataExchange.h"

namespace {

constexpr const char* kLettersCard1[4] = {"X", "Y", "Z", "T"};
constexpr const char* kLettersCard2[4] = {"A", "B", "C", "D"};

bool Chinese() { return g_nLangVer == 1; }

// Axis index (axis number minus one) of column k for card 1 or 2.
int AxisIndex(int card, int column) { return (card == 2 ? 4 : 0) + column; }

}  // namespace

CAxisGroupSetDlg::CAxisGroupSetDlg(UINT templateId, UINT exitId, std::vector<Row> rows, std::vector<Text> texts,
                                   CWnd* parent)
    : CDialog(templateId, parent),
      m_rows(std::move(rows)),
      m_texts(std::move(texts)),
      m_values(m_rows.size() * 4, 0.0),
      m_exitId(exitId) {}

BOOL CAxisGroupSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  OnControl(kCardCombo, CBN_SELCHANGE, [this] { OnCardChange(); });
  OnControl(kSaveButton, BN_CLICKED, [this] { OnSave(); });
  OnControl(m_exitId, BN_CLICKED, [this] { OnOK(); });

  bool chs = Chinese();
  for (const Text& t : m_texts) {
    const char* text = chs ? t.chs : t.eng;
    if (t.id == 0) SetWindowText(text);
    else SetDlgItemText(t.id, text);
  }
  SetDlgItemText(static_cast<int>(m_exitId), chs ? "退出(&E)" : "Exit (&E)");
  SetDlgItemText(kCardLabel, chs ? "卡号" : "Card No.");
  m_cardCombo.ResetContent();
  m_cardCombo.AddString(chs ? "1号卡" : "No.1");
  m_cardCombo.AddString(chs ? "2号卡" : "No.2");
  m_cardCombo.SetCurSel(0);
  m_nCard = 1;
  SetCardTexts();
  LoadCard();
  return TRUE;
}

void CAxisGroupSetDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, kCardCombo, m_cardCombo);
  for (size_t r = 0; r < m_rows.size(); ++r)
    for (int k = 0; k < 4; ++k) DDX_Text(dx, m_rows[r].ids[k], m_values[r * 4 + k]);
  ExchangeExtra(dx);
}

void CAxisGroupSetDlg::SetCardTexts() {
  const char* const* letters = m_nCard == 2 ? kLettersCard2 : kLettersCard1;
  for (int k = 0; k < 4; ++k) SetDlgItemText(kCaptionFirst + k, letters[k]);
  if (Chinese())
    SetDlgItemText(kSaveButton, m_nCard == 2 ? "2号卡参数保存(&S)" : "1号卡参数保存(&S)");
  else
    SetDlgItemText(kSaveButton, m_nCard == 2 ? "No.2 Card Save(&S)" : "No.1 Card Save(&S)");
}

void CAxisGroupSetDlg::LoadCard() {
  for (int k = 0; k < 4; ++k) {
    int a = AxisIndex(m_nCard, k);
    for (size_t r = 0; r < m_rows.size(); ++r) m_values[r * 4 + k] = m_rows[r].param[a].load();
    LoadExtra(k, a);
  }
  UpdateData(FALSE);
}

void CAxisGroupSetDlg::OnCardChange() {
  m_nCard = m_cardCombo.GetCurSel() == 1 ? 2 : 1;
  SetCardTexts();
  LoadCard();
}

void CAxisGroupSetDlg::OnSave() {
  if (!UpdateData(TRUE)) return;  // the exchange has shown what is wrong
  if (ConfirmSave() != IDOK) return;
  if (!ValuesCanBecomeMotion()) return;
  for (int k = 0; k < 4; ++k) {
    int a = AxisIndex(m_nCard, k);
    for (size_t r = 0; r < m_rows.size(); ++r) m_rows[r].param[a] = m_values[r * 4 + k];
    StoreExtra(k, a);
  }
  SaveSysParam();
}

bool CAxisGroupSetDlg::ValuesCanBecomeMotion() const {
  if (m_rows.size() < 4) return true;
  auto value = [this](int row, int k) { return m_values[static_cast<size_t>(row) * 4 + k]; };
  // The speeds of every axis first, then the distances, as a move's values are judged. Speeds
  // above 0 in every case; in pulses, and the distance, only where they can be converted (an
  // axis without a pulse equivalent has its moves refused until it has one).
  for (int k = 0; k < 4; ++k) {
    const int a = AxisIndex(m_nCard, k) + 1;
    const double low = value(0, k), high = value(1, k), acc = value(2, k);
    const bool speeds = low > 0 && high > 0 && acc > 0 &&
                        (!PulsesKnown(a) || (SpeedFits(AxisToPulse(a, low)) && SpeedFits(AxisToPulse(a, high)) &&
                                             AccelerationFits(AxisToPulse(a, acc))));
    if (!speeds) {
      ShowErrorMsg(kErrSpeedOutside);
      return false;
    }
  }
  for (int k = 0; k < 4; ++k) {
    const int a = AxisIndex(m_nCard, k) + 1;
    if (PulsesKnown(a) && !DistanceFits(AxisToPulse(a, value(3, k)))) {
      ShowErrorMsg(kErrMotionOutside);
      return false;
    }
  }
  return true;
}
