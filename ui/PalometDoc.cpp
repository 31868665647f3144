// The empty document.
#include "ui/PalometDoc.h"

IMPLEMENT_DYNCREATE_DOCUMENT(CPalometDoc, CDocument)

BOOL CPalometDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

// Reads and writes nothing in the archive; the cast only avoids an unused-parameter warning.
void CPalometDoc::Serialize(CArchive& ar) { (void)ar; }
