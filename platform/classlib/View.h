// Views: the frame's main pane, showing a document. A form view is a view built from a dialog
// template, with the template's controls as its children and data exchange with its members,
// as a dialog has, but without the dialog's OK and Cancel ending: it lives as long as its frame.
//
// The frame makes its view from the context's class information (a creatable class), gives it
// the pane id AFX_IDW_PANE_FIRST and sizes it to what the bars leave; the view is told to set
// itself up once (OnInitialUpdate) before the frame is shown. Commands that reach the view go to
// its own handlers, then to its document.
#pragma once

#include <vector>

#include "platform/classlib/CmdTarget.h"
#include "platform/classlib/Dialog.h"
#include "platform/classlib/RuntimeClass.h"

class CDocument;
class CFrameWnd;
struct CCreateContext;

class CView : public CDialog, public CCmdTarget {
  DECLARE_DYNAMIC(CView)

 public:
  CView() = default;
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  CFrameWnd* GetParentFrame() const;

  // Makes the view's window as the pane of the frame; FALSE on failure.
  virtual BOOL CreateView(CFrameWnd* frame, UINT id, CCreateContext* context);
  // Once, after the frame and the view exist and before the frame is shown.
  virtual void OnInitialUpdate();
  // The document changed (hint as the document gives it); the base repaints.
  virtual void OnUpdate(CView* sender, LPARAM hint, void* hintObject);
  // Paints the view's document.
  virtual void OnDraw(CDC* dc) { (void)dc; }

  // The view's own handlers, then its document's.
  BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui, BOOL probe = FALSE) override;

 protected:
  void OnPaint() override;
  BOOL OnInitDialog() override { return TRUE; }
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override;

  CDocument* m_pDocument = nullptr;

 private:
  friend class CFrameWnd;
  friend class CDocument;
  BOOL m_bAutoDelete = FALSE;  // made by a frame: the object goes with its window
};

class CFormView : public CView {
  DECLARE_DYNAMIC(CFormView)

 public:
  explicit CFormView(UINT templateId) { m_templateId = templateId; }

  // Makes the template's window and controls in the frame; FALSE when the template is missing.
  BOOL CreateView(CFrameWnd* frame, UINT id, CCreateContext* context) override;
  // Fills the controls from the members (binding the member controls), then the base.
  void OnInitialUpdate() override;

 protected:
  void OnPaint() override { CWnd::OnPaint(); }
};
