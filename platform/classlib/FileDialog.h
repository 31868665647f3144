// The file dialog of the class library over Qt's file dialog: an open or a save dialog with a
// filter text in the class library's form ("Vexo Files (*.vxq)|*.vxq||": name and pattern pairs
// separated by '|'), a default extension added to a chosen name that has none, an initial file
// name and a title. Tests answer the dialog through SetFileDialogAnswerForTesting.
#pragma once

#include <functional>
#include <optional>
#include <QStringList>
#include <string>

#include "platform/classlib/AfxString.h"
#include "platform/classlib/Dialog.h"

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// The parts of the dialog that its caller sets.
struct OPENFILENAME {
  DWORD Flags = 0;
  LPCTSTR lpstrTitle = nullptr;  // null: "Open" or "Save As"
  LPCTSTR lpstrInitialDir = nullptr;
};

class CFileDialog {
 public:
  CFileDialog(BOOL openFileDialog, LPCTSTR defExt = nullptr, LPCTSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr);
  virtual ~CFileDialog() = default;

  // IDOK when a file was chosen, IDCANCEL otherwise.
  virtual int DoModal();
  // The chosen file: full path, name with extension, extension, name without it.
  CString GetPathName() const { return m_path; }
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;

  OPENFILENAME m_ofn;

 private:
  BOOL m_bOpen;
  std::string m_defExt;
  std::string m_fileName;
  std::string m_filter;
  CWnd* m_pParent;
  CString m_path;
};

namespace classlib {

// What a file dialog asks, for a test to look at.
struct FileDialogRequest {
  bool open;
  std::string title;          // as shown
  std::string filter;         // the class library's filter text, as given
  std::string defaultExt;
  std::string initialName;
  DWORD flags;
  bool confirmOverwrite;      // the save dialog asks before replacing a file
};
// Answers every file dialog: a path (as the operator typed or picked it), or nullopt for Cancel.
// An empty function shows the real dialog again.
void SetFileDialogAnswerForTesting(std::function<std::optional<std::string>(const FileDialogRequest&)> answer);
// The filter text as Qt's name filters: one "name (patterns)" entry per pair.
QStringList FileDialogNameFilters(const std::string& filter);

}  // namespace classlib
