// The application: start, message loop with idle passes, end; templates, command line, profile
// and recent files.
#include "platform/classlib/WinApp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>
#include <mutex>

#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/FileDialog.h"
#include "platform/classlib/Gdi.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/View.h"
#include "platform/win32/MessageBox.h"

namespace {

// Runs the program from start to exit. AfxWinMain finds the application through g_pApp, so the
// object must be constructed before it is called; it fills in the arguments and names, then calls
// InitInstance and Run. Run alternates idle passes with bursts of Qt events until the message
// queue reports a quit request, and ExitInstance then writes the recent files back. Opening a
// document goes through the first template. Each profile access works out the settings file anew
// from the current key and name, so those must be set before anything is read.
CWinApp* g_pApp = nullptr;  // the one application object; set by its constructor
std::string g_profileFolder;  // tests only; GUI thread

// Objects waiting to be deleted until no message of theirs is being handled. GUI thread only.
std::vector<std::function<void()>>& DeferredDeletes() {
  // Built on first use, so a deletion can be queued whatever the order in which static objects are
  // constructed.
  static std::vector<std::function<void()>> pending;
  return pending;
}

// A fresh QSettings per call, so a changed registry key or profile name takes effect at the next
// access. QSettings cannot be copied; returning the temporary directly constructs it in the
// caller.
QSettings Profile(const CWinApp& app) { return QSettings(QString::fromStdString(app.GetProfilePath()), QSettings::IniFormat); }

// QSettings takes the slash as the border between group and key: "Recent File List" and "File1"
// give the entry File1 in the section [Recent File List]. A null part counts as empty.
QString ProfileKey(LPCTSTR section, LPCTSTR entry) {
  return QString::fromUtf8(section ? section : "") + "/" + QString::fromUtf8(entry ? entry : "");
}

}  // namespace

namespace classlib {

void SetProfileFolderForTesting(const std::string& folder) { g_profileFolder = folder; }

// The queued call makes the deleter run from a later turn of the event loop, not inside the
// caller, which may be a member of the object to be deleted. Without a Qt application the deleter
// just waits in the list for the next RunDeferredDeletes.
void DeferDelete(std::function<void()> deleter) {
  DeferredDeletes().push_back(std::move(deleter));
  if (QCoreApplication::instance())
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { RunDeferredDeletes(); }, Qt::QueuedConnection);
}

void RunDeferredDeletes() {
  while (!DeferredDeletes().empty()) {
    // The batch is moved out before it runs because a deleter may call DeferDelete, and growing
    // the vector being walked would invalidate the loop. Deleters added meanwhile are picked up by
    // the next turn of the outer loop.
    auto pending = std::move(DeferredDeletes());
    DeferredDeletes().clear();
    for (auto& deleter : pending) deleter();
  }
}

}  // namespace classlib

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->m_pMainWnd : nullptr; }

// ---------------------------------------------------------------------------------------------
// Command line.

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
  const std::string p = param ? param : "";
  if (flag) {
    std::string lower = p;
    // Through unsigned char, because tolower is undefined for negative values, which plain char
    // can give for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "p") m_nShellCommand = FilePrint;
    else if (lower == "pt") m_nShellCommand = FilePrintTo;
    else if (lower == "dde") m_nShellCommand = FileDDE;
    else if (lower == "unregister" || lower == "unregserver") m_nShellCommand = AppUnregister;
    else if (lower == "embedding") { m_bRunEmbedded = TRUE; m_bShowSplash = FALSE; }
    else if (lower == "automation") { m_bRunAutomated = TRUE; m_bShowSplash = FALSE; }
    // A flag that matches none of the names is dropped without an error and never becomes the file
    // name.
    return;
  }
  if (m_strFileName.IsEmpty()) {
    m_strFileName = p;
    // Only the default command turns into opening, so "/p a.txt" still prints. For "/pt a.txt
    // Laser drv port" the file is a.txt and the next three arguments fill printer, driver and
    // port; they are taken only when /pt came before them.
    if (m_nShellCommand == FileNew) m_nShellCommand = FileOpen;
  } else if (m_nShellCommand == FilePrintTo) {
    if (m_strPrinterName.IsEmpty()) m_strPrinterName = p;
    else if (m_strDriverName.IsEmpty()) m_strDriverName = p;
    else if (m_strPortName.IsEmpty()) m_strPortName = p;
  }
}

// ---------------------------------------------------------------------------------------------
// Recent files.

CRecentFileList::CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size)
    : m_nStart(start), m_strSection(section), m_strEntryFormat(entryFormat), m_nSize(std::max(size, 0)) {}

CString CRecentFileList::operator[](int index) const {
  return index >= 0 && index < GetCount() ? CString(m_files[static_cast<size_t>(index)]) : CString();
}

// The old entry is erased before the new one goes in front, so a path occurs once; the comparison
// is exact, case included. With size 4 and A B C D, adding C gives C A B D, and then adding E
// gives E C A B and drops D.
void CRecentFileList::Add(LPCTSTR path) {
  if (!path || !*path || m_nSize == 0) return;
  const std::string p = path;
  m_files.erase(std::remove(m_files.begin(), m_files.end(), p), m_files.end());
  m_files.insert(m_files.begin(), p);
  if (GetCount() > m_nSize) m_files.resize(static_cast<size_t>(m_nSize));
}

void CRecentFileList::Remove(int index) {
  if (index >= 0 && index < GetCount()) m_files.erase(m_files.begin() + index);
}

void CRecentFileList::ReadList(CWinApp& app) {
  m_files.clear();
  for (int i = 0; i < m_nSize; ++i) {
    CString entry;
    entry.Format(m_strEntryFormat.GetString(), i + 1);
    CString value = app.GetProfileString(m_strSection, entry, "");
    // Missing entries close up: with only File1 and File3 stored, the list holds them at indexes 0
    // and 1.
    if (!value.IsEmpty()) m_files.push_back(value.str());
  }
}

void CRecentFileList::WriteList(CWinApp& app) const {
  for (int i = 0; i < m_nSize; ++i) {
    CString entry;
    entry.Format(m_strEntryFormat.GetString(), i + 1);
    // Slots past the end get a null value, which removes the entry. With size 4 and two files,
    // File3 and File4 are removed, so files dropped from the list do not return at the next
    // ReadList.
    app.WriteProfileString(m_strSection, entry, i < GetCount() ? m_files[static_cast<size_t>(i)].c_str() : nullptr);
  }
}

void CRecentFileList::UpdateMenu(CCmdUI* ui) {
  if (!ui || !ui->m_pMenu || !ui->m_pMenu->m_hMenu) return;
  HMENU menu = ui->m_pMenu->m_hMenu;
  auto& items = menu->items;
  if (ui->m_nIndex >= items.size()) return;
  // Must be taken on the first call, while the item still has the menu's own text; later the item
  // may show a file path.
  if (m_placeholder.empty()) m_placeholder = items[ui->m_nIndex].text;
  // Take out the items of the list, then put one per file (or the placeholder) in their place.
  const auto first = items.begin() + ui->m_nIndex;
  // Covers the run of this list's items left by the previous update and stops at a submenu or a
  // foreign id, so neighbouring items stay. The limit is at least one id, so the placeholder is
  // found even for a list of size 0.
  auto last = first;
  while (last != items.end() && !last->popup && last->id >= m_nStart + ID_FILE_MRU_FILE1 &&
         last->id < m_nStart + ID_FILE_MRU_FILE1 + static_cast<UINT>(std::max(m_nSize, 1)))
    ++last;
  const auto at = items.erase(first, last) - items.begin();
  std::vector<MenuObject::Item> made;
  for (int i = 0; i < GetCount(); ++i) {
    MenuObject::Item item;
    // The id carries the index. OnOpenRecentFile subtracts only ID_FILE_MRU_FILE1, so the two
    // agree for a start of 0, as LoadStdProfileSettings passes.
    item.id = ID_FILE_MRU_FILE1 + m_nStart + static_cast<UINT>(i);
    // Appended piece by piece: GCC 12 at -O3 falsely warns (-Wrestrict) on "&" + a temporary.
    item.text = "&";
    item.text += std::to_string(i + 1);
    item.text += " ";
    item.text += m_files[static_cast<size_t>(i)];
    made.push_back(std::move(item));
  }
  if (made.empty()) {
    MenuObject::Item item;
    // The placeholder keeps the first recent-file id, so the update handler bound to that id is
    // still reached and can put files here later.
    item.id = ID_FILE_MRU_FILE1 + m_nStart;
    item.text = m_placeholder;
    item.flags = MF_GRAYED;
    made.push_back(std::move(item));
  }
  items.insert(items.begin() + at, made.begin(), made.end());
}

// ---------------------------------------------------------------------------------------------
// Application.

CWinApp::CWinApp(LPCTSTR appName) {
  g_pApp = this;
  if (appName) {
    m_appName = appName;
    // These pointers refer to the buffer of m_appName, which therefore must not change afterwards.
    // With a null appName they stay null until AfxWinMain supplies a name.
    m_pszAppName = m_appName.c_str();
    m_pszProfileName = m_pszAppName;
  }
  BindCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, [this](UINT id) { OnOpenRecentFile(id); });
  // Bound to the first id only, since one call of UpdateMenu rebuilds the items of the whole list.
  BindUpdateCommandUI(ID_FILE_MRU_FILE1, [this](CCmdUI* ui) { OnUpdateRecentFileMenu(ui); });
  BindCommand(ID_APP_EXIT, [this] { OnAppExit(); });
}

CWinApp::~CWinApp() {
  // Templates are destroyed while AfxGetApp and the recent-file list still work, so code run by
  // their destruction can use both.
  m_templates.clear();
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  if (g_pApp == this) g_pApp = nullptr;
}

// Call it before LoadStdProfileSettings; otherwise the list is read from one folder and saved to
// another.
void CWinApp::SetRegistryKey(LPCTSTR key) {
  m_registryKey = key ? key : "";
  m_pszRegistryKey = m_registryKey.c_str();
}

// Key "Tools" and profile name "Editor" give <folder>/Tools/Editor.ini; without a key the folder
// level is left out.
std::string CWinApp::GetProfilePath() const {
  QString folder = g_profileFolder.empty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                           : QString::fromStdString(g_profileFolder);
  if (!m_registryKey.empty()) folder += "/" + QString::fromStdString(m_registryKey);
  const std::string name = m_pszProfileName ? m_pszProfileName : (m_appName.empty() ? "vexo" : m_appName);
  return (folder + "/" + QString::fromStdString(name) + ".ini").toStdString();
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) {
  bool ok = false;
  const int value = Profile(*this).value(ProfileKey(section, entry)).toString().toInt(&ok);
  // The default stands in for a missing entry and for text that is not wholly a number, such as
  // "12x". A stored -1 comes back as the largest UINT and is -1 again when converted to int.
  return static_cast<UINT>(ok ? value : defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
  return WriteProfileString(section, entry, std::to_string(value).c_str());
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) {
  const QVariant value = Profile(*this).value(ProfileKey(section, entry));
  // Only a missing entry gives the default; one stored as empty text returns an empty string.
  if (!value.isValid()) return CString(defaultValue ? defaultValue : "");
  return CString(value.toString().toUtf8().toStdString());
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
  QFileInfo file(QString::fromStdString(GetProfilePath()));
  QDir().mkpath(file.absolutePath());
  QSettings settings = Profile(*this);
  // A null entry removes the whole section, a null value just the one entry.
  if (!entry) settings.remove(QString::fromUtf8(section ? section : ""));
  else if (!value) settings.remove(ProfileKey(section, entry));
  else settings.setValue(ProfileKey(section, entry), QString::fromUtf8(value));
  // Writes to disk now, so that the status returned below reflects this write.
  settings.sync();
  return settings.status() == QSettings::NoError;
}

void CWinApp::LoadStdProfileSettings(UINT maxMru) {
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  if (maxMru == 0) return;
  // At most 16, the number of recent-file commands the constructor binds; a request for 20 gives
  // 16 entries.
  m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", static_cast<int>(std::min(maxMru, 16u)));
  m_pRecentFileList->ReadList(*this);
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList(*this);
}

// Changes the list in memory only; it reaches the profile through SaveStdProfileSettings, which
// ExitInstance calls.
void CWinApp::AddToRecentFileList(LPCTSTR path) {
  if (!m_pRecentFileList || !path || !*path) return;
  // Full paths, so that a file opened from elsewhere is the same entry.
  const QString absolute = QFileInfo(QString::fromUtf8(path)).absoluteFilePath();
  m_pRecentFileList->Add(absolute.toUtf8().constData());
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  if (docTemplate) m_templates.emplace_back(docTemplate);
}

CDocTemplate* CWinApp::GetFirstDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front().get(); }

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  for (size_t i = 0; i < m_args.size(); ++i) {
    const std::string& arg = m_args[i];
    // The leading character is stripped for flags, so a lone "-" arrives as an empty flag, which
    // ParseParam ignores.
    const bool flag = !arg.empty() && (arg[0] == '/' || arg[0] == '-');
    info.ParseParam(flag ? arg.c_str() + 1 : arg.c_str(), flag, i + 1 == m_args.size());
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew: {
      CDocTemplate* t = GetFirstDocTemplate();
      if (!t || !t->OpenDocumentFile(nullptr)) return FALSE;
      // A new document alone is not enough: without a main window the start counts as failed.
      return m_pMainWnd != nullptr;
    }
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
      // No printing here: the program starts as for the file, without printing it.
      return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::AppUnregister:
      return FALSE;  // nothing is registered, so there is nothing to undo; the program ends
    // FileDDE and FileNothing succeed without opening a document, so the caller must show its main
    // window itself.
    default:
      return TRUE;
  }
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR path) {
  CDocTemplate* t = GetFirstDocTemplate();
  return t ? t->OpenDocumentFile(path) : nullptr;
}

void CWinApp::OnFileNew() {
  if (CDocTemplate* t = GetFirstDocTemplate()) t->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  CString filter;
  if (CDocTemplate* t = GetFirstDocTemplate()) {
    CString name, ext;
    t->GetDocString(name, CDocTemplate::filterName);
    t->GetDocString(ext, CDocTemplate::filterExt);
    // Name "Text (*.txt)" and extension ".txt" give "Text (*.txt)|*.txt|", followed by the All
    // Files pair and the closing double bar. If either string is empty, only All Files is offered.
    if (!name.IsEmpty() && !ext.IsEmpty()) filter = name + "|*" + ext + "|";
  }
  filter += "All Files (*.*)|*.*||";
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter);
  if (dialog.DoModal() != IDOK) return;
  OpenDocumentFile(dialog.GetPathName());
}

void CWinApp::OnFilePrintSetup() {
  MessageBox(nullptr, "No printer is available on this system.", nullptr, MB_OK | MB_ICONINFORMATION);
}

BOOL CWinApp::OnOpenRecentFile(UINT id) {
  if (!m_pRecentFileList) return FALSE;
  const int index = static_cast<int>(id) - static_cast<int>(ID_FILE_MRU_FILE1);
  // A copy, so the path stays valid if opening the document reorders the list.
  const CString path = (*m_pRecentFileList)[index];
  if (path.IsEmpty()) return FALSE;
  // A file that cannot be opened any more leaves the list.
  if (!OpenDocumentFile(path)) m_pRecentFileList->Remove(index);
  // Handled even when the opening failed; FALSE is kept for a missing list or an index without a
  // file.
  return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* ui) {
  if (!m_pRecentFileList) {
    ui->Enable(FALSE);
    return;
  }
  m_pRecentFileList->UpdateMenu(ui);
}

void CWinApp::OnAppExit() {
  // Closing goes through the window's own WM_CLOSE handling rather than ending the loop directly.
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnCmdMsg(UINT id, int code, CCmdUI* ui, BOOL probe) { return HandleOwnCommand(id, code, ui, probe); }

BOOL CWinApp::OnIdle(long count) {
  if (count == 0)
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame && frame->m_hWnd) frame->OnIdleUpdateCmdUI();
  classlib::RunDeferredDeletes();
  // One pass per burst is enough here. An override that returns TRUE is called again at once with
  // the next count, and Run handles no events until it returns FALSE.
  return FALSE;
}

int CWinApp::Run() {
  std::shared_ptr<classlib::QtMessageQueue> queue = classlib::QtMessageQueue::Installed();
  if (!queue) queue = classlib::InstallQtMessageQueue();
  // Events in bursts, an idle pass after each, until the quit request (which may have come
  // before the loop started: it ends the loop at once).
  for (;;) {
    if (queue->QuitRequested()) break;
    for (long count = 0; OnIdle(count); ++count) {
    }
    // Checked again because an idle pass may itself request the quit, and the wait below would
    // then block until some other event came.
    if (queue->QuitRequested()) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return ExitInstance();
}

int CWinApp::ExitInstance() {
  SaveStdProfileSettings();
  classlib::RunDeferredDeletes();
  std::shared_ptr<classlib::QtMessageQueue> queue = classlib::QtMessageQueue::Installed();
  return queue ? queue->ExitCode() : 0;
}

int AfxWinMain(int argc, char** argv) {
  // QApplication keeps a reference to argc and uses the argv array for its whole life, hence the
  // statics. Qt may also remove its own options from them; working on a copy leaves argv complete
  // for m_args below.
  static int s_argc = 0;
  static std::vector<char*> s_argv;
  s_argc = argc;
  s_argv.assign(argv, argv + argc);
  s_argv.push_back(nullptr);
  std::unique_ptr<QApplication> made;
  if (!QApplication::instance()) made = std::make_unique<QApplication>(s_argc, s_argv.data());
  // The loop ends on the queue's quit request, not on Qt's own rule about the last window.
  QApplication::setQuitOnLastWindowClosed(false);
  classlib::InstallQtHandlers();
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  for (int i = 1; i < argc; ++i) app->m_args.emplace_back(argv[i]);
  if (!app->m_pszAppName) {
    // The application's title string, else the program's file name.
    static std::string name;
    if (!LoadString(AFX_IDS_APP_TITLE, name) || name.empty())
      name = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName().toStdString() : "vexo";
    app->m_pszAppName = name.c_str();
    if (!app->m_pszProfileName) app->m_pszProfileName = app->m_pszAppName;
  }
  int code = 0;
  if (!app->InitInstance()) {
    // The loop never runs in this case, so a window that InitInstance already made is destroyed
    // here.
    if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
    code = app->ExitInstance();
  } else {
    code = app->Run();
  }
  // Documents close while the QApplication still exists. The loop is over by now, so deletions
  // that closing queues are run explicitly below instead of waiting for a posted call.
  if (CDocTemplate* t = app->GetFirstDocTemplate()) t->CloseAllDocuments();
  classlib::RunDeferredDeletes();
  return code;
}
