// Device contexts of the stand-in class library: pixel-exact fills, frames, lines and bit
// transfers done here, shapes and text through QPainter, all into a QImage.
#include "platform/classlib/DC.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/classlib/SymbolFont.h"
#include "platform/classlib/Wnd.h"

namespace {

// Wrappers of handles that no object owns (stock objects, handles selected by value): made on
// demand and kept until the handle is deleted. GUI thread only.
std::map<HGDIOBJ, CGdiObject*>& Permanent() {
  // Maps each attached handle to the object that owns it; Attach enters the pair and Detach
  // removes it.
  static auto* map = new std::map<HGDIOBJ, CGdiObject*>;  // usable by static objects to the end
  return *map;
}
// Maps handles to the wrappers FromHandle made for them. These do not own their handle.
std::map<HGDIOBJ, CGdiObject*>& Temporary() {
  static auto* map = new std::map<HGDIOBJ, CGdiObject*>;  // kept to the end, as are its wrappers
  return *map;
}

// The bitmap a fresh memory context holds: 1 x 1, one bit.
HBITMAP DefaultBitmap() {
  // One bitmap shared by all fresh memory contexts, so what is drawn before another bitmap is
  // selected lands in this same pixel.
  static GdiBitmap* bitmap = [] {
    auto* b = new GdiBitmap(1, 1, 1);
    b->stock = true;
    return b;
  }();
  return bitmap;
}

// Works on the 24 colour bits and returns an opaque pixel. The final mask matters for NOTSRCCOPY,
// whose complement also sets the high byte. An operation not listed acts as SRCCOPY.
QRgb Apply(DWORD rop, QRgb dst, QRgb src) {
  std::uint32_t d = dst & 0xFFFFFF, s = src & 0xFFFFFF, r;
  switch (rop) {
    case SRCAND: r = d & s; break;
    case SRCPAINT: r = d | s; break;
    case SRCINVERT: r = d ^ s; break;
    case NOTSRCCOPY: r = ~s; break;
    case BLACKNESS: r = 0; break;
    case WHITENESS: r = 0xFFFFFF; break;
    case SRCCOPY:
    default: r = s; break;
  }
  return 0xFF000000u | (r & 0xFFFFFF);
}

// DT_CENTER wins over DT_RIGHT. The vertical flags count only together with DT_SINGLELINE; other
// text starts at the top.
Qt::Alignment Alignment(UINT format) {
  Qt::Alignment a = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  if (format & DT_SINGLELINE) a |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  else a |= Qt::AlignTop;
  return a;
}

int TextFlags(UINT format) {
  int flags = static_cast<int>(Alignment(format));
  if (format & DT_SINGLELINE) flags |= Qt::TextSingleLine;
  else if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  // Unless DT_NOPREFIX is given, an ampersand marks the mnemonic: "&File" shows as File with the F
  // underlined.
  if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
  if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
  return flags;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CGdiObject::~CGdiObject() { DeleteObject(); }

// On success the object owns the handle, and its destructor deletes it. Null is refused, and so is
// a second handle while one is held; on FALSE the handle still belongs to the caller.
BOOL CGdiObject::Attach(HGDIOBJ object) {
  if (m_hObject || !object) return FALSE;
  m_hObject = object;
  Permanent()[object] = this;
  return TRUE;
}

// Hands the ownership back to the caller. FromHandle no longer finds this object for the handle
// afterwards.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) Permanent().erase(h);
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  HGDIOBJ h = Detach();
  if (!h) return FALSE;
  // A wrapper may remain from a time when no object owned the handle. It must go with the handle,
  // or a later object at the same address would be given the stale wrapper. Its m_hObject is
  // cleared before the delete, since its destructor calls DeleteObject and would otherwise delete
  // the same handle a second time.
  auto it = Temporary().find(h);
  if (it != Temporary().end()) {
    CGdiObject* temp = it->second;
    Temporary().erase(it);
    temp->m_hObject = nullptr;
    delete temp;
  }
  return ::DeleteObject(h);
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
  if (!object) return nullptr;
  // The owner is looked up first, so that a program gets back its own object rather than a
  // wrapper.
  if (auto it = Permanent().find(object); it != Permanent().end()) return it->second;
  if (auto it = Temporary().find(object); it != Temporary().end()) return it->second;
  CGdiObject* wrapper;
  // The class must match the handle's kind, because the typed SelectObject overloads cast the
  // result without a check.
  switch (object->kind) {
    case GdiObject::Pen: wrapper = new CPen; break;
    case GdiObject::Brush: wrapper = new CBrush; break;
    case GdiObject::Font: wrapper = new CFont; break;
    default: wrapper = new CBitmap; break;
  }
  // Set directly and not through Attach, which would enter the wrapper as the handle's owner.
  wrapper->m_hObject = object;
  Temporary()[object] = wrapper;
  return wrapper;
}

BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
BOOL CFont::CreateFontIndirect(const QFont& font) { return Attach(::CreateFontIndirect(font)); }
BOOL CBitmap::LoadBitmap(UINT id) {
  HBITMAP b = ::LoadBitmap(id);
  return b ? Attach(b) : FALSE;
}
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  HBITMAP b = ::CreateBitmap(width, height, planes, bitsPerPixel, bits);
  return b ? Attach(b) : FALSE;
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  HBITMAP b = ::CreateCompatibleBitmap(dc, width, height);
  // A fresh memory context counts as one bit deep because of its default bitmap, so a bitmap made
  // compatible with it is monochrome. For a colour bitmap, pass a window's context.
  if (b && dc && dc->BitsPixel() == 1) b->bitsPixel = 1;
  return b ? Attach(b) : FALSE;
}

// ---------------------------------------------------------------------------------------------

CDC::CDC() {
  // Stock objects are selected from the start, so the first pen, brush or font selected has a
  // predecessor to return and to put back later.
  m_state.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  m_state.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  m_state.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  m_state.bitmap = nullptr;
}

CDC::CDC(QImage* surface) : CDC() { m_surface = surface; }

CDC::~CDC() = default;

// The context passed in has no influence: the new one starts with the shared 1 x 1 bitmap and is
// one bit deep until another bitmap is selected.
BOOL CDC::CreateCompatibleDC(CDC*) {
  m_memory = true;
  m_surface = nullptr;
  m_state.bitmap = DefaultBitmap();
  return TRUE;
}

// Lets go of the bitmap without deleting it, as a context does not own what is selected into it.
BOOL CDC::DeleteDC() {
  m_memory = false;
  m_state.bitmap = nullptr;
  m_surface = nullptr;
  return TRUE;
}

// The drawing methods get their picture here: the selected bitmap's for a memory context,
// otherwise the surface that was set. Null means there is nothing to draw on, and each caller has
// to test for it.
QImage* CDC::Surface() const {
  if (m_memory) {
    if (!m_state.bitmap) return nullptr;
    m_state.bitmap->SyncSection();
    return &m_state.bitmap->image;
  }
  return m_surface;
}

// BitBlt relies on this to decide whether to convert between monochrome and colour. Whatever is
// not a memory context with a one-bit bitmap reports 32.
int CDC::BitsPixel() const { return m_memory && m_state.bitmap && m_state.bitmap->bitsPixel == 1 ? 1 : 32; }

// Stores the bare handle and takes no ownership, so an object must be deselected before it is
// deleted. A null object changes nothing and returns null.
HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
  if (!object) return nullptr;
  HGDIOBJ old = nullptr;
  switch (object->kind) {
    case GdiObject::Pen: old = m_state.pen; m_state.pen = static_cast<HPEN>(object); break;
    case GdiObject::Brush: old = m_state.brush; m_state.brush = static_cast<HBRUSH>(object); break;
    case GdiObject::Font: old = m_state.font; m_state.font = static_cast<HFONT>(object); break;
    case GdiObject::Bitmap:
      if (!m_memory) return nullptr;  // only a memory context holds a bitmap
      old = m_state.bitmap;
      m_state.bitmap = static_cast<HBITMAP>(object);
      break;
  }
  return old;
}

CPen* CDC::SelectObject(CPen* pen) {
  // The old pen comes back as the program's own CPen if one owns the handle, else as a kept
  // wrapper. Either can be passed in again to restore it. The cast holds because selecting a pen
  // returns a pen.
  return pen ? static_cast<CPen*>(CGdiObject::FromHandle(SelectObject(pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return brush ? static_cast<CBrush*>(CGdiObject::FromHandle(SelectObject(brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
  return font ? static_cast<CFont*>(CGdiObject::FromHandle(SelectObject(font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return bitmap ? static_cast<CBitmap*>(CGdiObject::FromHandle(SelectObject(bitmap->m_hObject))) : nullptr;
}
CGdiObject* CDC::SelectStockObject(int which) { return CGdiObject::FromHandle(SelectObject(GetStockObject(which))); }

HGDIOBJ CDC::GetCurrentObject(GdiObject::Kind kind) const {
  switch (kind) {
    case GdiObject::Pen: return m_state.pen;
    case GdiObject::Brush: return m_state.brush;
    case GdiObject::Font: return m_state.font;
    default: return m_state.bitmap;
  }
}

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(m_state.textColor, color & 0xFFFFFF); }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(m_state.bkColor, color & 0xFFFFFF); }
int CDC::SetBkMode(int mode) { return std::exchange(m_state.bkMode, mode); }
int CDC::SetROP2(int mode) { return std::exchange(m_state.rop2, mode); }

int CDC::SaveDC() {
  // The copy holds the selected handles, colours, modes and pen position, but not the pixels. The
  // number returned counts from 1 and can be passed to RestoreDC.
  m_saved.push_back(m_state);
  return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int saved) {
  int n = static_cast<int>(m_saved.size());
  // A negative number counts back from the latest save, a positive one is the number SaveDC
  // returned. After three saves, -1 gives index 2 (the latest) and 1 gives index 0; 0 gives -1 and
  // fails.
  int index = saved < 0 ? n + saved : saved - 1;
  if (index < 0 || index >= n) return FALSE;
  m_state = m_saved[static_cast<size_t>(index)];
  // Drops the restored state and all those saved after it, so each can be restored just once.
  m_saved.resize(static_cast<size_t>(index));
  return TRUE;
}

int CDC::GetDeviceCaps(int index) const {
  // A fixed resolution makes point sizes come out the same on every screen: 9 points are 9 * 96 /
  // 72 = 12 pixels.
  return index == LOGPIXELSX || index == LOGPIXELSY ? 96 : 0;
}

COLORREF CDC::GetPixel(int x, int y) const {
  QImage* s = Surface();
  // The value returned outside the picture cannot be mistaken for a colour, as colours leave the
  // high byte 0.
  if (!s || x < 0 || y < 0 || x >= s->width() || y >= s->height()) return 0xFFFFFFFF;
  return gdi::ToColorRef(s->pixel(x, y));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  QImage* s = Surface();
  if (!s || x < 0 || y < 0 || x >= s->width() || y >= s->height()) return 0xFFFFFFFF;
  s->setPixel(x, y, gdi::ToRgb(color));
  return color;
}

// Sets one pixel of a line and applies the raster mode, which SetPixel and the fills ignore. With
// R2_XORPEN, drawing the same line twice restores the picture, as needed for tracking lines. Modes
// not listed act as a plain copy.
void CDC::Plot(int x, int y, COLORREF color) {
  QImage* s = Surface();
  if (!s || x < 0 || y < 0 || x >= s->width() || y >= s->height()) return;
  QRgb d = s->pixel(x, y), c = gdi::ToRgb(color), r;
  switch (m_state.rop2) {
    case R2_NOT: r = 0xFF000000u | (~d & 0xFFFFFF); break;
    case R2_XORPEN: r = 0xFF000000u | ((d ^ c) & 0xFFFFFF); break;
    case R2_BLACK: r = qRgb(0, 0, 0); break;
    case R2_WHITE: r = qRgb(255, 255, 255); break;
    default: r = c; break;
  }
  s->setPixel(x, y, r);
}

// Fills up to but not including x1 and y1; swapped corners are put in order first. Clipping must
// come before the loops, as they write to the scan lines directly: x from -3 to 5 in a picture 4
// wide fills columns 0 to 3. The picture has to have 32-bit pixels.
void CDC::FillSpan(int x0, int y0, int x1, int y1, COLORREF color) {
  QImage* s = Surface();
  if (!s) return;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, s->width());
  y1 = std::min(y1, s->height());
  QRgb c = gdi::ToRgb(color);
  for (int y = y0; y < y1; ++y) {
    auto* line = reinterpret_cast<QRgb*>(s->scanLine(y));
    for (int x = x0; x < x1; ++x) line[x] = c;
  }
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  if (!rect) return;
  // The fill leaves its colour behind as the background colour, which opaque text and monochrome
  // transfers then use. Callers that need the old one must put it back.
  SetBkColor(color);
  FillSpan(rect->left, rect->top, rect->right, rect->bottom, color);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  SetBkColor(color);
  FillSpan(x, y, x + cx, y + cy, color);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (!rect || !brush || !brush->m_hObject) return;
  auto* b = static_cast<HBRUSH>(brush->m_hObject);
  // A hollow brush paints nothing. Unlike FillSolidRect, this leaves the background colour alone.
  if (b->hollow) return;
  FillSpan(rect->left, rect->top, rect->right, rect->bottom, b->color);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  if (!rect || !brush || !brush->m_hObject) return;
  auto* b = static_cast<HBRUSH>(brush->m_hObject);
  if (b->hollow || rect->right <= rect->left || rect->bottom <= rect->top) return;
  // Four bars one pixel thick inside the rectangle, in the brush's colour; the current pen plays
  // no part.
  FillSpan(rect->left, rect->top, rect->right, rect->top + 1, b->color);
  FillSpan(rect->left, rect->bottom - 1, rect->right, rect->bottom, b->color);
  FillSpan(rect->left, rect->top, rect->left + 1, rect->bottom, b->color);
  FillSpan(rect->right - 1, rect->top, rect->right, rect->bottom, b->color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  // The top and left bars stop one pixel short, so the top right and bottom left corners belong to
  // the other colour: in a 10 x 10 box at the origin, (9, 0) and (0, 9) are bottomRight. The
  // background colour is left as bottomRight.
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT rect) {
  QImage* s = Surface();
  if (!s || !rect) return;
  // Inverting makes the rectangle its own eraser: a second call with the same rectangle restores
  // the pixels.
  auto invert = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= s->width() || y >= s->height()) return;
    s->setPixel(x, y, 0xFF000000u | (~s->pixel(x, y) & 0xFFFFFF));
  };
  for (int x = rect->left; x < rect->right; x += 2) {
    invert(x, rect->top);
    invert(x, rect->bottom - 1);
  }
  // Starts two rows down and ends before the bottom row, so that no corner is inverted twice and
  // so lost. In a 5 x 5 rectangle the rows take columns 0, 2 and 4, and the sides just row 2.
  for (int y = rect->top + 2; y < rect->bottom - 1; y += 2) {
    invert(rect->left, y);
    invert(rect->right - 1, y);
  }
}

// Returns the former position, so that a caller can go back to it.
CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_state.pos, CPoint(x, y)); }

void CDC::PenLine(int x0, int y0, int x1, int y1) {
  HPEN pen = m_state.pen;
  if (!pen || pen->style == PS_NULL) return;
  // Thick pens are drawn solid with round ends by QPainter. In the other raster modes the line
  // goes through Plot below, which applies the mode, and is one pixel wide.
  if (pen->width > 1 && m_state.rop2 == R2_COPYPEN) {
    QImage* s = Surface();
    if (!s) return;
    QPainter p(s);
    p.setPen(QPen(QColor(gdi::ToRgb(pen->color)), pen->width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(x0, y0, x1, y1);
    return;
  }
  // Bresenham from the first point up to, not including, the last.
  int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  // dy is kept negative, so err weighs the steps in x against those in y. From (0, 0) to (4, 2)
  // err starts at 2, and the points drawn are (0, 0), (1, 1), (2, 1) and (3, 2).
  int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy, n = 0;
  while (x0 != x1 || y0 != y1) {
    // A dotted pen sets every second pixel, the other broken styles six of every nine. The count n
    // starts anew with each line, so the pattern restarts at every corner of a polyline.
    bool on = pen->style == PS_SOLID || (pen->style == PS_DOT ? (n % 2 == 0) : (n % 9 < 6));
    if (on) Plot(x0, y0, pen->color);
    ++n;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

BOOL CDC::LineTo(int x, int y) {
  // The end point is left to the next LineTo, which starts on it. In XOR mode a joint drawn by
  // both lines would cancel itself out.
  PenLine(m_state.pos.x, m_state.pos.y, x, y);
  m_state.pos = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  // Takes its points as they are; the current position is neither used nor moved.
  for (int i = 1; i < count; ++i) PenLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  return TRUE;
}

void CDC::DrawShape(const QPainterPath& path, bool fill) {
  QImage* s = Surface();
  if (!s) return;
  QPainter p(s);
  // Without smoothing, edges have the exact pen and brush colours and no blends that a later
  // colour comparison would miss.
  p.setRenderHint(QPainter::Antialiasing, false);
  // Of the raster modes, shapes honour R2_NOT; in any other mode they are painted normally.
  if (m_state.rop2 == R2_NOT) p.setCompositionMode(QPainter::RasterOp_NotDestination);
  if (fill && m_state.brush && !m_state.brush->hollow) p.fillPath(path, QColor(gdi::ToRgb(m_state.brush->color)));
  if (m_state.pen && m_state.pen->style != PS_NULL) {
    QPen pen(QColor(gdi::ToRgb(m_state.pen->color)));
    // In Qt a pen of width 0 is a line one pixel wide whatever the scale.
    pen.setWidth(m_state.pen->width > 1 ? m_state.pen->width : 0);
    pen.setStyle(m_state.pen->style == PS_DOT ? Qt::DotLine : m_state.pen->style == PS_DASH ? Qt::DashLine : Qt::SolidLine);
    p.strokePath(path, pen);
  }
}

BOOL CDC::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  QPainterPath path;
  path.moveTo(points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) path.lineTo(points[i].x, points[i].y);
  // Joins the last point to the first, so callers need not repeat it.
  path.closeSubpath();
  DrawShape(path, true);
  return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  bool pen = m_state.pen && m_state.pen->style != PS_NULL;
  if (m_state.brush && !m_state.brush->hollow) {
    // With a pen the fill keeps clear of the outline by one pixel; without one it covers the whole
    // rectangle.
    int inset = pen ? 1 : 0;
    FillSpan(l + inset, t + inset, r - inset, b - inset, m_state.brush->color);
  }
  if (pen && r > l && b > t) {
    // Right and bottom are exclusive, so for (0, 0, 10, 10) the outline runs through column and
    // row 9. The fifth point closes the figure, since each line omits its own end point.
    POINT frame[5] = {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}, {l, t}};
    Polyline(frame, 5);
  }
  return TRUE;
}

BOOL CDC::RoundRect(LPCRECT rect, POINT ellipse) {
  return RoundRect(rect->left, rect->top, rect->right, rect->bottom, ellipse.x, ellipse.y);
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int ex, int ey) {
  QPainterPath path;
  // The ellipse arguments are full widths and heights, while Qt wants radii, hence the halves. One
  // pixel less in size keeps the outline inside the exclusive right and bottom edges.
  path.addRoundedRect(QRectF(l, t, r - l - 1, b - t - 1), ex / 2.0, ey / 2.0);
  DrawShape(path, true);
  return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
  QPainterPath path;
  path.addEllipse(QRectF(l, t, r - l - 1, b - t - 1));
  DrawShape(path, true);
  return TRUE;
}

QFont CDC::CurrentFont() const { return m_state.font ? m_state.font->font : DefaultGuiFont(); }

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
  if (!text || !rect) return 0;
  // count is in bytes of UTF-8, not in characters; a negative count reads up to the terminating
  // zero.
  QString s = QString::fromUtf8(text, count < 0 ? -1 : count);
  QFont font = CurrentFont();
  QRect area(rect->left, rect->top, std::max(rect->right - rect->left, 0), std::max(rect->bottom - rect->top, 0));
  if (classlib::IsSymbolFont(font)) return DrawSymbols(s, font, area, rect, format);
  QFontMetrics fm(font);
  int flags = TextFlags(format);
  if (format & DT_CALCRECT) {
    // Measures without drawing. Only multi-line text with DT_WORDBREAK is wrapped, at the
    // rectangle's present width; other text gets a width of over a million pixels, so that it
    // never wraps. Left and top stay, right and bottom are set from the result.
    int width = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE) ? std::max(area.width(), 1) : 1 << 20;
    QRect measured = fm.boundingRect(QRect(area.left(), area.top(), width, 1 << 20),
                                     flags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom), s);
    // Empty text has no width but still takes the height of one line.
    if (s.isEmpty()) measured.setWidth(0);
    rect->right = rect->left + measured.width();
    rect->bottom = rect->top + (s.isEmpty() ? fm.height() : measured.height());
    return rect->bottom - rect->top;
  }
  QImage* surface = Surface();
  QRect used = fm.boundingRect(area, flags, s);
  // Without a surface the height is still returned, so layout code works before there is a
  // picture.
  if (!surface) return used.height();
  QPainter p(surface);
  p.setFont(font);
  // Set before the background is painted, so that it is clipped as well as the text.
  if (!(format & DT_NOCLIP)) p.setClipRect(area);
  // Opaque mode fills the text's own bounding box, not the whole rectangle passed in.
  if (m_state.bkMode == OPAQUE) p.fillRect(used, QColor(gdi::ToRgb(m_state.bkColor)));
  p.setPen(QColor(gdi::ToRgb(m_state.textColor)));
  p.drawText(area, flags, s);
  return used.height();
}

int CDC::DrawSymbols(const QString& s, const QFont& font, const QRect& area, LPRECT rect, UINT format) {
  // The symbol font's characters are pictures in square cells of the font's height.
  const int cell = classlib::SymbolCellSize(font);
  // Every character takes one square cell: three characters with a cell of 16 need 48 x 16 pixels.
  const QSize size(cell * static_cast<int>(s.size()), cell);
  if (format & DT_CALCRECT) {
    rect->right = rect->left + size.width();
    rect->bottom = rect->top + size.height();
    return size.height();
  }
  QImage* surface = Surface();
  if (!surface) return size.height();
  QRect used(area.topLeft(), size);
  // Text 48 wide in an area 100 wide starts 26 pixels in. For the right side, QRect's right()
  // means the last column inside for both rectangles, so they end flush.
  if (format & DT_CENTER) used.moveLeft(area.left() + (area.width() - size.width()) / 2);
  else if (format & DT_RIGHT) used.moveRight(area.right());
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) used.moveTop(area.top() + (area.height() - size.height()) / 2);
    else if (format & DT_BOTTOM) used.moveBottom(area.bottom());
  }
  // With DT_NOCLIP this stays empty, which the background fill below takes as no limit.
  const QRect clip = (format & DT_NOCLIP) ? QRect() : area;
  if (m_state.bkMode == OPAQUE) {
    const QRect back = clip.isEmpty() ? used : used & clip;
    // FillSolidRect changes the background colour, which drawing text must not do, so it is kept
    // and put back.
    const COLORREF bk = m_state.bkColor;
    FillSolidRect(back.x(), back.y(), back.width(), back.height(), bk);
    m_state.bkColor = bk;
  }
  classlib::DrawSymbolText(surface, font, s, used.topLeft(), QColor(gdi::ToRgb(m_state.textColor)), clip);
  return size.height();
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) {
  if (!text) return FALSE;
  CSize size = GetTextExtent(text, count);
  CRect r(x, y, x + size.cx, y + size.cy);
  // The rectangle just fits the measured text. DT_NOCLIP keeps overhanging strokes from being cut
  // off, and DT_NOPREFIX prints ampersands as they are.
  DrawText(text, count, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  return TRUE;
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
  if (!text) return {0, 0};
  QString s = QString::fromUtf8(text, count < 0 ? -1 : count);
  const QFont font = CurrentFont();
  if (classlib::IsSymbolFont(font)) {
    const int cell = classlib::SymbolCellSize(font);
    return {cell * static_cast<int>(s.size()), cell};
  }
  QFontMetrics fm(font);
  // The width is the advance, where following text would start, and ampersands count as
  // characters. The height is the font's, also for empty text.
  return {fm.horizontalAdvance(s), fm.height()};
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
  QImage* dst = Surface();
  if (!dst) return FALSE;
  // Plain black and white fills do not look at a source, so source may be null for them; any other
  // operation fails without one.
  bool needsSource = rop != BLACKNESS && rop != WHITENESS;
  QImage* srcImage = needsSource && source ? source->Surface() : nullptr;
  if (needsSource && !srcImage) return FALSE;
  QImage src = srcImage ? srcImage->copy() : QImage();  // the two may be the same picture
  int srcBits = source ? source->BitsPixel() : 32, dstBits = BitsPixel();
  QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
  // Monochrome and colour are converted through the contexts' colours. From one bit to colour,
  // black pixels take the destination's text colour and the others its background colour. From
  // colour to one bit, pixels equal to the source's background colour turn white and all others
  // black, so setting that colour to the transparent one first yields a mask.
  QRgb srcBk = source ? gdi::ToRgb(source->m_state.bkColor) : white;
  QRgb dstText = gdi::ToRgb(m_state.textColor), dstBk = gdi::ToRgb(m_state.bkColor);
  for (int j = 0; j < height; ++j) {
    int dy = y + j, sy = ySrc + j;
    if (dy < 0 || dy >= dst->height()) continue;
    for (int i = 0; i < width; ++i) {
      int dx = x + i, sx = xSrc + i;
      if (dx < 0 || dx >= dst->width()) continue;
      QRgb s = black;
      if (needsSource) {
        // Where the source has no pixel, the destination stays as it is.
        if (sx < 0 || sy < 0 || sx >= src.width() || sy >= src.height()) continue;
        s = src.pixel(sx, sy) | 0xFF000000u;
        if (srcBits == 1 && dstBits != 1) s = (s & 0xFFFFFF) ? dstBk : dstText;
        else if (srcBits != 1 && dstBits == 1) s = ((s & 0xFFFFFF) == (srcBk & 0xFFFFFF)) ? white : black;
      }
      QRgb r = Apply(rop, dst->pixel(dx, dy), s);
      if (dstBits == 1) r = (r & 0xFFFFFF) ? white : black;
      dst->setPixel(dx, dy, r);
    }
  }
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  QImage* dst = Surface();
  if (!dst || !icon) return FALSE;
  for (int j = 0; j < icon->color.height(); ++j) {
    for (int i = 0; i < icon->color.width(); ++i) {
      int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= dst->width() || dy >= dst->height()) continue;
      QRgb d = dst->pixel(dx, dy);
      QRgb m = icon->mask.pixel(i, j) & 0xFFFFFF;
      QRgb c = icon->color.pixel(i, j) & 0xFFFFFF;
      // The mask chooses what remains of the picture, then the colour is XORed in. A black mask
      // pixel shows the icon's colour, a white one with black colour is transparent, and a white
      // one with white colour inverts the picture.
      dst->setPixel(dx, dy, 0xFF000000u | (((d & m) ^ c) & 0xFFFFFF));
    }
  }
  return TRUE;
}

namespace {

// Embossed drawing of a shape: highlight at (1, 1), then shadow in place.
void Emboss(QImage* dst, int x, int y, const std::vector<std::vector<bool>>& shape) {
  QRgb light = gdi::ToRgb(GetSysColor(COLOR_BTNHIGHLIGHT)), shadow = gdi::ToRgb(GetSysColor(COLOR_BTNSHADOW));
  // The shadow comes second so that it covers the highlight where the two overlap, leaving light
  // along the lower right edges.
  for (int pass = 0; pass < 2; ++pass) {
    int off = pass == 0 ? 1 : 0;
    QRgb c = pass == 0 ? light : shadow;
    for (size_t j = 0; j < shape.size(); ++j)
      for (size_t i = 0; i < shape[j].size(); ++i) {
        if (!shape[j][i]) continue;
        int dx = x + static_cast<int>(i) + off, dy = y + static_cast<int>(j) + off;
        if (dx >= 0 && dy >= 0 && dx < dst->width() && dy < dst->height()) dst->setPixel(dx, dy, c);
      }
  }
}

}  // namespace

BOOL CDC::DrawState(CPoint pt, CSize size, HICON icon, UINT flags, HBRUSH) {
  QImage* dst = Surface();
  if (!dst || !icon) return FALSE;
  if (!(flags & DSS_DISABLED)) return DrawIcon(pt.x, pt.y, icon);
  // A size of 0 or less means the icon's own; a larger one is cut down to it, so the pixel reads
  // below stay inside. The icon is not scaled.
  int w = size.cx > 0 ? std::min<int>(size.cx, icon->color.width()) : icon->color.width();
  int h = size.cy > 0 ? std::min<int>(size.cy, icon->color.height()) : icon->color.height();
  // Marks the pixels that the mask makes opaque and that are not white. Leaving white out keeps
  // light areas open, so the drawing inside the icon stays recognisable when embossed in two
  // colours.
  std::vector<std::vector<bool>> shape(static_cast<size_t>(h), std::vector<bool>(static_cast<size_t>(w)));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      shape[j][i] = (icon->mask.pixel(i, j) & 0xFFFFFF) == 0 && (icon->color.pixel(i, j) & 0xFFFFFF) != 0xFFFFFF;
  Emboss(dst, pt.x, pt.y, shape);
  return TRUE;
}

BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP bitmap, UINT flags, HBRUSH) {
  QImage* dst = Surface();
  if (!dst || !bitmap) return FALSE;
  const QImage& img = bitmap->image;
  int w = size.cx > 0 ? std::min<int>(size.cx, img.width()) : img.width();
  int h = size.cy > 0 ? std::min<int>(size.cy, img.height()) : img.height();
  if (!(flags & DSS_DISABLED)) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        int dx = pt.x + i, dy = pt.y + j;
        // Copied straight, with neither a raster operation nor the monochrome conversion of
        // BitBlt.
        if (dx >= 0 && dy >= 0 && dx < dst->width() && dy < dst->height()) dst->setPixel(dx, dy, img.pixel(i, j));
      }
    return TRUE;
  }
  // A bitmap has no mask, so everything that is not pure white belongs to the embossed shape.
  std::vector<std::vector<bool>> shape(static_cast<size_t>(h), std::vector<bool>(static_cast<size_t>(w)));
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) shape[j][i] = (img.pixel(i, j) & 0xFFFFFF) != 0xFFFFFF;
  Emboss(dst, pt.x, pt.y, shape);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------

CClientDC::CClientDC(CWnd* wnd) : m_wnd(wnd) {
  if (wnd && IsWindow(wnd->m_hWnd)) {
    // The surface is made ready before its address is taken. It belongs to the window, so the
    // context must not be used once the window is gone.
    classlib::EnsureSurface(wnd->m_hWnd);
    SetSurface(&wnd->m_hWnd->surface);
    // The window's font is selected, so that text is measured and drawn in it without the caller
    // doing so.
    if (HFONT f = wnd->GetFontHandle()) SelectObject(static_cast<HGDIOBJ>(f));
  }
}

CClientDC::~CClientDC() {
  // Drawing went to the window's stored picture, and the widget must repaint to show it. The
  // window is tested again because it may have been destroyed while the context existed.
  if (m_wnd && IsWindow(m_wnd->m_hWnd)) m_wnd->m_hWnd->widget->update();
}

CPaintDC::CPaintDC(CWnd* wnd) {
  if (!wnd || !IsWindow(wnd->m_hWnd)) return;
  HWND h = wnd->m_hWnd;
  classlib::EnsureSurface(h);
  SetSurface(&h->surface);
  if (HFONT f = wnd->GetFontHandle()) SelectObject(static_cast<HGDIOBJ>(f));
  if (h->eraseNeeded) {
    // Cleared before the message is sent, so that a paint context made inside the handler does not
    // erase again, and a new request made there is not lost.
    h->eraseNeeded = false;
    // wParam carries the address of this CDC, not a handle. Surface and font are set by now, as
    // the handler draws through it.
    wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(this), 0);
  }
}
