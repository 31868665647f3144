// The main frame.
#include "ui/MainFrame.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/MotionTimer.h"
#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "core/TickMessageBox.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/FileDialog.h"
#include "platform/classlib/Gdi.h"
#include "resources/Resource.h"
#include "ui/AboutDlg.h"
#include "ui/DlgBar1.h"
#include "ui/DlgBar2.h"
#include "ui/DlgBar3.h"
#include "ui/ProgInputDlg.h"
#include "ui/ProgramFile.h"
#include "ui/ProgramLineText.h"
#include "ui/SetupWizard.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

namespace {

constexpr UINT kClockTimer = 0;
constexpr UINT kClockElapse = 50;  // ms
constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;

bool AnyMotionRuns() {
  return g_bProgramRun || g_bLineStepRun || g_bInterStepRun || g_bArcStepRun || g_bPanelHomeRun || g_bJogRun;
}

// One language's texts of the menu.
struct MenuTexts {
  const char *file, *newProgram, *open, *save, *saveAs, *print, *recent, *exit;
  const char *program, *add, *insert, *modify, *remove;
  const char *view, *toolBar, *statusBar, *controlBar;
  const char *help, *about;
};

const MenuTexts kEnglishMenu = {
    "File(&F)", "New(&N)\tCtrl+N", "Open(&O)...\tCtrl+O", "&Save(&S)\tCtrl+S", "Save &As(&A)...",
    "Print(&P)...\tCtrl+P", "Recent File", "Exit(&X)",
    "Program(&P)", "Add(&A)", "Insert(&I)", "Modify(&M)", "Delete(&D)",
    "View(&V)", "ToolBar(&T)", "Status Bar(&S)", "Control Bar(&C)",
    "Help(&H)", "About Vexo(&A)..."};
const MenuTexts kChineseMenu = {
    "文件(&F)", "新建(&N)\tCtrl+N", "打开(&O)...\tCtrl+O", "&保存(&S)\tCtrl+S", "另存为 &(&A)...",
    "打印(&P)...\tCtrl+P", "最近文件", "退出(&X)",
    "程序(&P)", "添加(&A)", "插入(&I)", "修改(&M)", "删除(&D)",
    "查看(&V)", "工具栏(&T)", "状态栏(&S)", "控制栏(&C)",
    "帮助(&H)", "关于 Vexo(&A)..."};

std::vector<MenuTemplateItem> MenuOf(const MenuTexts& t) {
  const MenuTemplateItem separator{MF_SEPARATOR, 0, "", {}};
  return {
      {MF_POPUP, 0, t.file,
       {{MF_STRING, ID_FILE_NEW_PROGRAM, t.newProgram, {}},
        {MF_STRING, ID_FILE_OPEN_PROGRAM, t.open, {}},
        {MF_STRING, ID_FILE_SAVE_PROGRAM, t.save, {}},
        {MF_STRING, ID_FILE_SAVE_PROGRAM_AS, t.saveAs, {}},
        separator,
        {MF_STRING, ID_FILE_PRINT, t.print, {}},
        separator,
        {MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, t.recent, {}},
        separator,
        {MF_STRING, ID_APP_EXIT, t.exit, {}}}},
      {MF_POPUP, 0, t.program,
       {{MF_STRING, ID_PROGRAM_ADD, t.add, {}},
        {MF_STRING, ID_PROGRAM_INSERT, t.insert, {}},
        {MF_STRING, ID_PROGRAM_MODIFY, t.modify, {}},
        {MF_STRING, ID_PROGRAM_DELETE, t.remove, {}}}},
      {MF_POPUP, 0, t.view,
       {{MF_STRING, ID_VIEW_TOOLBAR, t.toolBar, {}},
        {MF_STRING, ID_VIEW_STATUS_BAR, t.statusBar, {}},
        {MF_STRING, ID_VIEW_CONTROL_BAR, t.controlBar, {}}}},
      {MF_POPUP, 0, t.help, {{MF_STRING, ID_APP_ABOUT, t.about, {}}}},
  };
}

// The tool bar's buttons and their texts (the separator has none).
const UINT kToolBarButtons[] = {ID_FILE_NEW_PROGRAM, ID_FILE_OPEN_PROGRAM, ID_FILE_SAVE_PROGRAM, ID_SEPARATOR,
                                ID_APP_ABOUT, ID_VIEW_CONTROL_BAR};
const char* const kToolBarEnglish[] = {" New ", " Open ", " Save ", nullptr, " Help ", " Control "};
const char* const kToolBarChinese[] = {" 新建 ", " 打开 ", " 保存 ", nullptr, " 帮助 ", " 控制 "};

// The file dialogs of the program files: the same flags for all three, no overwrite question.
constexpr DWORD kProgramDialogFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;

std::optional<std::string> AskProgramPath(BOOL open, const char* title, CWnd* parent) {
  CFileDialog dialog(open, "vxq", "*.vxq", kProgramDialogFlags, kProgramFilter, parent);
  if (title) dialog.m_ofn.lpstrTitle = title;
  if (dialog.DoModal() != IDOK) return std::nullopt;
  return dialog.GetPathName().str();
}

}  // namespace

void RegisterMainFrameResources() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterMenuResource(128, MenuOf(kEnglishMenu));
  RegisterMenuResource(IDR_MENU_CHINESE, MenuOf(kChineseMenu));
  RegisterToolBarResource(IDR_TOOLBAR, ToolBarResource{16, 15, std::vector<UINT>(std::begin(kToolBarButtons),
                                                                                   std::end(kToolBarButtons))});
  RegisterAcceleratorResource(128, {{FCONTROL, 'N', ID_FILE_NEW},
                                    {FCONTROL, 'O', ID_FILE_OPEN},
                                    {FCONTROL, 'S', ID_FILE_SAVE},
                                    {FCONTROL, 'P', ID_FILE_PRINT}});
  RegisterStringResource(128, "Vexo\n\nVexo\n\n");
  std::string pane;
  if (!LoadString(ID_INDICATOR_NUM, pane)) RegisterStringResource(ID_INDICATOR_NUM, "NUM");
  RegisterAboutTemplate();
}

void ClearProgram() {
  g_strSavePath.clear();
  g_ProgramList.RemoveAll();
  g_TrackSegments.RemoveAll();
  for (int row = g_ProgramLines.GetCount() - 1; row >= 0; --row) ProgramListDeleteRow(row);
  ProgramListSetCurSel(-1);
  ProgramStep& e = g_EditStep;
  e = ProgramStep{};
  e.iCodeType = CODE_CON_PMOVE1;
  for (int k = 0; k < 4; ++k) {
    e.iAxes[k] = k + 1;
    e.dbDis[k] = 50;
    e.dbLowSpd[k] = 20;
    e.dbHighSpd[k] = 50;
    e.dbAccSpd[k] = 20;
  }
  if (g_pStatusBar) g_pStatusBar->Invalidate();
}

CMainFrame::CMainFrame() {
  RegisterMainFrameResources();
  // The docking bar floats in the kit's frame, which the operator can size.
  m_pFloatingFrameClass = RUNTIME_CLASS(CSCBMiniDockFrameWnd);
  ON_COMMAND(ID_FILE_NEW_PROGRAM, OnFileNewProgram);
  ON_COMMAND(ID_FILE_OPEN_PROGRAM, OnFileOpenProgram);
  ON_COMMAND(ID_FILE_SAVE_PROGRAM, OnFileSaveProgram);
  ON_COMMAND(ID_FILE_SAVE_PROGRAM_AS, OnFileSaveProgramAs);
  ON_COMMAND(ID_PROGRAM_ADD, OnProgramAdd);
  ON_COMMAND(ID_PROGRAM_INSERT, OnProgramInsert);
  ON_COMMAND(ID_PROGRAM_MODIFY, OnProgramModify);
  ON_COMMAND(ID_PROGRAM_DELETE, OnProgramDelete);
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout);
  ON_COMMAND(ID_VIEW_CONTROL_BAR, OnViewControlBar);
  ON_UPDATE_COMMAND_UI(ID_VIEW_CONTROL_BAR, OnUpdateViewControlBar);
}

CMainFrame::~CMainFrame() {
  if (TickBoxWindow() && TickBoxWindow() == m_hWnd) SetTickBoxWindow(nullptr);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZE;
  LoadSysParam();
  // Any language other than Chinese takes the English title, as it takes the English menu.
  m_strTitle = (g_nLangVer == 1 ? g_strTitleNameChs : g_strTitleNameEng).c_str();
  cs.text = nullptr;
  cs.rect = RECT{0, 0, kFrameWidth, kFrameHeight};
  RunStartupWizard();
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  const bool chinese = g_nLangVer == 1;
  if (chinese && m_menuChinese.LoadMenu(IDR_MENU_CHINESE)) SetMenu(&m_menuChinese);
  if (!CreateToolBar(chinese)) return -1;
  if (!m_wndStatusBar.Create(this)) return -1;
  const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_NUM};
  m_wndStatusBar.SetIndicators(indicators, 2);
  if (!CreateControlBar(chinese)) return -1;
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  m_wndMyBar1.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);
  DockControlBar(&m_wndMyBar1, AFX_IDW_DOCKBAR_LEFT);
  SetTimer(kClockTimer, kClockElapse);
  SetTickBoxWindow(m_hWnd);
  return 0;
}

BOOL CMainFrame::CreateToolBar(bool chinese) {
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) ||
      !m_wndToolBar.LoadToolBar(IDR_TOOLBAR))
    return FALSE;
  const char* const* texts = chinese ? kToolBarChinese : kToolBarEnglish;
  CSize largest(0, 0);
  {
    CClientDC dc(&m_wndToolBar);
    for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
      if (!texts[i]) continue;
      m_wndToolBar.SetButtonText(i, texts[i]);
      const CSize extent = dc.GetTextExtent(texts[i]);
      largest.cx = std::max(largest.cx, extent.cx);
      largest.cy = std::max(largest.cy, extent.cy);
    }
  }
  m_wndToolBar.SetSizes(CSize(std::max<LONG>(largest.cx, 16) + 8, 15 + largest.cy + 10), CSize(16, 15));
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  return TRUE;
}

BOOL CMainFrame::CreateControlBar(bool chinese) {
  if (!m_wndMyBar1.Create("MY Contrl Bar", this, CSize(769, 260), TRUE, IDC_CONTROL_BAR,
                          WS_CHILD | WS_VISIBLE | CBRS_TOP))
    return FALSE;
  m_wndMyBar1.SetBarStyle(m_wndMyBar1.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  if (!m_TabCtrl.Create(WS_CHILD | WS_VISIBLE | CCoolTabCtrl::TCS_DOWN, CRect(0, 0, 100, 100), &m_wndMyBar1,
                        IDC_CONTROL_TABS))
    return FALSE;
  m_TabCtrl.AddPage(RUNTIME_CLASS(CDlgBar_1), IDD_STATUS_PAGE, chinese ? " 多步运动 " : "Multi-Step Motion",
                    IDI_PAGE_PROGRAM);
  m_TabCtrl.AddPage(RUNTIME_CLASS(CDlgBar_2), IDD_SINGLE_MOVE_PAGE, chinese ? " 单步运动 " : " Single Step ",
                    IDI_PAGE_SINGLE);
  m_TabCtrl.AddPage(RUNTIME_CLASS(CDlgBar_3), CDlgBar_3::IDD, chinese ? " 其它功能 " : "Other Function",
                    IDI_PAGE_OTHER);
  m_TabCtrl.UpdateTabs();
  return TRUE;
}

void CMainFrame::OnTimer(UINT_PTR id) {
  if (id != kClockTimer) {
    CFrameWnd::OnTimer(id);
    return;
  }
  if (!m_wndStatusBar.m_hWnd) return;
  char clock[128] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(clock, sizeof clock, " %H:%M:%S   %A-%B-%d-%Y", &local);
  const int pane = m_wndStatusBar.CommandToIndex(ID_INDICATOR_NUM);
  if (pane >= 0) {
    CClientDC dc(&m_wndStatusBar);
    m_wndStatusBar.SetPaneInfo(pane, ID_INDICATOR_NUM, SBPS_NORMAL, dc.GetTextExtent(clock).cx);
    m_wndStatusBar.SetPaneText(pane, clock);
  }
  m_wndStatusBar.SetPaneText(0, g_strShownFile.c_str());
}

void CMainFrame::OnFileNewProgram() {
  if (AnyMotionRuns()) {
    ShowErrorMsg(kErrStopFirst);
    return;
  }
  ClearProgram();
}

void CMainFrame::OnFileOpenProgram() {
  if (AnyMotionRuns()) {
    ShowErrorMsg(kErrStopFirst);
    return;
  }
  if (OpenProgram(AskProgramPath(TRUE, nullptr, this)) != 0) return;
  ProgramListShowRows();
  if (g_pStatusBar) g_pStatusBar->Invalidate();
}

void CMainFrame::OnFileSaveProgram() {
  SaveProgram([this] { return AskProgramPath(FALSE, "Save", this); });
}

void CMainFrame::OnFileSaveProgramAs() { SaveProgramAs(AskProgramPath(FALSE, nullptr, this)); }

void CMainFrame::OnProgramAdd() { RunProgramInput(m_ProgInputDlg, kProgInputAdd); }

void CMainFrame::OnProgramInsert() { RunProgramInput(m_ProgInputDlg, kProgInputInsert); }

void CMainFrame::OnProgramModify() { RunProgramInput(m_ProgInputDlg, kProgInputModify); }

void CMainFrame::OnProgramDelete() { DeleteSelectedProgramStep(); }

void CMainFrame::OnAppAbout() {
  CAboutDlg about(true);
  about.DoModal();
}

void CMainFrame::OnViewControlBar() {
  ShowControlBar(&m_wndMyBar1, !m_wndMyBar1.IsVisible(), FALSE);
}

void CMainFrame::OnUpdateViewControlBar(CCmdUI* ui) {
  ui->Enable(TRUE);
  ui->SetCheck(m_wndMyBar1.IsVisible() ? 1 : 0);
}

void CMainFrame::OnClose() {
  int answer = IDYES;
  if (g_nLangVer == 0)
    answer = MessageBox(m_hWnd, "Are you sure to quit the program?", "Exit", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
  else if (g_nLangVer == 1)
    answer = MessageBox(m_hWnd, "您确定退出该程序?", "退出", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
  if (answer == IDNO) return;
  QuitApplication();
  CFrameWnd::OnClose();
}

void CMainFrame::OnDestroy() {
  KillTimer(kClockTimer);
  if (TickBoxWindow() == m_hWnd) SetTickBoxWindow(nullptr);
  CFrameWnd::OnDestroy();
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TICK_BOX) {
    ShowPendingTickBox(wParam);
    return 0;
  }
  return CFrameWnd::WindowProc(message, wParam, lParam);
}
