// Documents: the data a program's views show, with a title, a file path, a modified flag and
// the stock file commands Save and Save As. A document stores itself through Serialize into an
// archive over the file's bytes; a document that holds nothing writes an empty file.
//
// Document classes are made by document templates from their class information:
//   class CMyDoc : public CDocument { DECLARE_DYNCREATE_DOCUMENT(CMyDoc) ... };
//   IMPLEMENT_DYNCREATE_DOCUMENT(CMyDoc, CDocument)
#pragma once

#include <string>

#include "platform/classlib/AfxString.h"
#include "platform/classlib/CmdTarget.h"

class CDocument;
class CDocTemplate;

// The class information of a document class: its name and a way to make one.
struct CDocRuntimeClass {
  LPCSTR m_lpszClassName;
  CDocument* (*m_pfnCreateObject)();
  CDocument* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

#define DECLARE_DYNCREATE_DOCUMENT(name)         \
 public:                                          \
  static const CDocRuntimeClass* GetThisClass(); \
  static CDocument* CreateObject();

#define IMPLEMENT_DYNCREATE_DOCUMENT(name, base)                 \
  CDocument* name::CreateObject() { return new name; }           \
  const CDocRuntimeClass* name::GetThisClass() {                 \
    static const CDocRuntimeClass info{#name, &name::CreateObject}; \
    return &info;                                                \
  }

// The bytes of a document's file, for storing or for loading.
class CArchive {
 public:
  enum Mode { store = 0, load = 1 };
  CArchive(Mode mode, std::string* bytes) : m_mode(mode), m_bytes(bytes) {}
  BOOL IsStoring() const { return m_mode == store; }
  BOOL IsLoading() const { return m_mode == load; }
  // The file's bytes: read when loading, written when storing.
  std::string& Bytes() { return *m_bytes; }

 private:
  Mode m_mode;
  std::string* m_bytes;
};

class CDocument : public CCmdTarget {
 public:
  CDocument();
  ~CDocument() override;
  CDocument(const CDocument&) = delete;
  CDocument& operator=(const CDocument&) = delete;

  // A new, empty document: contents deleted, not modified. TRUE on success.
  virtual BOOL OnNewDocument();
  // Loads the file through Serialize; FALSE (after a box) when it cannot be read.
  virtual BOOL OnOpenDocument(LPCTSTR path);
  // Writes the file through Serialize, replacing the old one whole; FALSE (after a box) when it
  // cannot be written.
  virtual BOOL OnSaveDocument(LPCTSTR path);
  virtual void DeleteContents() {}
  virtual void Serialize(CArchive& ar) { (void)ar; }

  // Before the document is closed or replaced: asks whether to save a modified document.
  // FALSE when the operator cancels.
  virtual BOOL SaveModified();

  const CString& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCTSTR title);
  const CString& GetPathName() const { return m_strPathName; }
  // Sets the file path and the title (the file name); with addToMRU the path joins the
  // application's recent files.
  virtual void SetPathName(LPCTSTR path, BOOL addToMRU = TRUE);
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  // The stock commands: Save (asks for a name when the document has no path) and Save As.
  void OnFileSave();
  void OnFileSaveAs();
  // Saves to path, or asks for a name first when path is empty or replace is set. FALSE when
  // cancelled or the write failed.
  virtual BOOL DoSave(LPCTSTR path, BOOL replace = TRUE);

  // Tells the frames showing the document that its title changed.
  void UpdateFrameTitles();

 private:
  friend class CDocTemplate;
  friend class CSingleDocTemplate;
  CString m_strTitle;
  CString m_strPathName;
  BOOL m_bModified = FALSE;
  CDocTemplate* m_pDocTemplate = nullptr;
};
