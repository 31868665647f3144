// The tool bar: buttons from a bitmap strip, clicks as commands, the idle update of their state.
#include "platform/classlib/ToolBar.h"

#include <algorithm>
#include <map>

#include "platform/classlib/CmdTarget.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/WindowObject.h"

// Keeps the buttons in one vector and works out everything else from it: GetItemRect computes the
// places that painting, hit testing and layout share, so no rectangle is ever stored. LoadToolBar
// needs its resource registered first and then fills the row. A click is a press remembered in
// m_nPressed plus a release over the same button; it sends WM_COMMAND to the docking frame or,
// without one, to the parent. In the update pass ToolCmdUI turns the handlers' answers into style
// bits, which painting and clicking then read.
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {
// GUI thread only.
std::map<UINT, ToolBarResource>& ToolBars() {
  // Built on the first call, so a registration made during static initialization finds the map
  // ready whatever the order of the source files.
  static std::map<UINT, ToolBarResource> resources;
  return resources;
}
constexpr int kBorder = 2;     // around the row of buttons
constexpr int kSeparator = 8;  // width of a separator
constexpr int kTextHeight = 14;

// A tool-bar button as the update handlers see it.
class ToolCmdUI : public CCmdUI {
 public:
  explicit ToolCmdUI(CToolBar* bar, UINT index) : m_pBar(bar) {
    m_pOther = bar;
    m_nIndex = index;
    m_nID = bar->GetItemID(static_cast<int>(index));
  }
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    // Changes one bit and keeps the rest: a checked button (0x100) becomes 0x500 when disabled and
    // 0x100 again when enabled.
    UINT style = m_pBar->GetButtonStyle(static_cast<int>(m_nIndex));
    style = on ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED);
    m_pBar->SetButtonStyle(static_cast<int>(m_nIndex), style);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    UINT style = m_pBar->GetButtonStyle(static_cast<int>(m_nIndex));
    // Any non-zero check counts as checked, so an undetermined state of 2 looks the same as 1.
    style = check ? (style | TBBS_CHECKED) : (style & ~TBBS_CHECKED);
    m_pBar->SetButtonStyle(static_cast<int>(m_nIndex), style);
  }

 private:
  CToolBar* m_pBar;
};
}  // namespace

// Registering an id again replaces its entry; bars already loaded keep their own copy of the
// buttons.
void RegisterToolBarResource(UINT id, ToolBarResource toolbar) { ToolBars()[id] = std::move(toolbar); }

CToolBar::~CToolBar() {
  if (m_hBitmap) DeleteObject(m_hBitmap);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, UINT id) {
  if (!parent || !parent->m_hWnd) return FALSE;
  m_ctrlStyle = ctrlStyle;
  // The CBRS bits describe the bar's docking and are no window styles, so they are kept here and
  // masked out of the style the window gets.
  m_dwStyle = style & CBRS_ALL;
  if (!CWnd::Create("AfxWnd", "", (style & ~CBRS_ALL) | WS_CHILD, CRect(0, 0, 100, m_sizeButton.cy + 2 * kBorder),
                    parent, id))
    return FALSE;
  JoinDockSite(dynamic_cast<CFrameWnd*>(parent));
  return TRUE;
}

// Both lookups come before any change, so a failed load leaves the old buttons and bitmap in
// place.
BOOL CToolBar::LoadToolBar(UINT id) {
  auto it = ToolBars().find(id);
  if (it == ToolBars().end()) return FALSE;
  HBITMAP bitmap = LoadBitmap(id);
  if (!bitmap) return FALSE;
  SetBitmap(bitmap);
  m_sizeImage = CSize(it->second.imageWidth, it->second.imageHeight);
  // Loading resets the button size, 16 x 15 images giving 23 x 22 buttons, and SetButtons drops
  // the texts. Call SetButtonText and SetSizes after this.
  m_sizeButton = CSize(m_sizeImage.cx + 7, m_sizeImage.cy + 7);
  return SetButtons(it->second.buttons.data(), static_cast<int>(it->second.buttons.size()));
}

// Separators use up no image: button, separator, button get images 0, -1 and 1.
BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  m_buttons.clear();
  int image = 0;
  for (int i = 0; i < count; ++i) {
    Button b;
    b.id = ids ? ids[i] : 0;
    if (b.id == ID_SEPARATOR) b.style = TBBS_SEPARATOR;
    else b.image = image++;
    m_buttons.push_back(b);
  }
  Invalidate();
  return TRUE;
}

BOOL CToolBar::SetBitmap(HBITMAP bitmap) {
  // Setting the handle the bar already holds must not delete it.
  if (m_hBitmap && m_hBitmap != bitmap) DeleteObject(m_hBitmap);
  m_hBitmap = bitmap;
  Invalidate();
  return TRUE;
}

UINT CToolBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].id : 0;
}

int CToolBar::CommandToIndex(UINT id) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_buttons[static_cast<size_t>(i)].id == id && !(m_buttons[static_cast<size_t>(i)].style & TBBS_SEPARATOR)) return i;
  return -1;
}

// Adds up widths from the left because separators are narrower. With buttons 23 wide, the button
// in button, separator, button starts at 2 + 23 + 8 = 33 and ends at 56. An index outside the row
// gives an empty rectangle.
void CToolBar::GetItemRect(int index, LPRECT rect) const {
  if (!rect) return;
  int x = kBorder;
  for (int i = 0; i < GetCount(); ++i) {
    const int w = (m_buttons[static_cast<size_t>(i)].style & TBBS_SEPARATOR) ? kSeparator : m_sizeButton.cx;
    if (i == index) {
      *rect = RECT{x, kBorder, x + w, kBorder + m_sizeButton.cy};
      return;
    }
    x += w;
  }
  *rect = RECT{0, 0, 0, 0};
}

BOOL CToolBar::SetButtonText(int index, LPCTSTR text) {
  if (index < 0 || index >= GetCount()) return FALSE;
  m_buttons[static_cast<size_t>(index)].text = text ? text : "";
  // Buttons with texts are tall enough for the image and a line of text below it.
  m_sizeButton.cy = std::max<LONG>(m_sizeButton.cy, m_sizeImage.cy + kTextHeight + 8);
  Invalidate();
  return TRUE;
}

CString CToolBar::GetButtonText(int index) const {
  return index >= 0 && index < GetCount() ? CString(m_buttons[static_cast<size_t>(index)].text) : CString();
}

UINT CToolBar::GetButtonStyle(int index) const {
  return index >= 0 && index < GetCount() ? m_buttons[static_cast<size_t>(index)].style : 0;
}

void CToolBar::SetButtonStyle(int index, UINT style) {
  if (index < 0 || index >= GetCount()) return;
  // The update pass sets the styles again and again; without this test each pass would repaint the
  // bar.
  if (m_buttons[static_cast<size_t>(index)].style == style) return;
  m_buttons[static_cast<size_t>(index)].style = style;
  Invalidate();
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
  m_sizeButton = CSize(button.cx, button.cy);
  m_sizeImage = CSize(image.cx, image.cy);
  if (CFrameWnd* frame = GetDockingFrame()) frame->RecalcLayout();
  Invalidate();
}

CSize CToolBar::CalcFixedLayout(BOOL, BOOL horz) {
  CRect last;
  GetItemRect(GetCount() - 1, &last);
  // The row above, ending at 56, gives a length of 58. An empty row asks for index -1, gets the
  // empty rectangle and still has its two borders, 4.
  const int length = std::max<LONG>(last.right + kBorder, 2 * kBorder);
  return horz ? CSize(length, m_sizeButton.cy + 2 * kBorder) : CSize(m_sizeButton.cx + 2 * kBorder, length);
}

int CToolBar::HitButton(CPoint point) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_buttons[static_cast<size_t>(i)].style & TBBS_SEPARATOR) continue;
    CRect r;
    GetItemRect(i, &r);
    if (r.PtInRect(point)) return i;
  }
  return -1;
}

void CToolBar::OnLButtonDown(UINT, CPoint point) {
  const int hit = HitButton(point);
  if (hit < 0 || (m_buttons[static_cast<size_t>(hit)].style & TBBS_DISABLED)) return;
  m_nPressed = hit;
  Invalidate();
}

void CToolBar::OnLButtonUp(UINT, CPoint point) {
  const int pressed = m_nPressed;
  // Cleared first, so that the button comes up even when the release is elsewhere, and before the
  // command's handler runs inside SendMessage.
  m_nPressed = -1;
  Invalidate();
  // HitButton returns only indexes of the present row, so a match also proves that pressed is
  // still valid if the buttons were replaced since the press.
  if (pressed < 0 || HitButton(point) != pressed) return;
  const Button& b = m_buttons[static_cast<size_t>(pressed)];
  // An update pass may have disabled the button while it was held down.
  if (b.style & TBBS_DISABLED) return;
  CWnd* target = GetDockingFrame() ? static_cast<CWnd*>(GetDockingFrame()) : GetParent();
  if (target) target->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<int>(b.id), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CToolBar::OnMouseMove(UINT, CPoint point) {
  const int hot = HitButton(point);
  if (hot == m_nHot) return;
  m_nHot = hot;
  if (m_ctrlStyle & TBSTYLE_FLAT) Invalidate();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  if (!target) return;
  for (int i = 0; i < GetCount(); ++i) {
    if (m_buttons[static_cast<size_t>(i)].style & TBBS_SEPARATOR) continue;
    ToolCmdUI ui(this, static_cast<UINT>(i));
    target->UpdateCommandUI(&ui, disableIfNoHandler);
  }
}

void CToolBar::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  CDC images;
  images.CreateCompatibleDC(&dc);
  // BitBlt copies from a DC, so the strip is selected into a memory DC for the whole paint and
  // taken out again at the end.
  CBitmap* old = m_hBitmap ? images.SelectObject(CBitmap::FromHandle(m_hBitmap)) : nullptr;
  HGDIOBJ oldFont = dc.SelectObject(GetStockObject(DEFAULT_GUI_FONT));
  dc.SetBkMode(TRANSPARENT);
  for (int i = 0; i < GetCount(); ++i) {
    const Button& b = m_buttons[static_cast<size_t>(i)];
    CRect r;
    GetItemRect(i, &r);
    if (b.style & TBBS_SEPARATOR) {
      const int x = r.left + r.Width() / 2;
      dc.Draw3dRect(x - 1, r.top + 2, 2, r.Height() - 4, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
      continue;
    }
    // A checked button is drawn sunken just like one held down; in a flat bar the others get an
    // edge only under the mouse.
    const bool down = i == m_nPressed || (b.style & TBBS_CHECKED);
    const bool raised = !(m_ctrlStyle & TBSTYLE_FLAT) || i == m_nHot;
    if (down) dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    else if (raised) dc.Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    const int offset = down ? 1 : 0;
    const int x = r.left + (r.Width() - m_sizeImage.cx) / 2 + offset;
    const int y = r.top + 3 + offset;
    if (m_hBitmap && b.image >= 0) {
      if (b.style & TBBS_DISABLED) {
        dc.DrawState(CPoint(x, y), m_sizeImage, m_hBitmap, DST_BITMAP | DSS_DISABLED);
      } else {
        // Images lie side by side in the strip: with a width of 16, image 2 starts at x 32.
        dc.BitBlt(x, y, m_sizeImage.cx, m_sizeImage.cy, &images, b.image * m_sizeImage.cx, 0, SRCCOPY);
      }
    }
    if (!b.text.empty()) {
      CRect text(r.left, y + m_sizeImage.cy + 1, r.right, r.bottom);
      dc.SetTextColor(GetSysColor((b.style & TBBS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
      dc.DrawText(b.text.c_str(), -1, &text, DT_CENTER | DT_TOP | DT_SINGLELINE);
    }
  }
  dc.SelectObject(oldFont);
  if (old) images.SelectObject(old);
}
