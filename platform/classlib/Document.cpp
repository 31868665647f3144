// Documents: new, open and save through the archive, title and path, the stock save commands.
#include "platform/classlib/Document.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/FileDialog.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"
#include "platform/win32/MessageBox.h"

// Carries a document between memory and its file, with Serialize doing the conversion both ways
// through an archive over a byte string. The save commands and SaveModified all end in DoSave,
// which picks a path, calls OnSaveDocument and takes over the new path only after success. The
// modified flag links these steps: new, open and a finished save clear it, and SaveModified asks
// the user only while it is set.
CDocument::CDocument() {
  BindCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
  BindCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
}

CDocument::~CDocument() = default;

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR path) {
  QFile file(QString::fromUtf8(path ? path : ""));
  if (!file.open(QIODevice::ReadOnly)) {
    const std::string text = std::string("Cannot open the file ") + (path ? path : "") + ".";
    MessageBox(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  std::string bytes = file.readAll().toStdString();
  // The old contents go only after the file has been opened and read, so a file that cannot be
  // opened leaves the document as it was.
  DeleteContents();
  CArchive ar(CArchive::load, &bytes);
  Serialize(ar);
  // Cleared after Serialize, so that any change flagged during loading does not count as an edit.
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR path) {
  std::string bytes;
  CArchive ar(CArchive::store, &bytes);
  Serialize(ar);
  // Written beside the old file and renamed over it, so a failed save leaves the old one whole.
  QSaveFile file(QString::fromUtf8(path ? path : ""));
  // The && chain stops at the first failure, so a short write is never committed.
  const bool written = file.open(QIODevice::WriteOnly) &&
                       file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
                       file.commit();
  if (!written) {
    const std::string text = std::string("Cannot save the file ") + (path ? path : "") + ".";
    MessageBox(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  // A failed save returns earlier and leaves the flag set, so the user is asked again.
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  const std::string text = "Save changes to " + GetTitle().str() + "?";
  switch (MessageBox(nullptr, text.c_str(), nullptr, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return FALSE;
    // The answer is that of the save itself: cancelling the file dialog or failing to write also
    // keeps the document from being closed.
    case IDYES: return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString(), m_strPathName.IsEmpty());
    // Answering No allows the close without saving; the modified flag is not touched.
    default: return TRUE;
  }
}

void CDocument::SetTitle(LPCTSTR title) {
  m_strTitle = title;
  UpdateFrameTitles();
}

void CDocument::SetPathName(LPCTSTR path, BOOL addToMRU) {
  m_strPathName = path;
  // The title is the bare file name: "/data/plan.txt" gives "plan.txt".
  SetTitle(QFileInfo(QString::fromUtf8(path ? path : "")).fileName().toUtf8().constData());
  if (addToMRU)
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path);
}

void CDocument::UpdateFrameTitles() {
  // Only the main window's frame is updated, and only while this document is its active one.
  if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()); frame && frame->GetActiveDocument() == this)
    frame->OnUpdateFrameTitle(TRUE);
}

// A document without a path passes null, which makes DoSave ask for a name just as Save As does.
void CDocument::OnFileSave() { DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString(), FALSE); }

void CDocument::OnFileSaveAs() { DoSave(nullptr, TRUE); }

BOOL CDocument::DoSave(LPCTSTR path, BOOL replace) {
  std::string target = path ? path : "";
  if (target.empty() || replace) {
    CString filter, ext;
    if (m_pDocTemplate) {
      CString name;
      m_pDocTemplate->GetDocString(name, CDocTemplate::filterName);
      m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt);
      // Name "Plans" and extension ".pln" give "Plans|*.pln|"; the all-files entry added next
      // closes the list with its double bar. If either is missing, only the all-files entry is
      // offered.
      if (!name.IsEmpty() && !ext.IsEmpty()) filter = name + "|*" + ext + "|";
    }
    filter += "All Files (*.*)|*.*||";
    // The default extension goes without its dot: ".pln" becomes "pln", while "pln" stays as it
    // is.
    const std::string defExt = ext.IsEmpty() ? std::string() : ext.str().substr(ext.str()[0] == '.' ? 1 : 0);
    CFileDialog dialog(FALSE, defExt.empty() ? nullptr : defExt.c_str(), GetTitle(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       filter);
    if (dialog.DoModal() != IDOK) return FALSE;
    target = dialog.GetPathName().str();
  }
  if (!OnSaveDocument(target.c_str())) return FALSE;
  // Comes after the write, so a failed Save As keeps the old path and title.
  SetPathName(target.c_str());
  return TRUE;
}
