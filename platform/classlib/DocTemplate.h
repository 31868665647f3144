// Document templates: what a program registers to tell the class library which document, frame
// and view classes belong together, and under which resource id (the frame's menu, accelerators
// and the document's strings). A single-document template keeps one document and one frame at a
// time: New and Open reuse them.
//
// The document string of resource id (RegisterStringResource) has the fields, separated by '\n':
// window title, document name, new-file name, filter name, filter extension. Missing fields are
// empty; the document name "Untitled" is used when none is given.
#pragma once

#include "platform/classlib/Document.h"
#include "platform/classlib/FrameWnd.h"

class CDocTemplate {
 public:
  enum DocStringIndex { windowTitle = 0, docName = 1, fileNewName = 2, filterName = 3, filterExt = 4 };

  CDocTemplate(UINT resourceId, const CDocRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
  virtual ~CDocTemplate() = default;
  CDocTemplate(const CDocTemplate&) = delete;
  CDocTemplate& operator=(const CDocTemplate&) = delete;

  UINT GetResourceId() const { return m_nIDResource; }
  BOOL GetDocString(CString& out, DocStringIndex index) const;

  // Makes a document of the template's class (not yet initialised); null when it cannot be made.
  virtual CDocument* CreateNewDocument();
  // Makes a frame of the template's class for the document, with its view; null on failure
  // (nothing is left behind).
  virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  // A new document (path null) or the document of the file; null on failure.
  virtual CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) = 0;
  virtual void RemoveDocument(CDocument* doc);
  // TRUE when a document may be closed (asking to save it if modified).
  virtual BOOL SaveAllModified() = 0;
  virtual void CloseAllDocuments() = 0;

 protected:
  UINT m_nIDResource;
  const CDocRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
};

class CSingleDocTemplate : public CDocTemplate {
 public:
  using CDocTemplate::CDocTemplate;
  ~CSingleDocTemplate() override;

  // The first call makes the document and the frame (which becomes the application's main
  // window when it has none); later calls reuse them, asking to save a modified document first.
  CDocument* OpenDocumentFile(LPCTSTR path, BOOL makeVisible = TRUE) override;
  void RemoveDocument(CDocument* doc) override;
  BOOL SaveAllModified() override;
  void CloseAllDocuments() override;
  CDocument* GetOnlyDocument() const { return m_pOnlyDoc; }

 private:
  // Undoes a first document whose set-up failed: its frame and the document go.
  void Discard(CDocument* doc, CFrameWnd* frame);
  CDocument* m_pOnlyDoc = nullptr;  // owned
};
