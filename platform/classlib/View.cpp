// Views and form views in their frame.
#include "platform/classlib/View.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>

#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/Gdi.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WindowObject.h"

// Ties views to their document and frame, and scrolls pages larger than the window. Commands try
// the view first and then its document. Bar actions and wheel turns all end in OnScroll, which
// works out a wanted position; ScrollToPosition clamps it, stores it in m_ptScroll and moves
// thumbs and child windows to match. UpdateBars runs when the page or window size changes, decides
// which bars are needed and also finishes in ScrollToPosition. A form view takes its page size
// from the window its template made, once, at creation.
IMPLEMENT_DYNAMIC(CView, CDialog)
IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

CView::~CView() {
  // The frame must drop its pointer to this view, and the way to the frame leads through the
  // window's parents, so this comes before DestroyWindow.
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
  // Set before the window exists, so that messages handled during creation already find the
  // document.
  m_pDocument = context ? context->m_pCurrentDoc : nullptr;
  CRect rect;
  frame->GetClientRect(&rect);
  return CWnd::Create("AfxWnd", "", WS_CHILD | WS_VISIBLE, rect, frame, id);
}

// The first update takes the same virtual path as later ones, so a derived view can do its filling
// in OnUpdate alone.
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
  // Cleared first so that a second call cannot queue a second delete. The delete itself is
  // deferred because the window's message handling may still be running in this object.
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
  // The page is the template as it was made, whatever room the frame gives the view later.
  CRect made;
  GetClientRect(&made);
  SetScrollSizes(MM_TEXT, made.Size());
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CFormView::OnInitialUpdate() {
  // The controls are filled from the members first, so that OnUpdate finds them set.
  UpdateData(FALSE);
  CView::OnInitialUpdate();
}

// ---------------------------------------------------------------------------------------------
// Scrolling.

namespace {

// The classic look for the bars, whatever the application's style.
QStyle* BarStyle() {
  // One style serves all bars, since QWidget::setStyle does not take ownership. The factory may
  // return null, which MakeBar checks.
  static QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
  return style;
}

UINT CodeOfAction(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return SB_ENDSCROLL;
  }
}

}  // namespace

CScrollView::~CScrollView() = default;  // the bars are children of the window's widget

void CScrollView::SetScrollSizes(int, SIZE total, SIZE page, SIZE line) {
  // Negative page sizes become 0, while page and line steps are stored as given: zero or less
  // there makes GetSteps derive them.
  m_totalLog = CSize(std::max<LONG>(total.cx, 0), std::max<LONG>(total.cy, 0));
  m_pageDev = page;
  m_lineDev = line;
  UpdateBars();
}

BOOL CScrollView::HasScrollBar(int bar) const {
  // Asks isHidden, not isVisible: a bar that was shown inside a still hidden window counts as
  // present, which matters while CreateView sets the sizes before ShowWindow.
  return bar >= 0 && bar < 2 && m_bars[bar] && !m_bars[bar]->isHidden();
}

CRect CScrollView::GetViewArea() const {
  CRect r;
  GetClientRect(&r);
  if (HasScrollBar(SB_VERT)) r.right = std::max(r.left, r.right - kScrollBarSize);
  if (HasScrollBar(SB_HORZ)) r.bottom = std::max(r.top, r.bottom - kScrollBarSize);
  return r;
}

QScrollBar* CScrollView::MakeBar(int bar) {
  if (m_bars[bar]) return m_bars[bar];
  auto* qbar = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, m_hWnd->widget);
  if (QStyle* style = BarStyle()) qbar->setStyle(style);
  qbar->setFocusPolicy(Qt::NoFocus);
  // The bar tells the view what the operator did; the view moves the page and the thumb.
  const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
  HWND self = m_hWnd;
  // Qt emits actionTriggered before it takes over the slider position as the value, so the
  // position set below decides where the thumb ends up. A handler may destroy the view during
  // SendMessage; the copied handle is therefore tested before any member is touched.
  QObject::connect(qbar, &QAbstractSlider::actionTriggered, qbar, [this, self, qbar, message, bar](int action) {
    if (!IsWindow(self)) return;
    const UINT code = CodeOfAction(action);
    ::SendMessage(self, message, MAKEWPARAM(code, qbar->sliderPosition()), 0);
    if (IsWindow(self) && m_bars[bar] == qbar)
      qbar->setSliderPosition(bar == SB_HORZ ? m_ptScroll.x : m_ptScroll.y);
  });
  QObject::connect(qbar, &QAbstractSlider::sliderReleased, qbar, [self, qbar, message] {
    if (!IsWindow(self)) return;
    ::SendMessage(self, message, MAKEWPARAM(SB_THUMBPOSITION, qbar->sliderPosition()), 0);
    // The first message may have destroyed the window, so the handle is tested again.
    if (IsWindow(self)) ::SendMessage(self, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  });
  m_bars[bar] = qbar;
  return qbar;
}

// Without given steps, a page is the whole view and a line a tenth of it: a 300 x 200 view scrolls
// by 300 x 200 and 30 x 20. The minimum of 1 keeps steps positive in an empty view.
void CScrollView::GetSteps(CSize view, CSize* page, CSize* line) const {
  *page = CSize(m_pageDev.cx > 0 ? m_pageDev.cx : std::max<LONG>(1, view.cx),
                m_pageDev.cy > 0 ? m_pageDev.cy : std::max<LONG>(1, view.cy));
  *line = CSize(m_lineDev.cx > 0 ? m_lineDev.cx : std::max<LONG>(1, page->cx / 10),
                m_lineDev.cy > 0 ? m_lineDev.cy : std::max<LONG>(1, page->cy / 10));
}

void CScrollView::UpdateBars() {
  // The flag stops a size message that arrives while the bars are being placed from starting a
  // second round.
  if (!m_hWnd || m_updating) return;
  m_updating = true;
  CRect client;
  GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  // A bar takes room from the other direction, which may then need its bar too.
  bool horz = false, vert = false;
  // Page 200 x 150 in a window of 200 x 100: the first pass finds only the vertical bar needed;
  // the second sees the width that bar takes and adds the horizontal one.
  for (int pass = 0; pass < 2; ++pass) {
    horz = m_totalLog.cx > w - (vert ? kScrollBarSize : 0);
    vert = m_totalLog.cy > h - (horz ? kScrollBarSize : 0);
  }
  const int viewW = std::max(0, w - (vert ? kScrollBarSize : 0));
  const int viewH = std::max(0, h - (horz ? kScrollBarSize : 0));
  // The range is the part of the page that does not fit, so a page 500 high in a view of 200
  // scrolls from 0 to 300.
  const CSize range(std::max<LONG>(0, m_totalLog.cx - viewW), std::max<LONG>(0, m_totalLog.cy - viewH));
  CSize page, line;
  GetSteps(CSize(viewW, viewH), &page, &line);
  const bool need[2] = {horz, vert};
  for (int bar : {SB_HORZ, SB_VERT}) {
    if (!need[bar]) {
      if (m_bars[bar]) m_bars[bar]->hide();
      continue;
    }
    QScrollBar* qbar = MakeBar(bar);
    const QSignalBlocker quiet(qbar);
    qbar->setRange(0, bar == SB_HORZ ? range.cx : range.cy);
    qbar->setPageStep(bar == SB_HORZ ? page.cx : page.cy);
    qbar->setSingleStep(bar == SB_HORZ ? line.cx : line.cy);
    if (bar == SB_HORZ) qbar->setGeometry(0, viewH, viewW, kScrollBarSize);
    else qbar->setGeometry(viewW, 0, kScrollBarSize, viewH);
    qbar->show();
    qbar->raise();
  }
  // With both bars shown, neither covers the square where they meet; a plain widget hides the page
  // there.
  if (horz && vert) {
    if (!m_corner) {
      m_corner = new QWidget(m_hWnd->widget);
      m_corner->setAutoFillBackground(true);
      QPalette palette = m_corner->palette();
      palette.setColor(QPalette::Window, QColor(gdi::ToRgb(GetSysColor(COLOR_BTNFACE))));
      m_corner->setPalette(palette);
    }
    m_corner->setGeometry(viewW, viewH, kScrollBarSize, kScrollBarSize);
    m_corner->show();
    m_corner->raise();
  } else if (m_corner) {
    m_corner->hide();
  }
  m_updating = false;
  // A larger view may show the page's end: the page comes back as far as needed.
  ScrollToPosition(m_ptScroll);
}

void CScrollView::ScrollToPosition(POINT wanted) {
  if (!m_hWnd) return;
  const CRect view = GetViewArea();
  // For that page, 450 becomes 300 and -20 becomes 0. The inner max keeps the upper bound from
  // falling below 0 when the page fits, as std::clamp requires.
  CPoint to(std::clamp<LONG>(wanted.x, 0, std::max<LONG>(0, m_totalLog.cx - view.Width())),
            std::clamp<LONG>(wanted.y, 0, std::max<LONG>(0, m_totalLog.cy - view.Height())));
  if (!HasScrollBar(SB_HORZ)) to.x = 0;
  if (!HasScrollBar(SB_VERT)) to.y = 0;
  // The distance must be taken before m_ptScroll is overwritten; it is what the child windows move
  // by, so going from 0 to 30 moves a child at 50 to 20.
  const int dx = to.x - m_ptScroll.x, dy = to.y - m_ptScroll.y;
  m_ptScroll = to;
  for (int bar : {SB_HORZ, SB_VERT})
    if (m_bars[bar]) {
      const QSignalBlocker quiet(m_bars[bar]);
      m_bars[bar]->setValue(bar == SB_HORZ ? to.x : to.y);
    }
  if (dx == 0 && dy == 0) return;
  // The page's windows move under the view, as the window's contents scroll.
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    QWidget* w = child->widget;
    w->move(w->x() - dx, w->y() - dy);
  }
  // The bars share their parent widget with the page's windows and must stay above them.
  for (const QPointer<QScrollBar>& qbar : m_bars)
    if (qbar) qbar->raise();
  if (m_corner) m_corner->raise();
  Invalidate();
}

void CScrollView::OnScroll(int bar, UINT code, int thumb) {
  CSize pages, lines;
  GetSteps(GetViewArea().Size(), &pages, &lines);
  const int page = bar == SB_HORZ ? pages.cx : pages.cy;
  const int line = bar == SB_HORZ ? lines.cx : lines.cy;
  const int end = bar == SB_HORZ ? m_totalLog.cx : m_totalLog.cy;
  int pos = bar == SB_HORZ ? m_ptScroll.x : m_ptScroll.y;
  switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_TOP: pos = 0; break;
    // The page's full size lies past the last position; ScrollToPosition clamps it, as it does any
    // step that overshoots.
    case SB_BOTTOM: pos = end; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = thumb; break;
    default: return;
  }
  ScrollToPosition(bar == SB_HORZ ? CPoint(pos, m_ptScroll.y) : CPoint(m_ptScroll.x, pos));
}

void CScrollView::OnWheel(int turn) {
  // Three lines a notch, down when the wheel turns towards the operator; sideways when the page
  // is only too wide.
  const int bar = HasScrollBar(SB_VERT) ? SB_VERT : HasScrollBar(SB_HORZ) ? SB_HORZ : -1;
  if (bar < 0 || turn == 0) return;
  // A turn of 240 is two notches, six lines; a turn smaller than 120 still counts as one notch.
  const int notches = std::max(1, std::abs(turn) / 120);
  for (int i = 0; i < notches * 3; ++i) OnScroll(bar, turn < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
}

BOOL CScrollView::PreTranslateMessage(MSG* msg) {
  // Takes wheel turns meant for child windows, so that the page scrolls with the mouse over a
  // control. The view's own wheel messages are left to WindowProc.
  if (msg->message == WM_MOUSEWHEEL && msg->hwnd != m_hWnd && IsChild(m_hWnd, msg->hwnd) &&
      (HasScrollBar(SB_HORZ) || HasScrollBar(SB_VERT))) {
    // Lists and combo boxes turn their own items.
    const std::string cls = msg->hwnd->cls ? msg->hwnd->cls->name : "";
    if (cls != "ListBox" && cls != "ComboBox") {
      // The cast restores the sign: a high word of 0xFF88 is -120, a turn towards the operator.
      OnWheel(static_cast<SHORT>(HIWORD(msg->wParam)));
      return TRUE;
    }
  }
  return CView::PreTranslateMessage(msg);
}

LRESULT CScrollView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      OnScroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam), static_cast<int>(HIWORD(wParam)));
      return 0;
    case WM_MOUSEWHEEL: OnWheel(static_cast<SHORT>(HIWORD(wParam))); return 0;
    case WM_SIZE: {
      // The base class handles the new size first, so the bars are fitted after a derived view's
      // own size handling, which may have changed the page.
      const LRESULT result = CView::WindowProc(message, wParam, lParam);
      UpdateBars();
      return result;
    }
    default: return CView::WindowProc(message, wParam, lParam);
  }
}
