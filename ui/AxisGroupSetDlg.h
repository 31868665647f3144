// The common part of the jog and home setting dialogs: a card combo that picks the group of four
// axes shown (card 1 axes 1-4, card 2 axes 5-8), rows of four double edits, one column per axis,
// each row bound to a per-axis parameter array, and a save button that stores the shown card's
// four axes into the parameters and rewrites sysparam.cfg. Edits of a card that is left without
// saving are dropped. GUI thread only.
#pragma once

#include <atomic>
#include <vector>

#include "platform/classlib/ComboBox.h"
#include "platform/classlib/Dialog.h"

class CAxisGroupSetDlg : public CDialog {
 public:
  // One row of edits: the four edit ids (axis columns 1-4) and the parameter array they show.
  struct Row {
    int ids[4];
    std::atomic<double>* param;
  };
  // A text of the dialog in English and Chinese; id 0 is the dialog's title.
  struct Text {
    int id;
    const char* eng;
    const char* chs;
  };

  // rows: start-up speed, maximum speed, acceleration and a distance, which a save judges
  // (ValuesCanBecomeMotion), then any further rows.
  CAxisGroupSetDlg(UINT templateId, UINT exitId, std::vector<Row> rows, std::vector<Text> texts, CWnd* parent);

  // Controls of both templates.
  static constexpr int kCardCombo = 1148;
  static constexpr int kSaveButton = 1123;
  static constexpr int kCaptionFirst = 1310;  // axis letters over the four columns, 1310-1313
  static constexpr int kRowLabelFirst = 1320;  // row labels, 1320 on
  static constexpr int kCardLabel = 1330;

  int SelectedCard() const { return m_nCard; }  // 1 or 2

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  // Rows of a dialog beyond its double rows (the home direction): shown from and stored into the
  // parameters of the axis with index axisIndex (axis number minus one) in column k.
  virtual void LoadExtra(int /*column*/, int /*axisIndex*/) {}
  virtual void StoreExtra(int /*column*/, int /*axisIndex*/) {}
  virtual void ExchangeExtra(CDataExchange* /*dx*/) {}

  CComboBox m_cardCombo;

 private:
  void OnCardChange();
  void OnSave();
  void LoadCard();  // the chosen card's four axes into the edits
  void SetCardTexts();  // column captions and the save button's text
  // Both dialogs' rows are start-up speed, maximum speed, acceleration and a distance (the jog
  // step, the home back-off). False, after the box, when a speed or acceleration of any axis is
  // not above 0 or, in pulses, not below the pulse limit (message 1), else when a distance is
  // past the cards' range (message 12).
  bool ValuesCanBecomeMotion() const;

  std::vector<Row> m_rows;
  std::vector<Text> m_texts;
  std::vector<double> m_values;  // row r, column k at r * 4 + k
  int m_nCard = 1;
  UINT m_exitId;
};
