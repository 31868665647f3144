// The program's document: empty. The program it edits lives in g_ProgramList and its files are
// handled by the frame's program commands; the document only completes the single-document
// template of the application.
#pragma once

#include "platform/classlib/Document.h"

class CPalometDoc : public CDocument {
  DECLARE_DYNCREATE_DOCUMENT(CPalometDoc)

 public:
  CPalometDoc() = default;
  BOOL OnNewDocument() override;
  // Stores and loads nothing.
  void Serialize(CArchive& ar) override;
};
