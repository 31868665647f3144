// The tab control with dialog pages: page and tab layout, tab drawing, page switching and the
// slide-in of a newly chosen page.
#include "controls/CoolTabCtrl.h"

#include <algorithm>
#include <string>

#include "platform/win32/InitOrder.h"

// Hosts child windows as pages, draws the tabs itself and switches pages on a click. AddPage
// stores a hidden page in m_PageList; callers then run UpdateTabs, which computes the tab
// rectangles, activates a page and repaints. OnLButtonDown tests the click against those stored
// rectangles and calls SetActivePage, which shows the page at once or starts a timer that lets
// OnTimer move it in step by step. Size changes run RecalcLayout again, and painting only reads
// what it stored. The slide counters are static, so they are common to the controls of this class.
IMPLEMENT_DYNCREATE(CCoolTabCtrl, CWnd)

namespace {

// The tab control's pens, made once before the program's main entry from fixed and system
// colours (GUI thread only). Drawing uses the white, black and button-shadow ones.
CPen g_penWhite VEXO_INIT_TAB_PENS{PS_SOLID, 1, RGB(255, 255, 255)};
CPen g_penBlack VEXO_INIT_TAB_PENS{PS_SOLID, 1, RGB(0, 0, 0)};
CPen g_penFace VEXO_INIT_TAB_PENS{PS_SOLID, 1, GetSysColor(COLOR_BTNFACE)};
CPen g_penLight VEXO_INIT_TAB_PENS{PS_SOLID, 1, GetSysColor(COLOR_3DLIGHT)};
CPen g_penShadow VEXO_INIT_TAB_PENS{PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW)};
CPen g_penDkShadow VEXO_INIT_TAB_PENS{PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW)};

// Serves both as the room GetPageRect leaves for the tabs and as the tab height in RecalcLayout,
// which keeps strip and page frame adjacent.
constexpr int kStripHeight = 23;  // pixels of the tab strip

// Removes the last n characters (not bytes) of a UTF-8 text.
void CutChars(std::string& s, int n) {
  // Each round first drops trailing continuation bytes (binary 10xxxxxx) and then the lead byte,
  // so a three-byte Chinese character goes whole and no broken sequence is left at the end.
  for (int i = 0; i < n && !s.empty(); ++i) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty()) s.pop_back();
  }
}

}  // namespace

int CCoolTabCtrl::s_nSlideStep = CCoolTabCtrl::kSlideSteps;
int CCoolTabCtrl::s_nSlideWidth = 0;

CCoolTabCtrl::CCoolTabCtrl() = default;

CCoolTabCtrl::~CCoolTabCtrl() {
  // Only windows made by the runtime-class AddPage are deleted here; a window passed in stays the
  // caller's. Icons are destroyed for both kinds, because AddPage loads them itself.
  for (auto& page : m_PageList) {
    if (page->m_bOwned && page->m_pWnd) {
      page->m_pWnd->DestroyWindow();
      delete page->m_pWnd;
    }
    if (page->m_hIcon) DestroyIcon(page->m_hIcon);
  }
  m_PageList.clear();
  m_Font.DeleteObject();
}

BOOL CCoolTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Example: style 0x5000000A stores 10, which is TCS_DOWN with TCS_ANIMATE, and hands 0x50000000
  // to the window.
  m_dwStyle = style & TCS_MASK;
  if (m_dwStyle == 0) m_dwStyle = TCS_UP;
  // The arrow is the window's cursor when the class names none.
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr,
                                    static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
  return CWnd::Create(cls, nullptr, (style & ~static_cast<DWORD>(TCS_MASK)) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect,
                      parent, id);
}

int CCoolTabCtrl::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // Face "宋体", 12 pixels high, normal weight, the simplified-Chinese character set, stroke
  // precision, draft quality, variable pitch: drawn without smoothing.
  QFont font(QString::fromUtf8("宋体"));
  font.setPixelSize(12);
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  font.setStyleStrategy(QFont::NoAntialias);
  m_Font.CreateFontIndirect(font);
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_Font)), 0);
  return 0;
}

void CCoolTabCtrl::OnDestroy() { CWnd::OnDestroy(); }

CoolTabPage* CCoolTabCtrl::AddPage(CWnd* page, LPCTSTR title, UINT iconId) {
  if (!page) return nullptr;
  auto record = std::make_unique<CoolTabPage>();
  record->m_pWnd = page;
  record->m_bOwned = FALSE;
  record->m_strTitle = title;
  record->m_hIcon = iconId ? static_cast<HICON>(LoadImage(iconId, IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR)) : nullptr;
  CRect area = GetPageArea();
  page->MoveWindow(&area, TRUE);
  page->ShowWindow(SW_HIDE);
  m_PageList.push_back(std::move(record));
  // The vector holds unique_ptrs, so this pointer stays valid when more pages are added, until the
  // control is destroyed.
  return m_PageList.back().get();
}

BOOL CCoolTabCtrl::AddPage(const CRuntimeClass* pageClass, UINT templateId, LPCTSTR title, UINT iconId) {
  // The cast gives null both for a failed creation and for a class that is not a dialog; deleting
  // null does nothing, so one branch covers both.
  CWnd* made = pageClass ? pageClass->CreateObject() : nullptr;
  auto* dialog = dynamic_cast<CDialog*>(made);
  if (!dialog) {
    delete made;
    return FALSE;
  }
  if (!dialog->Create(templateId, this)) {
    delete dialog;
    return FALSE;
  }
  CoolTabPage* record = AddPage(dialog, title, iconId);
  // The other overload marks its page as not owned, so the mark is changed afterwards; without it
  // the destructor would leave the dialog behind.
  record->m_bOwned = TRUE;
  return TRUE;
}

void CCoolTabCtrl::UpdateTabs() {
  // Layout comes first so that the page already has its place when it is shown.
  RecalcLayout();
  // With no pages the index stays -1, so a later call activates page 0 once there is one.
  SetActivePage(m_nActivePage < 0 ? 0 : m_nActivePage);
  Invalidate();
}

void CCoolTabCtrl::SetActivePage(int index) {
  if (index == m_nActivePage) return;
  if (CoolTabPage* old = GetPageWnd(m_nActivePage); old && old->m_pWnd) old->m_pWnd->ShowWindow(SW_HIDE);
  CoolTabPage* page = GetPageWnd(index);
  if (!page) return;
  m_nActivePage = index;
  // An animated page is not shown here: the first timer tick shows it, near the left end of its
  // path.
  if (m_dwStyle & TCS_ANIMATE) SetTimer(kSlideTimer, kSlideElapse);
  else page->m_pWnd->ShowWindow(SW_SHOW);
}

CoolTabPage* CCoolTabCtrl::GetPageWnd(int index) const {
  if (index < 0 || index >= GetPageCount()) return nullptr;
  return m_PageList[static_cast<size_t>(index)].get();
}

void CCoolTabCtrl::SetAnimation(BOOL animate) {
  // Counts from the next page change; a slide under way runs to its end, since OnTimer does not
  // look at this bit.
  if (animate) m_dwStyle |= TCS_ANIMATE;
  else m_dwStyle &= ~static_cast<DWORD>(TCS_ANIMATE);
}

void CCoolTabCtrl::SetTabPosition(int position) {
  m_dwStyle &= ~static_cast<DWORD>(TCS_UP | TCS_DOWN);
  m_dwStyle |= position == TCS_DOWN ? TCS_DOWN : TCS_UP;
  UpdateTabs();
}

void CCoolTabCtrl::SetEqualTabWidth(BOOL equal) {
  if (equal) m_dwStyle |= TCS_MONOSPACE;
  else m_dwStyle &= ~static_cast<DWORD>(TCS_MONOSPACE);
  UpdateTabs();
}

CRect CCoolTabCtrl::GetPageRect() const {
  CRect r;
  GetClientRect(&r);
  // Example for a 200 x 100 client area: tabs at the bottom give (2, 2, 198, 77), tabs on top give
  // (2, 23, 198, 98).
  if (m_dwStyle & TCS_DOWN) {
    r.left += 2;
    r.right -= 2;
    r.top += 2;
    r.bottom -= kStripHeight;
  } else if (m_dwStyle & TCS_UP) {
    r.left += 2;
    r.right -= 2;
    r.top += kStripHeight;
    r.bottom -= 2;
  }
  return r;
}

CRect CCoolTabCtrl::GetPageArea() const {
  CRect r = GetPageRect();
  // Keeps page windows off the frame that DrawFrame paints: with m_nBorder 1, (2, 2, 198, 77)
  // becomes (4, 4, 196, 75).
  r.DeflateRect(m_nBorder + 1, m_nBorder + 1);
  return r;
}

int CCoolTabCtrl::GetTabWidth(const CoolTabPage& page) const {
  CClientDC dc(const_cast<CCoolTabCtrl*>(this));
  CFont* old = dc.SelectObject(const_cast<CFont*>(&m_Font));
  const int extent = dc.GetTextExtent(page.m_strTitle).cx;
  dc.SelectObject(old);
  // The margins cover what DrawTab uses: 5 pixels on the left, 2 on the right and 18 for an icon.
  // A 40-pixel title needs 49 pixels, or 67 with an icon.
  return extent + (page.m_hIcon ? 27 : 9);
}

void CCoolTabCtrl::RecalcLayout() {
  // An empty list would mean a division by zero below.
  if (m_PageList.empty() || !m_hWnd) return;
  CRect strip;
  GetWindowRect(&strip);
  ScreenToClient(&strip);
  if (m_dwStyle & TCS_DOWN) {
    strip.left += 6;
    strip.right -= 6;
    strip.top = strip.bottom - kStripHeight;
    strip.bottom -= 1;
  } else {
    strip.left += 2;
    strip.right -= 6;
    strip.bottom = strip.top + kStripHeight;
  }
  const int count = GetPageCount();
  const int stripWidth = strip.Width();
  const BOOL equal = (m_dwStyle & TCS_MONOSPACE) != 0;
  const CRect area = GetPageArea();

  int x = strip.left, sum = 0, width = 0;
  for (auto& page : m_PageList) {
    width = equal ? stripWidth / count : GetTabWidth(*page);
    // DrawTab puts its dark edge on the right coordinate itself, so the next tab starts one pixel
    // further: x 6 and width 50 give 6 to 55, then 56.
    page->m_rect = RECT{x, strip.top, x + width - 1, strip.bottom};
    x += width;
    if (page->m_pWnd) page->m_pWnd->MoveWindow(&area, TRUE);
    sum += width;
  }

  if (!equal && sum > stripWidth) {
    // Too wide for the strip: a tab wider than the one before it gets an equal share.
    const int share = stripWidth / count;
    // Example for a strip of 200 and widths 60, 90 and 70: share is 66 and previous starts at 70,
    // so the tabs become 60, 66 and 66.
    int previous = width;  // the last tab of the first pass
    x = strip.left;
    for (auto& page : m_PageList) {
      int w = GetTabWidth(*page);
      if (w > previous) w = share;
      page->m_rect = RECT{x, strip.top, x + w, strip.bottom};
      x += w + 1;
      previous = w;
    }
  }
}

void CCoolTabCtrl::DrawFrame(CDC* dc) const {
  CRect r = GetPageRect();
  if (m_nBorder == 1 || m_nBorder == 2) dc->Draw3dRect(&r, RGB(255, 255, 255), RGB(0, 0, 0));
  if (m_nBorder == 2) {
    r.DeflateRect(1, 1);
    dc->Draw3dRect(&r, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
  }
}

void CCoolTabCtrl::DrawTab(CDC* dc, const CoolTabPage& page, BOOL active) const {
  CRect r(page.m_rect);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  if (m_dwStyle & TCS_DOWN) {
    if (active) {
      // Reaches over the bottom line of the page frame, so the active tab looks joined to its
      // page.
      dc->FillSolidRect(CRect(r.left, r.top - 2, r.right, r.bottom), face);
      r.top -= 1;
    } else {
      r.bottom -= 1;
    }
    dc->FillSolidRect(&r, face);
    dc->SelectObject(&g_penWhite);
    // LineTo leaves out its end point, which is why several end coordinates lie one pixel past the
    // last one drawn.
    dc->MoveTo(r.left, r.top);
    dc->LineTo(r.left, r.bottom - 1);
    dc->SelectObject(&g_penShadow);
    dc->MoveTo(r.left + 1, r.bottom - 2);
    dc->LineTo(r.left + 1, r.bottom - 1);
    dc->LineTo(r.right - 1, r.bottom - 1);
    dc->MoveTo(r.right - 2, r.bottom - 2);
    dc->LineTo(r.right - 1, r.bottom - 2);
    dc->LineTo(r.right - 1, r.top - 1);
    dc->SelectObject(&g_penBlack);
    dc->MoveTo(r.left + 2, r.bottom);
    dc->LineTo(r.right - 2, r.bottom);
    dc->LineTo(r.right, r.bottom - 2);
    dc->MoveTo(r.right, r.top);
    dc->LineTo(r.right, r.bottom - 1);
    r.top -= 1;
  } else {
    // The active tab covers the top line of the page frame; the others start 2 pixels lower and
    // look set back.
    if (active) r.bottom += 1;
    else r.top += 2;
    dc->FillSolidRect(&r, face);
    dc->SelectObject(&g_penWhite);
    dc->MoveTo(r.left, r.bottom);
    dc->LineTo(r.left, r.top + 2);
    dc->LineTo(r.left + 2, r.top);
    dc->LineTo(r.right, r.top);
    dc->SelectObject(&g_penShadow);
    dc->MoveTo(r.right - 1, r.top);
    dc->LineTo(r.right - 1, r.bottom);
    dc->SelectObject(&g_penBlack);
    dc->MoveTo(r.right, r.top + 1);
    dc->LineTo(r.right, r.bottom);
  }

  r.right -= 2;
  r.left += 5;
  if (r.Width() > 16 && page.m_hIcon) {
    dc->DrawIcon(r.left, r.top + 3, page.m_hIcon);
    r.left += 18;
  }
  if (page.m_strTitle.IsEmpty()) return;
  const CString title = FitTitle(dc, page.m_strTitle, r.Width());
  CRect text(r.left, r.top + 5, r.right, r.bottom);
  dc->DrawText(title, &text, DT_SINGLELINE | DT_LEFT);
}

CString CCoolTabCtrl::FitTitle(CDC* dc, const CString& title, int space) {
  std::string text = title.str();
  int cuts = 0;
  // The limit also ends the loop when space is negative, where even an empty text is too wide.
  // After two rounds "Configuration" has lost 4 characters, and 2 more make way for the dots:
  // "Configu...".
  while (dc->GetTextExtent(text.c_str()).cx > space && cuts < 10) {
    CutChars(text, 2);
    ++cuts;
  }
  if (cuts > 0) {
    CutChars(text, 2);
    text += "...";
  }
  return CString(text);
}

void CCoolTabCtrl::OnPaint() {
  CPaintDC dc(this);
  // DrawTab leaves its pens selected; restoring the saved state puts the original objects back
  // before the context goes.
  const int saved = dc.SaveDC();
  dc.SelectObject(&m_Font);
  dc.SetBkMode(TRANSPARENT);
  // The frame has to come before the tabs, because the active tab paints over part of its edge.
  DrawFrame(&dc);
  for (int i = 0; i < GetPageCount(); ++i) DrawTab(&dc, *m_PageList[static_cast<size_t>(i)], i == m_nActivePage);
  dc.RestoreDC(saved);
}

BOOL CCoolTabCtrl::OnEraseBkgnd(CDC* dc) {
  if (m_bEraseBkgnd && dc) {
    CRect r;
    GetWindowRect(&r);
    ScreenToClient(&r);
    dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  }
  // Reports the background as done even when nothing was filled, which stops Windows from erasing
  // with the class brush and flickering.
  return TRUE;
}

void CCoolTabCtrl::OnLButtonDown(UINT flags, CPoint point) {
  for (int i = 0; i < GetPageCount(); ++i) {
    // PtInRect leaves out the right and bottom edges, so a click on the dark line between two tabs
    // selects nothing.
    if (CRect(m_PageList[static_cast<size_t>(i)]->m_rect).PtInRect(point)) {
      SetActivePage(i);
      Invalidate();
      break;
    }
  }
  CWnd::OnLButtonDown(flags, point);
}

void CCoolTabCtrl::OnSizing(UINT side, LPRECT rect) {
  CWnd::OnSizing(side, rect);
  m_bEraseBkgnd = FALSE;
  RecalcLayout();
}

void CCoolTabCtrl::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Must be set before Invalidate, so that the repaint fills the background at the new size.
  m_bEraseBkgnd = TRUE;
  RecalcLayout();
  Invalidate();
}

void CCoolTabCtrl::OnTimer(UINT_PTR id) {
  if (id != kSlideTimer) {
    CWnd::OnTimer(id);
    return;
  }
  CoolTabPage* page = GetPageWnd(m_nActivePage);
  CWnd* wnd = page ? page->m_pWnd : nullptr;
  const CRect area = GetPageArea();
  const int W = area.Width();
  // Example with an area 200 wide: the step is 20 pixels and the page starts at x = 11 - 200 =
  // -189. The next ticks put it at 1 - 9 * 20 = -179, then -159 and so on to -19, and the eleventh
  // tick ends the slide.
  if (s_nSlideStep == kSlideSteps) {
    s_nSlideStep = kSlideSteps - 1;
    s_nSlideWidth = W / kSlideSteps;
    m_bEraseBkgnd = FALSE;
    if (wnd) {
      wnd->ShowWindow(SW_SHOW);
      wnd->MoveWindow(11 - W, area.top, W - 1, area.Height());
    }
  } else if (s_nSlideStep > 0) {
    if (wnd) wnd->MoveWindow(1 - s_nSlideStep * s_nSlideWidth, area.top, W - 1, area.Height());
    --s_nSlideStep;
  } else {
    s_nSlideStep = kSlideSteps;
    KillTimer(kSlideTimer);
    // The steps used a width of W - 1 and stopped short of the target, so the page now gets its
    // exact area.
    if (wnd) wnd->MoveWindow(&area, TRUE);
    m_bEraseBkgnd = TRUE;
  }
}

BOOL CCoolTabCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The child that sent the notification gets 0, whatever the parent returns.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, wParam, lParam);
  if (result) *result = 0;
  return TRUE;
}
