// File dialogs over Qt's file dialog, and their test answer.
#include "platform/classlib/FileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/classlib/WindowObject.h"

namespace {
// GUI thread only.
std::function<std::optional<std::string>(const classlib::FileDialogRequest&)> g_answer;

// Each '|' ends a part, even an empty one: "A|*.a||" gives "A", "*.a" and "". Text after the last
// '|' is kept as a part too.
std::vector<std::string> SplitFilter(const std::string& filter) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : filter) {
    if (c == '|') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}
}  // namespace

namespace classlib {

void SetFileDialogAnswerForTesting(std::function<std::optional<std::string>(const FileDialogRequest&)> answer) {
  g_answer = std::move(answer);
}

QStringList FileDialogNameFilters(const std::string& filter) {
  QStringList filters;
  const std::vector<std::string> parts = SplitFilter(filter);
  // Takes the parts in pairs; a last part without a partner is dropped, as is the empty third part
  // of "A|*.a||".
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;  // the closing "||"
    QString patterns = QString::fromUtf8(parts[i + 1].c_str());
    // Qt separates patterns by spaces: "*.a;*.b" becomes "*.a *.b".
    patterns.replace(';', ' ');
    filters << QString::fromUtf8(parts[i].c_str()) + " (" + patterns + ")";
  }
  return filters;
}

}  // namespace classlib

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter,
                         CWnd* parent)
    : m_bOpen(openFileDialog), m_defExt(defExt ? defExt : ""), m_fileName(fileName ? fileName : ""),
      m_filter(filter ? filter : ""), m_pParent(parent) {
  m_ofn.Flags = flags;
  // DoModal puts the dot in itself, so ".txt" is kept as "txt" to avoid a double dot.
  if (!m_defExt.empty() && m_defExt[0] == '.') m_defExt.erase(0, 1);
}

int CFileDialog::DoModal() {
  // Read from m_ofn only now, so the caller can set title, flags and folder between construction
  // and this call. The test answer and the real dialog both start from this request.
  classlib::FileDialogRequest request{m_bOpen != FALSE,
                                      m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (m_bOpen ? "Open" : "Save As"),
                                      m_filter,
                                      m_defExt,
                                      m_fileName,
                                      m_ofn.Flags,
                                      !m_bOpen && (m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0};
  std::optional<std::string> chosen;
  if (g_answer) {
    chosen = g_answer(request);
  } else {
    // The parent counts only while its window lives; otherwise the dialog opens without one.
    QWidget* parent = m_pParent && classlib::IsLiveWindow(m_pParent->m_hWnd) ? m_pParent->m_hWnd->widget->window() : nullptr;
    QFileDialog dialog(parent, QString::fromUtf8(request.title.c_str()));
    dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Without OFN_FILEMUSTEXIST an open dialog also accepts the name of a file that does not
    // exist.
    dialog.setFileMode(m_bOpen && (m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    const QStringList filters = classlib::FileDialogNameFilters(m_filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (m_ofn.lpstrInitialDir) dialog.setDirectory(QString::fromUtf8(m_ofn.lpstrInitialDir));
    // A name with wildcards only restricts what is listed, which the filter already does.
    if (!m_fileName.empty() && m_fileName.find_first_of("*?") == std::string::npos)
      dialog.selectFile(QString::fromUtf8(m_fileName.c_str()));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().front().toUtf8().toStdString();
  }
  // Cancel and an empty answer leave m_path as it was, so after a second, cancelled run the
  // getters still give the first choice.
  if (!chosen || chosen->empty()) return IDCANCEL;
  QFileInfo info(QString::fromUtf8(chosen->c_str()));
  // A relative name is resolved against the current directory. With the default extension "txt",
  // "notes" then becomes "notes.txt", while "notes.md" and "notes." stay as typed.
  QString path = info.absoluteFilePath();
  // A name typed without an extension gets the default one.
  if (!m_defExt.empty() && info.suffix().isEmpty() && !info.fileName().endsWith('.'))
    path += "." + QString::fromUtf8(m_defExt.c_str());
  m_path = path.toUtf8().toStdString();
  return IDOK;
}

CString CFileDialog::GetFileName() const {
  return QFileInfo(QString::fromUtf8(m_path.GetString())).fileName().toUtf8().toStdString();
}

// The extension comes without its dot, and only the last one counts: "a.tar.gz" gives "gz".
CString CFileDialog::GetFileExt() const {
  return QFileInfo(QString::fromUtf8(m_path.GetString())).suffix().toUtf8().toStdString();
}

// Cuts at the last dot only, so "a.tar.gz" gives "a.tar" and fits together with GetFileExt.
CString CFileDialog::GetFileTitle() const {
  return QFileInfo(QString::fromUtf8(m_path.GetString())).completeBaseName().toUtf8().toStdString();
}
