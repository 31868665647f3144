// The point-to-point move page of the single-move page: speed mode, motion mode (by distance or
// continuous), axis count 1-4 and per column the axis, distance and speeds. It shows and edits
// g_LineStep; the control form's Start builds the step from its members. GUI thread only.
#pragma once

#include "platform/classlib/DialogResource.h"

constexpr UINT IDD_PTOP_PAGE = 141;

class CPtoPMotionDlg : public CDialog {
 public:
  CPtoPMotionDlg();
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Enables the columns within the axis count; maximum speed and acceleration only when fast.
  void UpdateControls();
  // Radios and fields from g_LineStep.
  void LoadFromStep();
  BOOL SaveControls() { return UpdateData(TRUE); }

  int m_nSpeedMode = 0;   // 0 constant, 1 fast
  int m_nMotionMode = 0;  // 0 by distance, 1 continuous
  int m_nAxisCount = 1;   // 1..4
  int m_nAxis[4] = {0, 1, 2, 3};  // combo selections: axis number - 1
  double m_dbDis[4] = {};
  double m_dbLowSpd[4] = {};
  double m_dbHighSpd[4] = {};
  double m_dbAccSpd[4] = {};

  static constexpr int kCombo[4] = {1183, 1184, 1185, 1186};
  static constexpr int kDis[4] = {1048, 1067, 1068, 1069};
  static constexpr int kLow[4] = {1152, 1153, 1154, 1155};
  static constexpr int kHigh[4] = {1156, 1157, 1158, 1159};
  static constexpr int kAcc[4] = {1187, 1188, 1189, 1026};

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;
};

void RegisterPtoPPageTemplate();
