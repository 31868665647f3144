// Document templates: making documents and frames, and the single-document template's reuse.
#include "platform/classlib/DocTemplate.h"

#include <sstream>

#include "platform/classlib/Gdi.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"

// Ties a document class, a frame class and a view class to one resource id and builds them on
// demand. OpenDocumentFile makes the document first, then the frame, which gets the view class and
// the document through the create context, and only then fills the document and updates the frame.
// The single-document template owns its document through m_pOnlyDoc; later calls refill that same
// object. When a step of the first set-up fails, what was made before it is taken down again.
CDocTemplate::CDocTemplate(UINT resourceId, const CDocRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

// Walks the '\n' separated fields up to the index: with "Main\nSheet", docName gives "Sheet" and
// fileNewName gives FALSE with out left empty. A field that is present but empty can give TRUE, so
// callers that need text must also test for empty.
BOOL CDocTemplate::GetDocString(CString& out, DocStringIndex index) const {
  out.Empty();
  std::string text;
  if (!LoadString(m_nIDResource, text)) return FALSE;
  std::istringstream fields(text);
  std::string field;
  for (int i = 0; std::getline(fields, field, '\n'); ++i)
    if (i == index) {
      out = field;
      return TRUE;
    }
  return FALSE;
}

CDocument* CDocTemplate::CreateNewDocument() {
  CDocument* doc = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
  if (doc) doc->m_pDocTemplate = this;
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd*) {
  if (!m_pFrameClass) return nullptr;
  CWnd* made = m_pFrameClass->CreateObject();
  // The cast gives null both when nothing was made and when the class is not a frame; the delete
  // below copes with either.
  auto* frame = dynamic_cast<CFrameWnd*>(made);
  if (!frame) {
    delete made;
    return nullptr;
  }
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = doc;
  context.m_pNewDocTemplate = this;
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
    // A window made before the failure has gone already; the object goes too.
    delete frame;
    return nullptr;
  }
  // Set only after LoadFrame has succeeded, because the failure path above deletes the object
  // itself.
  frame->m_bAutoDelete = TRUE;
  return frame;
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
  if (doc && doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
}

CSingleDocTemplate::~CSingleDocTemplate() { CloseAllDocuments(); }

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL makeVisible) {
  bool created = false;
  CDocument* doc = m_pOnlyDoc;
  if (doc) {
    // Cancel or a failed save ends the call here, with the current document untouched.
    if (!doc->SaveModified()) return nullptr;
  } else {
    doc = CreateNewDocument();
    if (!doc) return nullptr;
    created = true;
  }
  CWinApp* app = AfxGetApp();
  CFrameWnd* frame = nullptr;
  if (created) {
    // Set before the frame is made, so that GetOnlyDocument already answers while the frame and
    // view are being created.
    m_pOnlyDoc = doc;
    frame = CreateNewFrame(doc, nullptr);
    if (!frame) {
      m_pOnlyDoc = nullptr;
      delete doc;
      return nullptr;
    }
    if (app && !app->m_pMainWnd) app->m_pMainWnd = frame;
  } else if (auto* main = dynamic_cast<CFrameWnd*>(app ? app->m_pMainWnd : nullptr)) {
    frame = main;
  }
  if (path == nullptr) {
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
    doc->SetTitle(name);
    if (!doc->OnNewDocument()) {
      // Only a document made by this call is thrown away; a reused one stays, along with its
      // frame.
      if (created) Discard(doc, frame);
      return nullptr;
    }
  } else {
    if (!doc->OnOpenDocument(path)) {
      if (created) Discard(doc, frame);
      return nullptr;
    }
    doc->SetPathName(path);
  }
  if (created && frame) frame->InitialUpdateFrame(doc, makeVisible);
  else if (frame) frame->OnUpdateFrameTitle(TRUE);
  return doc;
}

void CSingleDocTemplate::Discard(CDocument* doc, CFrameWnd* frame) {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == frame) app->m_pMainWnd = nullptr;  // no quit for a frame never shown
  if (frame) frame->DestroyWindow();
  if (m_pOnlyDoc == doc) m_pOnlyDoc = nullptr;
  delete doc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc) {
  CDocTemplate::RemoveDocument(doc);
  if (doc == m_pOnlyDoc) m_pOnlyDoc = nullptr;
}

BOOL CSingleDocTemplate::SaveAllModified() { return !m_pOnlyDoc || m_pOnlyDoc->SaveModified(); }

void CSingleDocTemplate::CloseAllDocuments() {
  CDocument* doc = m_pOnlyDoc;
  // Cleared before the delete, so that the template does not point at a document being destroyed.
  m_pOnlyDoc = nullptr;
  delete doc;
}
