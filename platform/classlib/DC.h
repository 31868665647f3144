// Device contexts and the class library's wrappers of drawing objects. A device context draws
// into a picture: a window's surface while it paints, or the bitmap selected into a memory
// context. It keeps the selected pen, brush, font and bitmap, the text and background colours,
// the background mode, the pen's raster operation and the current position, as the windows'
// drawing code expects. Drawing follows the pixel rules of the platform it stands in for:
// rectangles exclude their right and bottom edge, lines exclude their last point.
#pragma once

#include <QImage>
#include <memory>
#include <vector>

#include "platform/classlib/AfxString.h"
#include "platform/classlib/Gdi.h"
#include "platform/classlib/Rect.h"

class CDC;

// Owner of one drawing object handle; deletes it on destruction unless detached.
class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  // A wrapper of the handle: the object that owns it, else one kept until the handle is deleted.
  static CGdiObject* FromHandle(HGDIOBJ object);
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  static CBrush* FromHandle(HBRUSH brush) { return static_cast<CBrush*>(CGdiObject::FromHandle(brush)); }
};

class CFont : public CGdiObject {
 public:
  BOOL CreateFontIndirect(const QFont& font);
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
 public:
  BOOL LoadBitmap(UINT id);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  int GetBitmap(BITMAP* info) const { return GetObject(m_hObject, sizeof(BITMAP), info); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }
};

class CDC {
 public:
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // A context that draws straight into the given picture (kept by the caller).
  explicit CDC(QImage* surface);
  HDC GetSafeHdc() { return this; }
  HDC m_hDC = this;
  static CDC* FromHandle(HDC dc) { return dc; }

  // A memory context: draws into the bitmap selected into it (a 1 x 1 one-bit bitmap at first).
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  HGDIOBJ SelectObject(HGDIOBJ object);
  CGdiObject* SelectStockObject(int which);
  HGDIOBJ GetCurrentObject(GdiObject::Kind kind) const;

  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_state.textColor; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return m_state.bkColor; }
  int SetBkMode(int mode);
  int GetBkMode() const { return m_state.bkMode; }
  int SetROP2(int mode);
  int GetROP2() const { return m_state.rop2; }
  int SaveDC();
  BOOL RestoreDC(int saved);  // -1: the last saved state
  int GetDeviceCaps(int index) const;

  COLORREF GetPixel(int x, int y) const;
  COLORREF SetPixel(int x, int y, COLORREF color);
  // Fills with a colour; as on the platform, the background colour becomes that colour.
  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FillRect(LPCRECT rect, CBrush* brush);
  void FrameRect(LPCRECT rect, CBrush* brush);
  // Top and left lines in one colour, bottom and right in the other.
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  void DrawFocusRect(LPCRECT rect);
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const { return m_state.pos; }
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  BOOL Rectangle(int l, int t, int r, int b);
  BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
  BOOL RoundRect(LPCRECT rect, POINT ellipse);
  BOOL RoundRect(int l, int t, int r, int b, int ex, int ey);
  BOOL Ellipse(int l, int t, int r, int b);
  BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }

  // Text in the selected font and the text colour; the background behind it is filled with the
  // background colour only in opaque mode. Returns the text height; DT_CALCRECT only measures and
  // sets the rectangle's right and bottom.
  int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
  int DrawText(const CString& text, LPRECT rect, UINT format) { return DrawText(text, -1, rect, format); }
  BOOL TextOut(int x, int y, LPCTSTR text, int count = -1);
  CSize GetTextExtent(LPCTSTR text, int count = -1) const;

  // Bit transfer from another context; one-bit and colour pictures convert as on the platform:
  // to one bit, pixels of the source's background colour become 1 (white) and all others 0;
  // from one bit, 0 takes this context's text colour and 1 its background colour.
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
  // Draws an icon (mask, then colour image) at its own size.
  BOOL DrawIcon(int x, int y, HICON icon);
  // State drawing of an icon (DST_ICON) or bitmap (DST_BITMAP); DSS_DISABLED draws the image's
  // shape embossed: in the highlight colour moved by (1, 1), then in the shadow colour.
  BOOL DrawState(CPoint pt, CSize size, HICON icon, UINT flags, HBRUSH brush = nullptr);
  BOOL DrawState(CPoint pt, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush = nullptr);
  BOOL DrawState(CPoint pt, CSize size, CBitmap* bitmap, UINT flags, HBRUSH brush = nullptr) {
    return DrawState(pt, size, static_cast<HBITMAP>(*bitmap), flags, brush);
  }

  // The picture drawn into (the selected bitmap's for a memory context); null for none.
  QImage* Surface() const;
  // 1 for a memory context holding a one-bit bitmap, else 32.
  int BitsPixel() const;

 protected:
  void SetSurface(QImage* surface) { m_surface = surface; }

 private:
  struct State {
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    HBITMAP bitmap;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    CPoint pos;
  };
  void Plot(int x, int y, COLORREF color);
  void FillSpan(int x0, int y0, int x1, int y1, COLORREF color);  // [x0, x1) x [y0, y1)
  void PenLine(int x0, int y0, int x1, int y1);
  void DrawShape(const class QPainterPath& path, bool fill);
  QFont CurrentFont() const;
  int DrawSymbols(const QString& text, const QFont& font, const QRect& area, LPRECT rect, UINT format);

  QImage* m_surface = nullptr;  // a window surface given at construction
  bool m_memory = false;
  State m_state;
  std::vector<State> m_saved;
};

// The context of a window's surface, for measuring and for drawing outside a paint.
class CClientDC : public CDC {
 public:
  explicit CClientDC(class CWnd* wnd);
  ~CClientDC() override;

 private:
  class CWnd* m_wnd;
};

// A window's surface while it paints (inside OnPaint).
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(class CWnd* wnd);
};

inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
