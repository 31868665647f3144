// The arc interpolation move page of the single-move page: speed mode, vector speeds, the two
// axes with their arc centres, the angle and the ellipse ratio. It shows and edits g_ArcStep;
// the control form's Start builds the arc step from its members. GUI thread only.
#pragma once

#include "platform/classlib/DialogResource.h"

constexpr UINT IDD_ARC_PAGE = 177;

class CArcInterpDlg : public CDialog {
 public:
  CArcInterpDlg();
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Maximum speed and acceleration are editable only in speed mode 1.
  void EnableSpeedEdits();
  // Radios and fields from g_ArcStep; a code other than 73 or 74 shows no speed mode.
  void LoadFromStep();
  BOOL SaveControls() { return UpdateData(TRUE); }

  int m_nSpeedMode = 0;  // 0 constant, 1 fast
  int m_nAxis2 = 1;      // combo 1184: axis number - 1
  int m_nAxis1 = 0;      // combo 1183
  double m_dbAccSpd = 0;     // 1013
  double m_dbAngle = 0;      // 1014, degrees
  double m_dbHighSpd = 0;    // 1012
  double m_dbLowSpd = 0;     // 1011
  double m_dbEllipse = 0;    // 1015
  double m_dbCenter1 = 0;    // 1048, arc centre on axis 1
  double m_dbCenter2 = 0;    // 1067, arc centre on axis 2

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;
};

void RegisterArcPageTemplate();
