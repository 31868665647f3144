// The application: the one static object that starts the program. Its initialisation sets up
// the profile and its recent-file list, registers the single-document template of the empty
// document, the main frame and the control form, and lets the command line make the first
// document, which creates the frame (and with it the set-up wizard) and the form.
#pragma once

#include "platform/classlib/WinApp.h"

// The document template's resource: the English menu, the accelerators and the document strings.
constexpr UINT IDR_MAINFRAME_TEMPLATE = 128;

class CPalometApp : public CWinApp {
 public:
  CPalometApp();
  // TRUE when the frame was made and shown; FALSE when processing the command line failed.
  BOOL InitInstance() override;
  int ExitInstance() override;
  // The plain About box (the frame's own About takes the command first).
  void OnAppAbout();
};

extern CPalometApp theApp;
