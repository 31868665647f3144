// The single-move page, second page of the main frame's tab control: an inner tab control with
// the point-to-point, linear and arc move pages, and the speed / position / feedback display of
// the four shown axes. Its initialisation starts the 5 ms motion timer. GUI thread only.
#pragma once

#include "platform/classlib/DialogResource.h"
#include "platform/classlib/RuntimeClass.h"
#include "ui/ArcInterpDlg.h"
#include "ui/LineInterpDlg.h"
#include "ui/PtoPMotionDlg.h"

constexpr UINT IDD_SINGLE_MOVE_PAGE = 131;
constexpr int IDC_MOVE_TABS = 1026;

class CDlgBar_2 : public CDialog {
  DECLARE_DYNCREATE(CDlgBar_2)

 public:
  CDlgBar_2();
  ~CDlgBar_2() override;

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  // Shows the page of the selected tab (0 point-to-point, 1 linear, 2 arc), hides the other two
  // and reloads the shown one from its step record.
  void OnSelchangeTab(NMHDR* nm, LRESULT* result);

  CArcInterpDlg m_ArcPage;
  CPtoPMotionDlg m_PtoPPage;
  CLineInterpDlg m_LinePage;
  HBITMAP m_hLogo = nullptr;  // owned
  CStatic m_Logo;
  CTabCtrl m_Tab;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

 private:
  // Clears the globals that point to this page and its label writer.
  void Unregister();
};

// The single-move page and its three move pages once it is initialised; null before and after.
extern CDlgBar_2* g_pMotionBar;
extern CPtoPMotionDlg* g_pPtoPPage;
extern CLineInterpDlg* g_pInterPage;
extern CArcInterpDlg* g_pArcPage;

void RegisterSingleMovePageTemplate();
