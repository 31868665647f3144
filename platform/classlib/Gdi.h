// Drawing objects (pens, brushes, fonts, bitmaps, icons and cursors), the system colours, and the
// program's resources by numeric id. Every object made here is freed by DeleteObject or
// DestroyIcon / DestroyCursor; stock objects ignore both.
#pragma once

#include <QFont>
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/WinUser.h"

struct GdiObject {
  enum Kind { Pen, Brush, Font, Bitmap };
  explicit GdiObject(Kind k) : kind(k) {}
  virtual ~GdiObject();
  Kind kind;
  bool stock = false;
};

struct GdiPen : GdiObject {
  GdiPen(int s, int w, COLORREF c) : GdiObject(Pen), style(s), width(w), color(c) {}
  int style;
  int width;
  COLORREF color;
};

struct GdiBrush : GdiObject {
  GdiBrush(bool hollow0, COLORREF c) : GdiObject(Brush), hollow(hollow0), color(c) {}
  bool hollow;
  COLORREF color;
};

struct GdiFont : GdiObject {
  explicit GdiFont(const QFont& f) : GdiObject(Font), font(f) {}
  QFont font;
};

// A bitmap: its pixels in 32-bit RGB, and its depth. A one-bit bitmap holds only black (0) and
// white (1) pixels.
struct GdiBitmap : GdiObject {
  GdiBitmap(int w, int h, int bits);
  QImage image;
  int bitsPixel;
  // A section's own pixel buffer and palette; image is refreshed from them before each use.
  std::vector<std::uint8_t> sectionBits;
  std::vector<QRgb> sectionPalette;
  int sectionBitCount = 0;
  int sectionStride = 0;
  void SyncSection();
};

// An icon or cursor: a colour image and a one-bit mask (white where the icon is transparent), and
// its hot spot, which for an icon lies at its centre.
struct GdiIcon {
  QImage color;
  QImage mask;
  int hotX = 0;
  int hotY = 0;
  bool cursor = false;
};

// Objects.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HFONT CreateFontIndirect(const QFont& font);
HGDIOBJ GetStockObject(int which);
BOOL DeleteObject(HGDIOBJ object);
// Fills a BITMAP for a bitmap handle; returns the bytes written, 0 for anything else.
int GetObject(HGDIOBJ object, int size, void* out);
// The number of drawing objects and icons made and not yet freed (stock objects excluded).
int GdiLiveObjectCount();

HICON CreateIconIndirect(const ICONINFO* info);
BOOL GetIconInfo(HICON icon, ICONINFO* info);  // the caller deletes both bitmaps
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
// The cursor shown over the window that received the last set-cursor message; NULL for none.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();

// System colours, with the classic scheme's values at start.
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
// Changes system colours and tells every top-level window with WM_SYSCOLORCHANGE.
BOOL SetSysColors(int count, const int* indices, const COLORREF* colors);
// Puts the classic values back without telling any window (tests only).
void ResetSysColorsForTesting();

// The font windows draw their text in until another is set: Latin and Chinese text alike, its
// average character as wide and its line as high as the dialog base units give.
QFont DefaultGuiFont();
// Calls proc with each installed font family of the face name (every family for a null name)
// until proc returns 0; returns proc's last result, 1 when it was never called (as before the
// application object exists).
using FONTENUMPROC = int (*)(LPCTSTR face, LPARAM lParam);
int EnumFontFamilies(HDC dc, LPCTSTR face, FONTENUMPROC proc, LPARAM lParam);

// Resources by numeric id. A bitmap or icon resource is drawn on demand by its provider; an icon
// provider receives the requested size (0, 0 for the icon's own size).
using BitmapProvider = std::function<QImage()>;
using IconProvider = std::function<QImage(int width, int height)>;
void RegisterBitmapResource(UINT id, BitmapProvider provider);
void RegisterIconResource(UINT id, IconProvider provider);
void RegisterCursorResource(UINT id, IconProvider provider, int hotX, int hotY);
void RegisterStringResource(UINT id, const std::string& text);
// Removes every resource (tests only).
void ClearResourcesForTesting();

// NULL when the id names no resource of that kind. Icons are 32 x 32 from LoadIcon; LoadImage
// takes the requested size, 0 meaning the resource's own size.
HBITMAP LoadBitmap(UINT id);
HICON LoadIcon(UINT id);
HCURSOR LoadCursor(UINT id);
void* LoadImage(UINT id, UINT type, int width, int height, UINT flags);
// Copies the string resource into the buffer; returns its length, 0 when it does not exist.
int LoadString(UINT id, char* buffer, int size);
bool LoadString(UINT id, std::string& out);

inline constexpr UINT MAKEINTRESOURCE(UINT id) { return id; }

namespace gdi {
// Colour conversions between the two colour forms.
inline QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF ToColorRef(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }
}  // namespace gdi

// Device-independent bitmaps: the header, palette entries and file header of the bitmap format.
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

inline constexpr UINT BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

// A bitmap whose pixels live in a buffer of the device-independent layout (rows bottom-up,
// 1, 4, 8, 24 or 32 bits a pixel, with the info's palette); *bits receives the buffer. The
// bitmap shows what the buffer holds whenever it is drawn from. NULL for a size or depth it
// cannot hold.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);
