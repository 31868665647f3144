// The single-move page.
#include "ui/DlgBar2.h"

#include "core/MotionTimer.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "platform/classlib/DataExchange.h"
#include "ui/PageCommon.h"

using namespace classlib;

CDlgBar_2* g_pMotionBar = nullptr;
CPtoPMotionDlg* g_pPtoPPage = nullptr;
CLineInterpDlg* g_pInterPage = nullptr;
CArcInterpDlg* g_pArcPage = nullptr;

IMPLEMENT_DYNCREATE(CDlgBar_2, CDialog)

namespace {
const ControlText kTexts[] = {
    {1301, "Current Speed", "当前速度"},
    {1302, "Current Position", "指令位置"},
    {1303, "Feedback", "反馈位置"},
};
}  // namespace

void RegisterSingleMovePageTemplate() {
  if (FindDialogTemplate(IDD_SINGLE_MOVE_PAGE)) return;
  DialogTemplate t;
  t.style = WS_CHILD;
  t.rect = Dlu(0, 0, 630, 300);
  t.items = {
      TabControl("Tab1", IDC_MOVE_TABS, Dlu(0, 4, 426, 204)),
  };
  // The axis display side by side below the inner tab, the logo below it: beside the tab the
  // docking bar leaves too little width.
  AddAxisDisplayItems(t.items, 0, 212, false);
  t.items.push_back(BitmapPicture(IDC_LOGO, Dlu(0, 214 + kAxisGroupHeight + 4, 160, 75)));
  RegisterDialogTemplate(IDD_SINGLE_MOVE_PAGE, std::move(t));
}

CDlgBar_2::CDlgBar_2() : CDialog(IDD_SINGLE_MOVE_PAGE) { RegisterSingleMovePageTemplate(); }

CDlgBar_2::~CDlgBar_2() {
  Unregister();
  if (m_hLogo) DeleteObject(m_hLogo);
}

void CDlgBar_2::OnDestroy() {
  Unregister();
  CDialog::OnDestroy();
}

void CDlgBar_2::Unregister() {
  if (g_pMotionBar == this) {
    g_pMotionBar = nullptr;
    g_pPtoPPage = nullptr;
    g_pInterPage = nullptr;
    g_pArcPage = nullptr;
    SetUnitLabelWriter(UnitLabelPage::kSingleMove, nullptr);
  }
}

void CDlgBar_2::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_LOGO, m_Logo);
  DDX_Control(dx, IDC_MOVE_TABS, m_Tab);
}

BOOL CDlgBar_2::OnInitDialog() {
  CDialog::OnInitDialog();
  m_PtoPPage.Create(IDD_PTOP_PAGE, &m_Tab);
  m_LinePage.Create(IDD_LINE_PAGE, &m_Tab);
  m_ArcPage.Create(IDD_ARC_PAGE, &m_Tab);
  g_pPtoPPage = &m_PtoPPage;
  g_pInterPage = &m_LinePage;
  g_pArcPage = &m_ArcPage;
  g_pMotionBar = this;
  SetUnitLabelWriter(UnitLabelPage::kSingleMove, [this](int id, const char* text) { SetDlgItemText(id, text); });
  SetUnitLabels(1);
  StartMotionTimer();

  const int lang = g_nLangVer;
  SetControlTexts(*this, kTexts, lang);
  if (lang == 0 || lang == 1) {
    if (HBITMAP logo = LoadPageLogo(lang)) {
      if (m_hLogo) DeleteObject(m_hLogo);
      m_hLogo = logo;
      m_Logo.SetBitmap(m_hLogo);
    }
    m_Tab.InsertItem(0, lang == 0 ? "PtoP Motion" : "点位运动");
    m_Tab.InsertItem(1, lang == 0 ? "Linear Interpolation" : "直线插补");
    if (g_nCtrler == 2) m_Tab.InsertItem(2, lang == 0 ? "Circular Interpolation" : "圆弧插补");
  }
  m_PtoPPage.MoveWindow(10, 10, 730, 360);
  m_LinePage.MoveWindow(10, 10, 730, 360);
  m_ArcPage.MoveWindow(10, 10, 730, 360);
  m_PtoPPage.ShowWindow(SW_SHOW);
  m_LinePage.ShowWindow(SW_HIDE);
  m_ArcPage.ShowWindow(SW_HIDE);
  OnNotifyControl(IDC_MOVE_TABS, TCN_SELCHANGE, [this](NMHDR* nm, LRESULT* result) { OnSelchangeTab(nm, result); });
  SetTimer(0, 100);
  return TRUE;
}

BOOL CDlgBar_2::PreTranslateMessage(MSG* msg) {
  if (IsReturnKeyDown(msg)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

void CDlgBar_2::OnSelchangeTab(NMHDR*, LRESULT* result) {
  switch (m_Tab.GetCurSel()) {
    case 0:
      m_PtoPPage.ShowWindow(SW_SHOW);
      m_LinePage.ShowWindow(SW_HIDE);
      m_ArcPage.ShowWindow(SW_HIDE);
      m_PtoPPage.LoadFromStep();
      break;
    case 1:
      m_PtoPPage.ShowWindow(SW_HIDE);
      m_LinePage.ShowWindow(SW_SHOW);
      m_ArcPage.ShowWindow(SW_HIDE);
      m_LinePage.LoadFromStep();
      break;
    case 2:
      m_PtoPPage.ShowWindow(SW_HIDE);
      m_LinePage.ShowWindow(SW_HIDE);
      m_ArcPage.ShowWindow(SW_SHOW);
      m_ArcPage.LoadFromStep();
      break;
    default:
      break;
  }
  if (result) *result = 0;
}

void CDlgBar_2::OnTimer(UINT_PTR id) {
  ShowAxisValues(*this);
  CDialog::OnTimer(id);
}
