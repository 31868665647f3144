// The status bar: panes, their texts and widths, drawing, and the idle update of the panes.
#include "platform/classlib/StatusBar.h"

#include <algorithm>

#include "platform/classlib/CmdTarget.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/Gdi.h"

// Keeps a row of panes and works out their places afresh from the client width whenever they are
// asked for, so no rectangle is stored. SetIndicators builds the panes after Create has made the
// window; SetPaneText, SetPaneInfo and SetPaneStyle change them and invalidate the bar, and
// OnPaint draws each pane where GetItemRect puts it. In the idle update OnUpdateCmdUI wraps a pane
// in a PaneCmdUI, which turns a handler's calls into pane styles and text.
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {
constexpr int kHeight = 20;
constexpr int kGap = 2;      // between panes
constexpr int kPadding = 6;  // inside a pane, around its text

// Measures with a memory DC, so no window is needed. The font must be the one OnPaint selects, or
// indicator texts would not fit their panes.
int TextWidth(const std::string& text) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = dc.SelectObject(GetStockObject(DEFAULT_GUI_FONT));
  const int width = dc.GetTextExtent(text.c_str()).cx;
  dc.SelectObject(old);
  return width;
}

// A pane as the update handlers see it.
class PaneCmdUI : public CCmdUI {
 public:
  // The pane's id becomes the command id under which the frame looks for an update handler; the
  // index leads the handler's calls back to this pane.
  PaneCmdUI(CStatusBar* bar, UINT index) : m_pBar(bar) {
    m_pOther = bar;
    m_nIndex = index;
    m_nID = bar->GetItemID(static_cast<int>(index));
  }
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex));
    // SetPaneStyle ignores an unchanged style, so repeating the same state on every idle pass
    // causes no repaint.
    m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED));
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    UINT style = m_pBar->GetPaneStyle(static_cast<int>(m_nIndex));
    m_pBar->SetPaneStyle(static_cast<int>(m_nIndex), check ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT));
  }
  void SetText(LPCTSTR text) override {
    CCmdUI::SetText(text);
    m_pBar->SetPaneText(static_cast<int>(m_nIndex), text);
  }

 private:
  CStatusBar* m_pBar;
};
}  // namespace

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  if (!parent || !parent->m_hWnd) return FALSE;
  // The CBRS_ bits are kept in m_dwStyle and stripped from the style the window is created with.
  m_dwStyle = style & CBRS_ALL;
  if (!CWnd::Create("AfxWnd", "", (style & ~CBRS_ALL) | WS_CHILD, CRect(0, 0, 100, kHeight), parent, id)) return FALSE;
  JoinDockSite(dynamic_cast<CFrameWnd*>(parent));
  // A status bar sits along the bottom of its frame.
  if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) {
    // The side is set before RecalcLayout so that this layout pass already finds the bar at the
    // bottom.
    m_nDockBarID = AFX_IDW_DOCKBAR_BOTTOM;
    frame->RecalcLayout();
  }
  return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  if (!m_hWnd) return FALSE;
  // The old panes go first: a call replaces the whole row, including texts set since.
  m_panes.clear();
  for (int i = 0; i < count; ++i) {
    Pane pane;
    pane.id = ids ? ids[i] : 0;
    if (pane.id == ID_SEPARATOR) {
      pane.style = SBPS_NOBORDERS | SBPS_STRETCH;
    } else {
      // An indicator shows the text of its string resource and is as wide as that text.
      std::string text;
      // A missing string ends the call with FALSE; the panes built before it stay.
      if (!LoadString(pane.id, text)) return FALSE;
      pane.text = text;
      pane.width = TextWidth(text);
    }
    m_panes.push_back(pane);
  }
  Invalidate();
  return TRUE;
}

UINT CStatusBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].id : 0;
}

// With duplicate ids the first pane from the left wins; -1 means no pane has the id.
int CStatusBar::CommandToIndex(UINT id) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_panes[static_cast<size_t>(i)].id == id) return i;
  return -1;
}

// Null text empties the pane. The width stays as it was, so a longer text does not widen the pane.
// Setting the same text again succeeds without a repaint.
BOOL CStatusBar::SetPaneText(int index, LPCTSTR text, BOOL update) {
  if (index < 0 || index >= GetCount()) return FALSE;
  Pane& pane = m_panes[static_cast<size_t>(index)];
  const std::string value = text ? text : "";
  if (pane.text == value) return TRUE;
  pane.text = value;
  if (update) Invalidate();
  return TRUE;
}

CString CStatusBar::GetPaneText(int index) const {
  return index >= 0 && index < GetCount() ? CString(m_panes[static_cast<size_t>(index)].text) : CString();
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= GetCount()) return;
  Pane& pane = m_panes[static_cast<size_t>(index)];
  pane.id = id;
  pane.style = style;
  // The width covers the text alone, as GetItemRect adds the padding; a negative one becomes 0.
  pane.width = std::max(width, 0);
  Invalidate();
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  if (index < 0 || index >= GetCount()) {
    id = 0;
    style = 0;
    width = 0;
    return;
  }
  const Pane& pane = m_panes[static_cast<size_t>(index)];
  id = pane.id;
  style = pane.style;
  width = pane.width;
}

UINT CStatusBar::GetPaneStyle(int index) const {
  return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
  if (index < 0 || index >= GetCount() || m_panes[static_cast<size_t>(index)].style == style) return;
  m_panes[static_cast<size_t>(index)].style = style;
  Invalidate();
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const {
  if (!rect) return;
  *rect = RECT{0, 0, 0, 0};
  if (index < 0 || index >= GetCount()) return;
  CRect client;
  GetClientRect(&client);
  // Fixed panes from the right; the stretching pane takes what is left.
  int fixed = 0;
  for (const Pane& p : m_panes)
    if (!(p.style & SBPS_STRETCH)) fixed += p.width + 2 * kPadding + kGap;
  // In a client 400 wide, a stretching pane followed by panes of width 30 and 40 gives fixed = 44
  // + 54 = 98 and stretch = 300. The panes then span 2 to 302, 304 to 346 and 348 to 400. When the
  // fixed panes need more than the client has, stretch is 0 and the row runs past the right edge.
  const int stretch = std::max(0, client.Width() - fixed - kGap);
  int x = kGap;
  for (int i = 0; i < GetCount(); ++i) {
    const Pane& p = m_panes[static_cast<size_t>(i)];
    const int w = (p.style & SBPS_STRETCH) ? stretch : p.width + 2 * kPadding;
    if (i == index) {
      *rect = RECT{x, 2, x + w, client.Height() - 1};
      return;
    }
    x += w + kGap;
  }
}

CSize CStatusBar::CalcFixedLayout(BOOL, BOOL horz) { return horz ? CSize(32767, kHeight) : CSize(kHeight, 32767); }

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
  if (!target) return;
  // Panes are never disabled for lack of a handler: an indicator shows its text unless told.
  for (int i = 0; i < GetCount(); ++i) {
    // The separator's id names no command, so its text changes only through direct calls.
    if (m_panes[static_cast<size_t>(i)].id == ID_SEPARATOR) continue;
    PaneCmdUI ui(this, static_cast<UINT>(i));
    target->UpdateCommandUI(&ui, FALSE);
  }
}

void CStatusBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  HGDIOBJ old = dc.SelectObject(GetStockObject(DEFAULT_GUI_FONT));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  for (int i = 0; i < GetCount(); ++i) {
    const Pane& p = m_panes[static_cast<size_t>(i)];
    CRect r;
    GetItemRect(i, &r);
    if (!(p.style & SBPS_NOBORDERS))
      dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    // A disabled pane keeps its border and its place but shows no text.
    if (p.style & SBPS_DISABLED) continue;
    // Takes off the padding that GetItemRect added, which leaves exactly the pane's width for the
    // text.
    CRect text(r.left + kPadding, r.top, r.right - kPadding, r.bottom);
    dc.DrawText(p.text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  dc.SelectObject(old);
}
