// The application object and its initialisation.
#include "ui/PalometApp.h"

#include "core/SysParam.h"
#include "platform/classlib/DocTemplate.h"
#include "platform/win32/InitOrder.h"
#include "platform/win32/Language.h"
#include "ui/AboutDlg.h"
#include "ui/CtrlDlg.h"
#include "ui/MainFrame.h"
#include "ui/PalometDoc.h"
#include "ui/Screenshot.h"

CPalometApp theApp VEXO_INIT_APPLICATION;

// Bound here so the commands are in place before InitInstance runs.
CPalometApp::CPalometApp() {
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout);
  ON_COMMAND(ID_FILE_NEW, OnFileNew);
  ON_COMMAND(ID_FILE_OPEN, OnFileOpen);
  ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePrintSetup);
}

BOOL CPalometApp::InitInstance() {
  // The platform's own texts (message box buttons) follow the program's language.
  win32::SetUiLanguageSource(ProgramLanguage);
  AfxEnableControlContainer();
  Enable3dControls();
  // The key has to be set before the profile is read, since the profile holds the list of four
  // recent files.
  SetRegistryKey("Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);
  // The template built next uses these resources, and ProcessShellCommand makes the document,
  // frame and form from that template, so this order must stay.
  RegisterMainFrameResources();
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME_TEMPLATE, CPalometDoc::GetThisClass(),
                                        RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CCtrlDlg)));
  StartScreenshotFromEnvironment();
  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  if (!ProcessShellCommand(cmdInfo)) return FALSE;
  // The lines below use the main window without a further check.
  if (!m_pMainWnd) return FALSE;
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

int CPalometApp::ExitInstance() { return CWinApp::ExitInstance(); }

void CPalometApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}
