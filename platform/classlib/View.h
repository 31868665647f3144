// Views: the frame's main pane, showing a document. A scroll view shows a page of a set size and
// scrolls it when the frame gives it less room: a horizontal and a vertical scroll bar appear
// along its bottom and right edges when the page is wider or taller than what the view shows,
// and the page moves under them (clicks on the bars' arrows and troughs, dragging the thumb,
// the mouse wheel). A form view is a scroll view built from a dialog template, with the
// template's controls as its children and data exchange with its members, as a dialog has, but
// without the dialog's OK and Cancel ending: it lives as long as its frame; its page is the
// template's size.
//
// The frame makes its view from the context's class information (a creatable class), gives it
// the pane id AFX_IDW_PANE_FIRST and sizes it to what the bars leave; the view is told to set
// itself up once (OnInitialUpdate) before the frame is shown. Commands that reach the view go to
// its own handlers, then to its document.
#pragma once

#include <QPointer>
#include <QScrollBar>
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

// Scroll messages of a window's scroll bars: wParam holds the scroll code in its low word and,
// for the thumb codes, the thumb's position in its high word.
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT SB_LINEUP = 0;
inline constexpr UINT SB_LINEDOWN = 1;
inline constexpr UINT SB_PAGEUP = 2;
inline constexpr UINT SB_PAGEDOWN = 3;
inline constexpr UINT SB_THUMBPOSITION = 4;
inline constexpr UINT SB_THUMBTRACK = 5;
inline constexpr UINT SB_TOP = 6;
inline constexpr UINT SB_BOTTOM = 7;
inline constexpr UINT SB_ENDSCROLL = 8;
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int MM_TEXT = 1;

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)

 public:
  CScrollView() = default;
  ~CScrollView() override;

  // The page's size in pixels (only MM_TEXT), and how far a click in a bar's trough and on its
  // arrow moves it; 0 takes a tenth of the page and a tenth of that.
  void SetScrollSizes(int mapMode, SIZE total, SIZE page = SIZE{0, 0}, SIZE line = SIZE{0, 0});
  CSize GetTotalSize() const { return m_totalLog; }
  // The page's point at the view's top-left corner.
  CPoint GetScrollPosition() const { return m_ptScroll; }
  // Moves the page so that its point lies at the view's top-left, as far as the page allows.
  void ScrollToPosition(POINT page);
  // The bar is shown (SB_HORZ or SB_VERT).
  BOOL HasScrollBar(int bar) const;
  // What the view shows of the page: its client area less the scroll bars, in client coordinates.
  CRect GetViewArea() const;
  static constexpr int kScrollBarSize = 16;  // pixels across a scroll bar

 protected:
  // A scroll bar's code as the bar sends it; the base moves the page by a line, a page, to the
  // thumb or to an end.
  virtual void OnScroll(int bar, UINT code, int thumb);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The mouse wheel over a button or a label of the page scrolls the page.
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  void UpdateBars();
  // How far a click in a bar's trough and on its arrow move the page, for a view of the size.
  void GetSteps(CSize view, CSize* page, CSize* line) const;
  QScrollBar* MakeBar(int bar);
  void OnWheel(int turn);
  CSize m_totalLog{0, 0};
  CSize m_pageDev{0, 0};
  CSize m_lineDev{0, 0};
  CPoint m_ptScroll{0, 0};
  // Children of the view's widget: they go with the window.
  QPointer<QScrollBar> m_bars[2];
  QPointer<QWidget> m_corner;  // the square where both bars meet
  bool m_updating = false;
};

class CFormView : public CScrollView {
  DECLARE_DYNAMIC(CFormView)

 public:
  explicit CFormView(UINT templateId) { m_templateId = templateId; }

  // Makes the template's window and controls in the frame, the template's size as the page;
  // FALSE when the template is missing.
  BOOL CreateView(CFrameWnd* frame, UINT id, CCreateContext* context) override;
  // Fills the controls from the members (binding the member controls), then the base.
  void OnInitialUpdate() override;

 protected:
  void OnPaint() override { CWnd::OnPaint(); }
};
