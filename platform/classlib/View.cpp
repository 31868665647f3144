// Views and form views in their frame.
#include "platform/classlib/View.h"

#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WindowObject.h"

IMPLEMENT_DYNAMIC(CView, CDialog)
IMPLEMENT_DYNAMIC(CFormView, CView)

CView::~CView() {
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr);
  if (m_hWnd) DestroyWindow();
  m_pDocument = nullptr;
}

CFrameWnd* CView::GetParentFrame() const {
  for (CWnd* w = GetParent(); w; w = w->GetParent())
    if (auto* frame = dynamic_cast<CFrameWnd*>(w)) return frame;
  return nullptr;
}

BOOL CView::CreateView(CFrameWnd* frame, UINT id, CCreateContext* context) {
  if (!frame || !frame->m_hWnd) return FALSE;
  m_pDocument = context ? context->m_pCurrentDoc : nullptr;
  CRect rect;
  frame->GetClientRect(&rect);
  return CWnd::Create("AfxWnd", "", WS_CHILD | WS_VISIBLE, rect, frame, id);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, void*) { Invalidate(TRUE); }

void CView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

BOOL CView::OnCmdMsg(UINT id, int code, CCmdUI* ui, BOOL probe) {
  if (HandleOwnCommand(id, code, ui, probe)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(id, code, ui, probe);
}

void CView::PostNcDestroy() {
  if (!m_bAutoDelete) return;
  m_bAutoDelete = FALSE;
  classlib::DeferDelete([this] { delete this; });
}

BOOL CFormView::CreateView(CFrameWnd* frame, UINT id, CCreateContext* context) {
  if (!frame || !frame->m_hWnd || !FindDialogTemplate(m_templateId)) return FALSE;
  m_pDocument = context ? context->m_pCurrentDoc : nullptr;
  if (!CDialog::Create(m_templateId, frame)) return FALSE;
  // The pane is a child of the frame with the pane id, whatever the template says.
  if (!m_hWnd->parent) ::SetParent(m_hWnd, frame->m_hWnd);
  m_hWnd->id = id;
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CFormView::OnInitialUpdate() {
  UpdateData(FALSE);
  CView::OnInitialUpdate();
}
