// The linear interpolation move page of the single-move page: 2 to 4 axes moving together at one
// vector speed. It shows and edits g_InterStep; the control form's Start builds the step from its
// members, the vector speeds going into slot 0. GUI thread only.
#pragma once

#include "platform/classlib/DialogResource.h"

constexpr UINT IDD_LINE_PAGE = 142;

class CLineInterpDlg : public CDialog {
 public:
  CLineInterpDlg();
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Columns 1 and 2 always, 3 and 4 within the axis count; the vector maximum speed and
  // acceleration only when fast.
  void UpdateControls();
  // Radios and fields from g_InterStep.
  void LoadFromStep();
  BOOL SaveControls() { return UpdateData(TRUE); }

  int m_nSpeedMode = 0;  // 0 constant, 1 fast
  int m_nAxisCount = 2;  // 2..4
  int m_nAxis[4] = {0, 1, 2, 3};  // combo selections: axis number - 1
  double m_dbLowSpd = 0;   // vector start-up speed (1011)
  double m_dbHighSpd = 0;  // vector maximum speed (1012)
  double m_dbAccSpd = 0;   // vector acceleration (1013)
  double m_dbDis[4] = {};

  static constexpr int kCombo[4] = {1183, 1184, 1185, 1186};
  static constexpr int kDis[4] = {1048, 1067, 1068, 1069};

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;
};

void RegisterLinePageTemplate();
