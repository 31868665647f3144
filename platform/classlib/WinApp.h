// The application: the one object of the program that starts it (InitInstance), runs its message
// loop over Qt's event loop with an idle pass between bursts of events, and ends it
// (ExitInstance). It keeps the document templates, the main window, the recent-file list and the
// profile: a small settings file under the user's configuration folder, in a folder named after
// the registry key and a file named after the application.
//
// The program declares one static object of a class derived from CWinApp and calls AfxWinMain
// from main:
//   int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/AfxString.h"
#include "platform/classlib/CmdTarget.h"

class CWnd;
class CDocTemplate;

// The string resource with the application's name (used for box captions and the profile).
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
class CDocument;
class CWinApp;

// The command line as the class library reads it: a file name opens that file, /p and /pt print
// it, /dde, /Automation and /Embedding start the program for another one, and no file gives a
// new document.
class CCommandLineInfo {
 public:
  enum Shell { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing };
  virtual ~CCommandLineInfo() = default;
  // One argument (without its leading '/' or '-' when flag is set); last for the final one.
  virtual void ParseParam(const char* param, BOOL flag, BOOL last);

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  Shell m_nShellCommand = FileNew;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;
};

// The most recently used files, newest first, kept in a section of the profile with one entry
// per file ("File1", "File2", ...).
class CRecentFileList {
 public:
  CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size);

  int GetSize() const { return m_nSize; }
  int GetCount() const { return static_cast<int>(m_files.size()); }
  // The entry (empty beyond the last).
  CString operator[](int index) const;
  // Puts the path first; a path already in the list moves up; the oldest beyond the size drops.
  void Add(LPCTSTR path);
  void Remove(int index);
  void ReadList(CWinApp& app);
  void WriteList(CWinApp& app) const;
  // For the menu item of the first recent-file command: replaces the recent-file items of the
  // menu by one item per file ("&1 path" ...), or a disabled placeholder when there is none.
  void UpdateMenu(CCmdUI* ui);

 private:
  UINT m_nStart;
  CString m_strSection;
  CString m_strEntryFormat;
  int m_nSize;
  std::vector<std::string> m_files;
  std::string m_placeholder;  // the menu text shown when the list is empty
};

class CWinApp : public CCmdTarget {
 public:
  // The name of the application (null: the program's file name without its folder).
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance() { return TRUE; }
  // Runs the message loop until the quit request; returns ExitInstance's result.
  virtual int Run();
  // One idle pass; count is 0 for the first pass after a burst of events. TRUE asks for another.
  virtual BOOL OnIdle(long count);
  // After the loop: saves the profile settings; returns the exit code of the quit request.
  virtual int ExitInstance();

  // The old 3-D control library: nothing to do here; TRUE.
  BOOL Enable3dControls() { return TRUE; }
  BOOL Enable3dControlsStatic() { return TRUE; }
  void AfxEnableControlContainer() {}
  // The profile goes under this key (a folder of the configuration folder) from now on.
  void SetRegistryKey(LPCTSTR key);
  // Reads the recent-file list of maxMru entries (0: none) from the profile.
  void LoadStdProfileSettings(UINT maxMru = 4);
  void SaveStdProfileSettings();
  virtual void AddToRecentFileList(LPCTSTR path);

  // The profile.
  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
  // The settings file the profile is kept in.
  std::string GetProfilePath() const;

  // Templates (owned from now on) and the command line.
  void AddDocTemplate(CDocTemplate* docTemplate);
  CDocTemplate* GetFirstDocTemplate() const;
  void ParseCommandLine(CCommandLineInfo& info);
  // Carries out the parsed command: a new document, or opening the file; FALSE on failure.
  BOOL ProcessShellCommand(CCommandLineInfo& info);
  virtual CDocument* OpenDocumentFile(LPCTSTR path);

  // The stock commands that an application maps: New, Open (a file dialog with the template's
  // filter), Print Setup, the recent files, Exit.
  void OnFileNew();
  void OnFileOpen();
  void OnFilePrintSetup();
  BOOL OnOpenRecentFile(UINT id);
  void OnUpdateRecentFileMenu(CCmdUI* ui);
  void OnAppExit();

  CWnd* m_pMainWnd = nullptr;
  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszRegistryKey = nullptr;
  LPCTSTR m_pszProfileName = nullptr;
  int m_nCmdShow = 1;  // SW_SHOWNORMAL
  LPCTSTR m_lpCmdLine = "";
  std::vector<std::string> m_args;  // the arguments after the program's name
  CRecentFileList* m_pRecentFileList = nullptr;  // owned

  // Routes a command to the application's own handlers.
  BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui, BOOL probe = FALSE) override;

 private:
  std::string m_appName;
  std::string m_registryKey;
  std::string m_cmdLine;
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The program's start: makes the Qt application, installs the Qt message box and message queue,
// reads the command line, then InitInstance and Run (or ExitInstance when InitInstance fails).
int AfxWinMain(int argc, char** argv);

namespace classlib {
// Tests: the configuration folder the profile goes under (empty: the user's own).
void SetProfileFolderForTesting(const std::string& folder);
// Runs the objects whose deletion waits until no message of theirs is being handled.
void RunDeferredDeletes();
// Deletes the object once no message of its window is being handled (frames and views that go
// with their windows).
void DeferDelete(std::function<void()> deleter);
}  // namespace classlib
