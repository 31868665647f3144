// The "Button" window class of the stand-in class library and its CButton object.
#include "platform/classlib/Button.h"

#include "platform/classlib/ControlItems.h"

namespace {

struct ButtonData : ControlData {
  UINT check = BST_UNCHECKED;
  bool pushed = false;    // shown pressed
  bool captured = false;  // the left button went down on it and is still held
  bool spaceDown = false;
};

ButtonData& Data(HWND h) {
  if (!h->control) h->control = std::make_unique<ButtonData>();
  return static_cast<ButtonData&>(*h->control);
}

DWORD Type(HWND h) { return h->style & BS_TYPEMASK; }

void SetPushed(HWND h, bool pushed) {
  ButtonData& d = Data(h);
  if (d.pushed == pushed) return;
  d.pushed = pushed;
  h->widget->update();
}

void Notify(HWND h, UINT code) {
  HWND parent = h->parent;
  if (IsWindow(parent))
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<int>(h->id), static_cast<int>(code)),
                reinterpret_cast<LPARAM>(h));
}

void Click(HWND h) {
  ButtonData& d = Data(h);
  switch (Type(h)) {
    case BS_AUTOCHECKBOX: d.check = d.check ? BST_UNCHECKED : BST_CHECKED; break;
    case BS_AUTO3STATE: d.check = (d.check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
      d.check = BST_CHECKED;
      // The other radio buttons of its group go out.
      for (HWND other : classlib::GroupOf(h))
        if (other != h && classlib::IsRadioButton(other)) SendMessage(other, BM_SETCHECK, BST_UNCHECKED, 0);
      break;
    default: break;
  }
  h->widget->update();
  Notify(h, BN_CLICKED);
}

// A check box's square well, sunken, with a tick when checked (in the shadow colour when
// neither checked nor unchecked).
void PaintCheckBox(CDC& dc, const CRect& box, COLORREF well, UINT check) {
  dc.FillSolidRect(&box, well);
  dc.Draw3dRect(&box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  if (!check) return;
  // The tick: seven columns, each three pixels tall, down to the third column and up again.
  static constexpr int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
  const COLORREF ink = GetSysColor(check == BST_INDETERMINATE ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT);
  for (int c = 0; c < 7; ++c) dc.FillSolidRect(box.left + 3 + c, box.top + 3 + kTop[c], 1, 3, ink);
}

// A radio button's round well, 13 pixels across: sunken rim (shadow on the upper left,
// highlight on the lower right), the well inside, a round dot when chosen.
void PaintRadio(CDC& dc, CPoint at, COLORREF well, bool chosen, bool disabled) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF dot = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
  for (int y = -6; y <= 6; ++y)
    for (int x = -6; x <= 6; ++x) {
      const int d2 = x * x + y * y;
      if (d2 > 40) continue;  // outside the circle
      COLORREF c = well;
      if (d2 > 24) c = x + y < 0 || (x + y == 0 && x < 0) ? shadow : light;
      else if (chosen && d2 <= 5) c = dot;
      dc.SetPixel(at.x + 6 + x, at.y + 6 + y, c);
    }
}

void PaintClassic(HWND h, CDC& dc) {
  ButtonData& d = Data(h);
  CRect r(0, 0, h->widget->width(), h->widget->height());
  bool disabled = h->style & WS_DISABLED;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  DWORD type = Type(h);
  dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  if (type == BS_GROUPBOX) {
    CRect frame = r;
    frame.top += 6;
    dc.Draw3dRect(&frame, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    CRect text(8, 0, r.right - 8, 14);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
    dc.DrawText(h->text.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE);
    return;
  }
  bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
  bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  if (check || radio) {
    int top = (r.Height() - 13) / 2;
    CRect box(0, top, 13, top + 13);
    const COLORREF well = GetSysColor(d.pushed || disabled ? COLOR_BTNFACE : COLOR_WINDOW);
    if (radio) PaintRadio(dc, box.TopLeft(), well, d.check != BST_UNCHECKED, disabled);
    else PaintCheckBox(dc, box, well, d.check);
    CRect text(17, 0, r.right, r.bottom);
    dc.DrawText(h->text.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    return;
  }
  // The default push button: a frame line around the raised button.
  CRect edge = r;
  if (type == BS_DEFPUSHBUTTON) {
    dc.Draw3dRect(&edge, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME));
    edge.DeflateRect(1, 1);
  }
  if (d.pushed) {
    dc.Draw3dRect(&edge, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  } else {
    dc.Draw3dRect(&edge, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    CRect inner = edge;
    inner.DeflateRect(1, 1);
    dc.Draw3dRect(&inner, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
  }
  CRect text = r;
  if (d.pushed) text.OffsetRect(1, 1);
  dc.DrawText(h->text.c_str(), -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (GetFocus() == h) {
    CRect focus = r;
    focus.DeflateRect(3, 3);
    dc.DrawFocusRect(&focus);
  }
}

void Paint(HWND h) {
  classlib::EnsureSurface(h);
  CDC dc(&h->surface);
  dc.SelectObject(static_cast<HGDIOBJ>(h->font ? h->font : GetStockObject(DEFAULT_GUI_FONT)));
  h->eraseNeeded = false;
  if (Type(h) != BS_OWNERDRAW) {
    PaintClassic(h, dc);
    return;
  }
  ButtonData& d = Data(h);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = h->id;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = (d.pushed ? ODS_SELECTED : 0u) | (GetFocus() == h ? ODS_FOCUS : 0u) |
                  ((h->style & WS_DISABLED) ? ODS_DISABLED : 0u);
  dis.hwndItem = h;
  dis.hDC = &dc;
  dis.rcItem = RECT{0, 0, h->widget->width(), h->widget->height()};
  if (IsWindow(h->parent)) SendMessage(h->parent, WM_DRAWITEM, h->id, reinterpret_cast<LPARAM>(&dis));
}

}  // namespace

namespace classlib {

LRESULT ButtonWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  ButtonData& d = Data(h);
  DWORD type = Type(h);
  switch (message) {
    case WM_CREATE:
      if (type == BS_GROUPBOX) {
        // A group box lies under the controls it frames and lets their clicks through.
        h->widget->lower();
        h->widget->setAttribute(Qt::WA_TransparentForMouseEvents);
      }
      return 0;
    case WM_PAINT: Paint(h); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDBLCLK:
      if (type == BS_OWNERDRAW || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
          type == BS_USERBUTTON) {
        Notify(h, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      SetFocus(h);
      if (!IsWindow(h)) return 0;
      d.captured = true;
      SetPushed(h, true);
      return 0;
    case WM_MOUSEMOVE:
      if (d.captured) {
        CRect r(0, 0, h->widget->width(), h->widget->height());
        SetPushed(h, r.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))));
      }
      return 0;
    case WM_LBUTTONUP:
      if (d.captured) {
        d.captured = false;
        bool was = d.pushed;
        SetPushed(h, false);
        if (was) Click(h);
      }
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        d.spaceDown = true;
        SetPushed(h, true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && d.spaceDown) {
        d.spaceDown = false;
        SetPushed(h, false);
        Click(h);
      }
      return 0;
    case WM_KILLFOCUS:
    case WM_CANCELMODE:
      d.captured = false;
      d.spaceDown = false;
      SetPushed(h, false);
      h->widget->update();
      return 0;
    case WM_SETFOCUS:
    case WM_ENABLE: h->widget->update(); return 0;
    case BM_GETCHECK: return d.check;
    case BM_SETCHECK:
      if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW) {
        d.check = static_cast<UINT>(wParam) & 3u;
        h->widget->update();
      }
      return 0;
    case BM_GETSTATE:
      return static_cast<LRESULT>(d.check | (d.pushed ? BST_PUSHED : 0u) | (GetFocus() == h ? BST_FOCUS : 0u));
    case BM_SETSTATE: SetPushed(h, wParam != 0); return 0;
    case BM_SETSTYLE:
      h->style = (h->style & 0xFFFF0000u) | (static_cast<DWORD>(wParam) & 0xFFFFu);
      if (lParam) h->widget->update();
      return 0;
    case BM_CLICK: Click(h); return 0;
    case WM_GETDLGCODE:
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      return DLGC_BUTTON;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace classlib

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Button", caption, style, rect, parent, id);
}

int CButton::GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int check) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
void CButton::SetState(BOOL highlight) { ::SendMessage(m_hWnd, BM_SETSTATE, highlight ? 1 : 0, 0); }
UINT CButton::GetButtonStyle() const { return static_cast<UINT>(GetStyle() & 0xFFFFu); }
void CButton::SetButtonStyle(UINT style, BOOL redraw) { ::SendMessage(m_hWnd, BM_SETSTYLE, style, redraw); }
