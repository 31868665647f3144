// The "Static" window class of the stand-in class library and its CStatic object.
#include "platform/classlib/Static.h"

#include <QRegion>

#include "platform/classlib/ControlItems.h"
#include "platform/classlib/Gdi.h"

namespace {

// Draws and runs the static control: StaticWindowProc receives the window's messages, keeps the
// picture handles in a StaticData hung on the window, and hands painting to Paint. Paint picks
// what to draw from the type in the style's low bits, so the stored bitmap or icon shows only when
// that type asks for it. CStatic keeps no picture of its own; its setters and getters send STM_
// messages that end in the same StaticData. A change of picture, text or enabled state only
// requests an update, and the drawing follows with WM_PAINT.
struct StaticData : ControlData {
  HBITMAP bitmap = nullptr;
  HICON icon = nullptr;
};

// The state is made on first use, so whichever message comes first finds it. The cast relies on
// h->control holding nothing but a StaticData for this window class.
StaticData& Data(HWND h) {
  if (!h->control) h->control = std::make_unique<StaticData>();
  return static_cast<StaticData&>(*h->control);
}

// The type is a number, not a set of flags, so it must be masked and compared whole: style 0x112
// gives 0x12 (SS_ETCHEDFRAME), although bit 0x02 alone would read as SS_RIGHT.
DWORD Type(HWND h) { return h->style & SS_TYPEMASK; }

bool IsFrame(HWND h) {
  DWORD type = Type(h);
  return type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_ETCHEDFRAME;
}

void Paint(HWND h) {
  classlib::EnsureSurface(h);
  StaticData& d = Data(h);
  CDC dc(&h->surface);
  dc.SelectObject(static_cast<HGDIOBJ>(h->font ? h->font : GetStockObject(DEFAULT_GUI_FONT)));
  // Each type fills or frames the surface here, which is also why WM_ERASEBKGND just answers TRUE.
  h->eraseNeeded = false;
  CRect r(0, 0, h->widget->width(), h->widget->height());
  DWORD type = Type(h);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The solid rectangles return at once, before the face colour and the sunken edge are drawn.
  switch (type) {
    case SS_BLACKRECT: dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: dc.FillSolidRect(&r, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOW)); return;
    default: break;
  }
  dc.FillSolidRect(&r, face);
  switch (type) {
    case SS_BLACKFRAME: dc.Draw3dRect(&r, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: dc.Draw3dRect(&r, GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW)); return;
    case SS_ETCHEDFRAME: {
      // Two one-pixel frames set off by one pixel make the groove. In a 100 x 50 control the
      // shadow frame spans 0,0 to 99,49 and the highlight 1,1 to 100,50, so both stay within the
      // two-pixel border that the window mask keeps.
      CRect inner = r;
      inner.right -= 1;
      inner.bottom -= 1;
      dc.Draw3dRect(&inner, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
      inner.OffsetRect(1, 1);
      dc.Draw3dRect(&inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNHIGHLIGHT));
      return;
    }
    case SS_BITMAP:
    case SS_ICON: {
      CPoint at(0, 0);
      CSize size(0, 0);
      if (type == SS_BITMAP && d.bitmap) size = CSize(d.bitmap->image.width(), d.bitmap->image.height());
      if (type == SS_ICON && d.icon) size = CSize(d.icon->color.width(), d.icon->color.height());
      // A 32 x 32 icon in a 100 x 40 control lands at (34, 4). A picture larger than the control
      // gets a negative offset and is cut on both sides.
      if (h->style & SS_CENTERIMAGE) at = CPoint((r.Width() - size.cx) / 2, (r.Height() - size.cy) / 2);
      if (type == SS_BITMAP && d.bitmap) dc.DrawState(at, size, d.bitmap, DST_BITMAP | DSS_NORMAL);
      if (type == SS_ICON && d.icon) dc.DrawIcon(at.x, at.y, d.icon);
      break;
    }
    default: {
      UINT format = DT_NOPREFIX | DT_EXPANDTABS;
      if (type == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
      else if (type == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
      else if (type == SS_LEFT) format |= DT_LEFT | DT_WORDBREAK;
      else format |= DT_LEFT | DT_SINGLELINE;
      // DT_VCENTER works only on single-line text, so word breaking has to go when the text is
      // centred vertically.
      if (h->style & SS_CENTERIMAGE) format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
      // Without SS_NOPREFIX an ampersand marks the next letter as the mnemonic: "&Name" shows as
      // Name with the N underlined.
      if (!(h->style & SS_NOPREFIX)) format &= ~static_cast<UINT>(DT_NOPREFIX);
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(GetSysColor((h->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
      dc.DrawText(h->text.c_str(), -1, &r, format);
      break;
    }
  }
  if (h->style & SS_SUNKEN) dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

}  // namespace

namespace classlib {

LRESULT StaticWindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  StaticData& d = Data(h);
  switch (message) {
    case WM_CREATE:
    case WM_SIZE:
      if (IsFrame(h)) {
        // A frame covers only its border: what its parent draws inside it stays visible, and
        // the controls inside it lie above it.
        QRect all(0, 0, h->widget->width(), h->widget->height());
        // The mask follows the size, hence the work on WM_SIZE too: a 100 x 50 frame keeps a
        // two-pixel border around a 96 x 46 hole.
        h->widget->setMask(QRegion(all).subtracted(QRegion(all.adjusted(2, 2, -2, -2))));
        // Lowered only on creation, so that a later resize leaves the stacking order alone.
        if (message == WM_CREATE) h->widget->lower();
      }
      return 0;
    case WM_PAINT: Paint(h); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDOWN:
    // The second press of a double click comes as this message, so it is reported as one more
    // STN_CLICKED.
    case WM_LBUTTONDBLCLK:
      if (h->style & SS_NOTIFY) NotifyParent(h, STN_CLICKED);
      return 0;
    case STM_SETIMAGE:
      if (wParam == IMAGE_BITMAP) {
        // Bitmap and icon have separate slots; setting one leaves the other in place.
        HBITMAP old = d.bitmap;
        d.bitmap = reinterpret_cast<HBITMAP>(lParam);
        h->widget->update();
        return reinterpret_cast<LRESULT>(old);
      }
      if (wParam != IMAGE_ICON) return 0;
      // STM_SETIMAGE carries the icon in lParam but STM_SETICON in wParam; moving it over lets
      // both share the code below.
      wParam = static_cast<WPARAM>(lParam);
      [[fallthrough]];
    case STM_SETICON: {
      HICON old = d.icon;
      d.icon = reinterpret_cast<HICON>(wParam);
      h->widget->update();
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(d.bitmap) : reinterpret_cast<LRESULT>(d.icon);
    case STM_GETICON: return reinterpret_cast<LRESULT>(d.icon);
    case WM_SETTEXT:
    case WM_ENABLE: {
      LRESULT r = DefWindowProc(h, message, wParam, lParam);
      h->widget->update();
      return r;
    }
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace classlib

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Static", text, style, rect, parent, id);
}

// The previous handle comes back so that its owner can release it once the control no longer shows
// it.
HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  return reinterpret_cast<HBITMAP>(
      ::SendMessage(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
}
HBITMAP CStatic::GetBitmap() const {
  return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0));
}
HICON CStatic::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0));
}
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(::SendMessage(m_hWnd, STM_GETICON, 0, 0)); }
