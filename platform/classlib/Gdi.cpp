// Drawing objects, system colours and resources of the stand-in class library.
#include "platform/classlib/Gdi.h"

#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPixmap>
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/classlib/WindowObject.h"

namespace {

// GUI thread only, like every window and drawing object.
int g_liveObjects = 0;

// Gives the starting colour of a slot, for the first fill and for the reset. An index without a
// case gets the grey of the default, so the whole table has a defined colour.
COLORREF ClassicColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(0, 0, 0);
    case COLOR_3DLIGHT: return RGB(192, 192, 192);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    default: return RGB(192, 192, 192);
  }
}

// Size of both arrays in SysColors; an index is accepted from 0 to 30.
constexpr int kSysColors = 31;

// Colour i and brush i are kept in step: code that changes value[i] must recolour brush[i] too.
// The brush objects stay the same until program exit, so a handle taken earlier shows the new
// colour.
struct SysColors {
  COLORREF value[kSysColors];
  GdiBrush* brush[kSysColors];
  SysColors() {
    for (int i = 0; i < kSysColors; ++i) {
      value[i] = ClassicColor(i);
      brush[i] = new GdiBrush(false, value[i]);
      // Makes DeleteObject leave the brush alone; otherwise a caller that deletes it would leave a
      // dangling pointer in the table.
      brush[i]->stock = true;
    }
  }
  ~SysColors() {
    for (GdiBrush* b : brush) delete b;
  }
};

SysColors& Colors() {
  static SysColors colors;
  return colors;
}

// These objects are members of one static structure, not heap objects, so they must never reach
// delete. They are not part of the live object count either.
struct Stock {
  GdiBrush white{false, RGB(255, 255, 255)}, ltgray{false, RGB(192, 192, 192)},
      gray{false, RGB(128, 128, 128)}, dkgray{false, RGB(64, 64, 64)}, black{false, RGB(0, 0, 0)},
      hollow{true, 0};
  GdiPen whitePen{PS_SOLID, 1, RGB(255, 255, 255)}, blackPen{PS_SOLID, 1, RGB(0, 0, 0)},
      nullPen{PS_NULL, 1, 0};
  GdiFont guiFont{DefaultGuiFont()};
  Stock() {
    // A member added above must join this list as well, since the stock mark is what stops
    // DeleteObject from freeing it.
    for (GdiObject* o : std::initializer_list<GdiObject*>{&white, &ltgray, &gray, &dkgray, &black,
                                                          &hollow, &whitePen, &blackPen, &nullPen,
                                                          &guiFont})
      o->stock = true;
  }
};

Stock& Stocks() {
  static Stock stock;
  return stock;
}

// Images are kept as functions that are run at each load, so two loads of one id give two separate
// objects. Each kind has its own map, so a bitmap and an icon may share an id.
struct Resources {
  std::map<UINT, BitmapProvider> bitmaps;
  std::map<UINT, IconProvider> icons;
  struct Cursor { IconProvider draw; int hotX, hotY; };
  std::map<UINT, Cursor> cursors;
  std::map<UINT, std::string> strings;
};

Resources& Res() {
  static Resources res;
  return res;
}

// The cursor last set, not owned; DestroyIcon clears it when that cursor goes away.
HCURSOR g_cursor = nullptr;

// Splits an image with transparency into colour image and mask (white = transparent).
GdiIcon* IconFromImage(const QImage& source) {
  QImage argb = source.convertToFormat(QImage::Format_ARGB32);
  auto* icon = new GdiIcon;
  icon->color = QImage(argb.size(), QImage::Format_RGB32);
  icon->mask = QImage(argb.size(), QImage::Format_RGB32);
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      QRgb p = argb.pixel(x, y);
      // The mask knows only opaque or transparent, so partial alpha is cut in the middle: 128
      // counts as opaque, 127 as transparent.
      bool opaque = qAlpha(p) >= 128;
      icon->color.setPixel(x, y, opaque ? qRgb(qRed(p), qGreen(p), qBlue(p)) : qRgb(0, 0, 0));
      icon->mask.setPixel(x, y, opaque ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
  }
  // The centre is the default hot spot; LoadImage replaces it for cursors.
  icon->hotX = argb.width() / 2;
  icon->hotY = argb.height() / 2;
  ++g_liveObjects;
  return icon;
}

}  // namespace

GdiObject::~GdiObject() = default;

// Sizes below 1 are raised to 1 so that the image is never null. The pixels are stored as RGB32
// whatever the depth; bits is only remembered, for GetObject to report.
GdiBitmap::GdiBitmap(int w, int h, int bits)
    : GdiObject(Bitmap), image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32), bitsPixel(bits) {
  // QImage leaves new pixels uninitialised.
  image.fill(qRgb(0, 0, 0));
}

// Redraws the image from the section's memory, which the program writes directly through the
// pointer from CreateDIBSection. The copy goes one way: whatever was drawn into the image before
// is overwritten. Bitmaps without a section return at once.
void GdiBitmap::SyncSection() {
  if (sectionBitCount == 0) return;
  const int w = image.width(), h = image.height();
  for (int y = 0; y < h; ++y) {
    // Section rows are stored bottom row first: with a height of 10, image row 0 is read from
    // stored row 9.
    const std::uint8_t* row = sectionBits.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(sectionStride);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      QRgb c;
      switch (sectionBitCount) {
        // The leftmost pixel is in the highest bit: pixel 10 is in byte 1, shifted down by 5.
        case 1: c = sectionPalette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
        // Two pixels share a byte, the left one in the high half: pixel 2 is the high half of byte
        // 1, pixel 3 the low half.
        case 4: c = sectionPalette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
        case 8: c = sectionPalette[row[x]]; break;
        // Stored pixels run blue, green, red, hence the reversed offsets here and in the 32-bit
        // case.
        case 24: c = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
        default: c = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]); break;
      }
      out[x] = c | 0xFF000000u;
    }
  }
}

// Makes a bitmap whose pixels the caller can write directly. The caller's pointer is cleared
// first, so it is null after any failure. Only positive sizes up to 32767 and the five listed
// depths are accepted.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, void*, DWORD) {
  if (bits) *bits = nullptr;
  if (!info) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  int count = h.biBitCount;
  if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > 32767 || h.biHeight > 32767 ||
      (count != 1 && count != 4 && count != 8 && count != 24 && count != 32))
    return nullptr;
  ++g_liveObjects;
  auto* bmp = new GdiBitmap(h.biWidth, h.biHeight, count);
  bmp->sectionBitCount = count;
  // Rows are padded to whole groups of 4 bytes: 10 pixels of 24 bits are 240 bits, which round up
  // to 8 groups, or 32 bytes.
  bmp->sectionStride = ((h.biWidth * count + 31) / 32) * 4;
  bmp->sectionBits.assign(static_cast<size_t>(bmp->sectionStride) * static_cast<size_t>(h.biHeight), 0);
  if (count <= 8) {
    // 2, 16 or 256 entries, one for each value a pixel can hold, so the lookups in SyncSection
    // stay inside the palette.
    int entries = 1 << count;
    bmp->sectionPalette.resize(static_cast<size_t>(entries));
    // The palette follows the header, as many entries as the depth allows.
    const auto* colors = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < entries; ++i) {
      const RGBQUAD& q = colors[i];
      bmp->sectionPalette[static_cast<size_t>(i)] = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
  }
  // The memory belongs to the bitmap: the pointer ends with it, and sectionBits must not be
  // resized while the caller may still write there.
  if (bits) *bits = bmp->sectionBits.data();
  return bmp;
}

// A width of 0 or less becomes 1.
HPEN CreatePen(int style, int width, COLORREF color) {
  ++g_liveObjects;
  return new GdiPen(style, std::max(width, 1), color);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  ++g_liveObjects;
  return new GdiBrush(false, color);
}

// The recorded depth is 1 or 32, nothing between. Initial pixels are read only at 32 bits;
// otherwise the bitmap starts black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0) return nullptr;
  ++g_liveObjects;
  auto* bmp = new GdiBitmap(width, height, bitsPerPixel == 1 ? 1 : 32);
  if (bits && bitsPerPixel == 32) {
    // Rows of 32-bit pixels, top row first.
    const auto* px = static_cast<const std::uint32_t*>(bits);
    // Rows follow each other without padding, so pixel (x, y) is at y * width + x. The top byte is
    // forced to opaque.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) bmp->image.setPixel(x, y, 0xFF000000u | px[y * width + x]);
  }
  return bmp;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  // Refused here because the constructor would turn such a size into 1 instead of failing.
  if (width <= 0 || height <= 0) return nullptr;
  ++g_liveObjects;
  return new GdiBitmap(width, height, 32);
}

HFONT CreateFontIndirect(const QFont& font) {
  ++g_liveObjects;
  return new GdiFont(font);
}

// The objects stay owned by the static structure. Handing one to DeleteObject succeeds and changes
// nothing.
HGDIOBJ GetStockObject(int which) {
  Stock& s = Stocks();
  switch (which) {
    case WHITE_BRUSH: return &s.white;
    case LTGRAY_BRUSH: return &s.ltgray;
    case GRAY_BRUSH: return &s.gray;
    case DKGRAY_BRUSH: return &s.dkgray;
    case BLACK_BRUSH: return &s.black;
    case NULL_BRUSH: return &s.hollow;
    case WHITE_PEN: return &s.whitePen;
    case BLACK_PEN: return &s.blackPen;
    case NULL_PEN: return &s.nullPen;
    case DEFAULT_GUI_FONT: return &s.guiFont;
    default: return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object) return FALSE;
  // Must come before the count and the delete: stock objects were never counted and are not the
  // caller's to free.
  if (object->stock) return TRUE;
  --g_liveObjects;
  delete object;
  return TRUE;
}

// Answers for bitmaps only; another kind, or a buffer smaller than BITMAP, gives 0 and leaves the
// buffer untouched.
int GetObject(HGDIOBJ object, int size, void* out) {
  if (!object || object->kind != GdiObject::Bitmap || !out || size < static_cast<int>(sizeof(BITMAP)))
    return 0;
  auto* bmp = static_cast<GdiBitmap*>(object);
  BITMAP info{};
  info.bmWidth = bmp->image.width();
  info.bmHeight = bmp->image.height();
  info.bmPlanes = 1;
  info.bmBitsPixel = static_cast<WORD>(bmp->bitsPixel);
  // Rows are reported in whole 16-bit words: 10 pixels of 1 bit give 2 bytes, 10 pixels of 32 bits
  // give 40.
  info.bmWidthBytes = ((info.bmWidth * bmp->bitsPixel + 15) / 16) * 2;
  std::memcpy(out, &info, sizeof info);
  return sizeof info;
}

// Creating raises the count, and DeleteObject or DestroyIcon lowers it, so code that frees all it
// made brings it back to where it was.
int GdiLiveObjectCount() { return g_liveObjects; }

// Copies both images, so the caller still owns its bitmaps and may delete them afterwards. Without
// a colour bitmap the colour image is black, in the mask's size.
HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info || !info->hbmMask) return nullptr;
  auto* icon = new GdiIcon;
  icon->mask = info->hbmMask->image.copy();
  icon->color = info->hbmColor ? info->hbmColor->image.copy()
                               : QImage(icon->mask.size(), QImage::Format_RGB32);
  if (!info->hbmColor) icon->color.fill(qRgb(0, 0, 0));
  icon->hotX = info->fIcon ? icon->color.width() / 2 : static_cast<int>(info->xHotspot);
  icon->hotY = info->fIcon ? icon->color.height() / 2 : static_cast<int>(info->yHotspot);
  icon->cursor = !info->fIcon;
  ++g_liveObjects;
  return icon;
}

// Makes two new bitmaps on each call, which the caller must delete; the icon keeps its own images.
BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  if (!icon || !info) return FALSE;
  info->fIcon = icon->cursor ? FALSE : TRUE;
  info->xHotspot = static_cast<DWORD>(icon->hotX);
  info->yHotspot = static_cast<DWORD>(icon->hotY);
  info->hbmMask = CreateBitmap(icon->mask.width(), icon->mask.height(), 1, 1, nullptr);
  info->hbmMask->image = icon->mask.copy();
  info->hbmColor = CreateBitmap(icon->color.width(), icon->color.height(), 1, 32, nullptr);
  info->hbmColor->image = icon->color.copy();
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  if (!icon) return FALSE;
  // Without this, GetCursor and the next SetCursor would return a freed pointer.
  if (g_cursor == icon) g_cursor = nullptr;
  --g_liveObjects;
  delete icon;
  return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

// Returns the previous cursor so that the caller can put it back. The new one is remembered even
// when no window is under the mouse. The widget receives its own copy of the picture.
HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_cursor;
  g_cursor = cursor;
  if (HWND w = classlib::WindowUnderMouse(); w && w->widget) {
    if (cursor) {
      // The format needs an alpha channel, because pixels with a white mask are then set to 0,
      // fully transparent.
      QImage shape = cursor->color.convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x)
          if (cursor->mask.pixel(x, y) == qRgb(255, 255, 255)) shape.setPixel(x, y, 0);
      w->widget->setCursor(QCursor(QPixmap::fromImage(shape), cursor->hotX, cursor->hotY));
    } else {
      w->widget->unsetCursor();
    }
  }
  return old;
}

HCURSOR GetCursor() { return g_cursor; }

COLORREF GetSysColor(int index) {
  // An index out of range gives 0, which is also the value of black, so the result cannot tell the
  // two apart.
  if (index < 0 || index >= kSysColors) return 0;
  return Colors().value[index];
}

// The brush is shared and stays owned by the table; it changes colour with SetSysColors.
HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= kSysColors) return nullptr;
  return Colors().brush[index];
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* colors) {
  if (count < 0 || (count > 0 && (!indices || !colors))) return FALSE;
  SysColors& c = Colors();
  for (int i = 0; i < count; ++i) {
    // A bad index is skipped and the remaining pairs still apply.
    if (indices[i] < 0 || indices[i] >= kSysColors) continue;
    c.value[indices[i]] = colors[i];
    c.brush[indices[i]]->color = colors[i];
  }
  // Sent after the whole loop, so a window that reacts reads the complete new set.
  classlib::BroadcastToTopLevel(WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

// Recolours the same brushes in place, so handles already given out stay valid. No window is told.
void ResetSysColorsForTesting() {
  SysColors& c = Colors();
  for (int i = 0; i < kSysColors; ++i) {
    c.value[i] = ClassicColor(i);
    c.brush[i]->color = c.value[i];
  }
}

QFont DefaultGuiFont() {
  // Latin text in a narrow sans serif whose average character is 6 pixels wide and whose lines
  // are 13 pixels high (the dialog base units), its space one pixel wider so that the gap
  // between words is clearly wider than any gap inside a word; Chinese characters, which it has
  // none of, from the CJK face.
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("WenQuanYi Micro Hei")});
  // Pixels rather than points, so the size does not depend on the screen's resolution.
  font.setPixelSize(11);
  font.setWordSpacing(1);
  font.setStyleHint(QFont::SansSerif);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// Calls proc for each family, or only for the one named by face, ignoring case. Returns proc's
// last answer, or 1 when nothing matched; an answer of 0 stops the search.
int EnumFontFamilies(HDC, LPCTSTR face, FONTENUMPROC proc, LPARAM lParam) {
  if (!proc) return 0;
  int result = 1;
  if (!QGuiApplication::instance()) return result;  // no fonts are known before the application
  const QString wanted = face ? QString::fromUtf8(face) : QString();
  for (const QString& family : QFontDatabase::families()) {
    if (face && family.compare(wanted, Qt::CaseInsensitive) != 0) continue;
    // The name lives only during the call; proc must copy it to keep it.
    result = proc(family.toUtf8().constData(), lParam);
    if (result == 0) break;
  }
  return result;
}

// Registering an id again replaces its provider; bitmaps already loaded keep their image.
void RegisterBitmapResource(UINT id, BitmapProvider provider) { Res().bitmaps[id] = std::move(provider); }
void RegisterIconResource(UINT id, IconProvider provider) { Res().icons[id] = std::move(provider); }
void RegisterCursorResource(UINT id, IconProvider provider, int hotX, int hotY) {
  Res().cursors[id] = {std::move(provider), hotX, hotY};
}
void RegisterStringResource(UINT id, const std::string& text) { Res().strings[id] = text; }

void ClearResourcesForTesting() {
  Res() = Resources{};
}

HBITMAP LoadBitmap(UINT id) {
  auto it = Res().bitmaps.find(id);
  if (it == Res().bitmaps.end()) return nullptr;
  QImage image = it->second();
  if (image.isNull()) return nullptr;
  // Counted only after both failure exits, so a failed load leaves the count unchanged.
  ++g_liveObjects;
  auto* bmp = new GdiBitmap(image.width(), image.height(), 32);
  bmp->image = image.convertToFormat(QImage::Format_RGB32);
  return bmp;
}

HICON LoadIcon(UINT id) { return static_cast<HICON>(LoadImage(id, IMAGE_ICON, 32, 32, 0)); }

HCURSOR LoadCursor(UINT id) { return static_cast<HCURSOR>(LoadImage(id, IMAGE_CURSOR, 0, 0, 0)); }

// The type decides what the returned pointer is, and the caller must cast it to match: a bitmap,
// or an icon object for icons and cursors. An unknown type, an unregistered id or a null image
// gives null.
void* LoadImage(UINT id, UINT type, int width, int height, UINT) {
  if (type == IMAGE_BITMAP) return LoadBitmap(id);
  if (type == IMAGE_ICON) {
    auto it = Res().icons.find(id);
    if (it == Res().icons.end()) return nullptr;
    QImage image = it->second(std::max(width, 0), std::max(height, 0));
    if (image.isNull()) return nullptr;
    // A size of 0 accepts what the provider drew in that direction: a 32 by 32 picture asked for
    // as 16 by 0 becomes 16 by 32.
    if ((width > 0 && image.width() != width) || (height > 0 && image.height() != height))
      image = image.scaled(width > 0 ? width : image.width(), height > 0 ? height : image.height());
    return IconFromImage(image);
  }
  if (type == IMAGE_CURSOR) {
    auto it = Res().cursors.find(id);
    if (it == Res().cursors.end()) return nullptr;
    QImage image = it->second.draw(width, height);
    if (image.isNull()) return nullptr;
    GdiIcon* cursor = IconFromImage(image);
    // IconFromImage made a plain icon with a central hot spot; the mark and the registered hot
    // spot turn it into a cursor.
    cursor->cursor = true;
    cursor->hotX = it->second.hotX;
    cursor->hotY = it->second.hotY;
    return cursor;
  }
  return nullptr;
}

int LoadString(UINT id, char* buffer, int size) {
  auto it = Res().strings.find(id);
  if (it == Res().strings.end() || !buffer || size <= 0) return 0;
  // One byte is kept for the terminator: with size 5, a text of 7 bytes is cut to 4, and 4 is
  // returned.
  int n = std::min(static_cast<int>(it->second.size()), size - 1);
  std::memcpy(buffer, it->second.data(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}

// Unlike the buffer form, this tells a registered empty text (true) from an unknown id (false, out
// unchanged).
bool LoadString(UINT id, std::string& out) {
  auto it = Res().strings.find(id);
  if (it == Res().strings.end()) return false;
  out = it->second;
  return true;
}
