// The main frame: the program's one top-level window. Before its window exists it loads the
// parameter file, takes the title of the language, fixes itself at 1024 x 768 and runs the
// set-up wizard (once per run). When created it builds the menu (English or Chinese), the tool
// bar, the status bar and the docking bar with the tab control and its three pages; it carries
// the program file and program editor commands, shows the clock and the program file in the
// status bar every 50 ms, shows the About box, asks before quitting and shows the boxes that
// the motion tick raises. GUI thread only.
#pragma once

#include "controls/CoolBar.h"
#include "controls/CoolTabCtrl.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/StatusBar.h"
#include "platform/classlib/ToolBar.h"
#include "ui/ProgInputDlg.h"

// Commands of the frame.
constexpr UINT ID_FILE_NEW_PROGRAM = 32782;
constexpr UINT ID_FILE_OPEN_PROGRAM = 32779;
constexpr UINT ID_FILE_SAVE_PROGRAM = 32780;
constexpr UINT ID_FILE_SAVE_PROGRAM_AS = 32781;
constexpr UINT ID_PROGRAM_ADD = 32777;
constexpr UINT ID_PROGRAM_INSERT = 32778;
constexpr UINT ID_PROGRAM_MODIFY = 32775;
constexpr UINT ID_PROGRAM_DELETE = 32776;
constexpr UINT ID_VIEW_CONTROL_BAR = 32771;
// Resources: the English menu is the template's (128), the Chinese one 216; the tool bar 128.
constexpr UINT IDR_MENU_CHINESE = 216;
constexpr UINT IDR_TOOLBAR = 128;
// Child ids of the docking bar and its tab control.
constexpr UINT IDC_CONTROL_BAR = 123;
constexpr UINT IDC_CONTROL_TABS = 125;
// The program files' dialogs.
inline constexpr const char* kProgramFilter = "Vexo(*.vxq)|*.vxq||";

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame();
  ~CMainFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // Commands.
  void OnFileNewProgram();
  void OnFileOpenProgram();
  void OnFileSaveProgram();
  void OnFileSaveProgramAs();
  void OnProgramAdd();
  void OnProgramInsert();
  void OnProgramModify();
  void OnProgramDelete();
  void OnAppAbout();
  void OnViewControlBar();
  void OnUpdateViewControlBar(CCmdUI* ui);

  CProgInputDlg m_ProgInputDlg;
  CCoolBar m_wndMyBar1;
  CCoolTabCtrl m_TabCtrl;
  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnTimer(UINT_PTR id) override;
  void OnClose() override;
  void OnDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL CreateToolBar(bool chinese);
  BOOL CreateControlBar(bool chinese);
  CMenu m_menuChinese;  // the window's menu for the frame's life in language 1
};

// The menus 128 and 216, the tool bar 128, the accelerators and document strings 128 and the
// About template (repeated calls change nothing).
void RegisterMainFrameResources();
// Empties the program, its rows (and the list box), the drawn path and the save path, and
// puts the editor's step back to its defaults. The caller has checked that no motion runs.
void ClearProgram();
