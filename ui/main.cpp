// Vexo's entry point. The card libraries were loaded by the card dispatcher before main, and the
// application object theApp was built last of the static objects. Here the program's pictures
// are made loadable by id, then the class library's start makes the Qt application, installs
// the Qt-backed message box and message queue, and runs theApp: its initialisation creates the
// main frame (parameter file, set-up wizard, pages and control form) and its loop runs until the
// operator quits.
#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/WinApp.h"
#include "resources/Resources.h"
#include "ui/PalometApp.h"

int main(int argc, char** argv) {
  // The application object lives in the interface library; naming it here links it in.
  if (AfxGetApp() != &theApp) return 1;
  resources::InstallResources();
  return AfxWinMain(argc, argv);
}
