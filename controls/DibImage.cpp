// The device-independent bitmap of the textured button.
#include "controls/DibImage.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace {
// Keeps a bitmap as one heap block that can be edited, drawn and written to a file. Create drops
// the old image, checks the size and allocates; the palette and pixel methods then work inside the
// block and do nothing without one. The offsets come from m_header, m_lineWidth and m_numColors,
// which change only in Create and Free. Draw copies the pixels into its drawing section on each
// call, so pixel changes made between two calls show.
constexpr DWORD kHeaderSize = sizeof(BITMAPINFOHEADER);

// Low byte first on any machine: 0x0436 in 4 bytes becomes 36 04 00 00.
void PutLE(std::vector<BYTE>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}
}  // namespace

CDibImage::CDibImage()
    : m_pDib(nullptr), m_header{}, m_lineWidth(0), m_numColors(0), m_hSection(nullptr), m_pMemDC(nullptr),
      m_pSectionBits(nullptr) {}

CDibImage::~CDibImage() { Free(); }

BYTE* CDibImage::Create(int width, int height, int bitsPerPixel) {
  Free();
  if (width <= 0 || height <= 0 || bitsPerPixel <= 0 || bitsPerPixel > 32) return nullptr;
  // The block's size is a 32-bit count (the header's image size and GetSize): a size whose rows,
  // palette and header do not fit in it is refused before anything is kept.
  const std::uint64_t stride =
      ((static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitsPerPixel) + 31) / 32) * 4;
  // Rows fill whole 4-byte units, so 5 pixels at 8 bits take (40 + 31) / 32 * 4 = 8 bytes. Depths
  // other than 1, 4 and 8 get no palette.
  const std::uint64_t entries = bitsPerPixel == 1 ? 2 : bitsPerPixel == 4 ? 16 : bitsPerPixel == 8 ? 256 : 0;
  const std::uint64_t total = kHeaderSize + entries * sizeof(RGBQUAD) + stride * static_cast<std::uint64_t>(height);
  if (total > std::numeric_limits<DWORD>::max()) return nullptr;
  m_header = BITMAPINFOHEADER{};
  m_header.biSize = kHeaderSize;
  m_header.biWidth = width;
  m_header.biHeight = height;
  m_header.biPlanes = 1;
  m_header.biBitCount = static_cast<WORD>(bitsPerPixel);
  m_header.biCompression = BI_RGB;
  m_lineWidth = static_cast<DWORD>(stride);
  m_header.biSizeImage = m_lineWidth * static_cast<DWORD>(height);
  m_numColors = static_cast<WORD>(entries);
  // GetSize reads m_header and m_numColors, so both must be set before this line.
  m_pDib = new (std::nothrow) BYTE[GetSize()];
  if (!m_pDib) {
    m_header = BITMAPINFOHEADER{};
    m_lineWidth = 0;
    m_numColors = 0;
    return nullptr;
  }
  std::memcpy(m_pDib, &m_header, kHeaderSize);
  return m_pDib;
}

void CDibImage::Free() {
  // Draw takes the section out of the context after use, so it can be deleted here. m_pSectionBits
  // points into the section's memory and is only reset.
  delete m_pMemDC;
  m_pMemDC = nullptr;
  if (m_hSection) ::DeleteObject(m_hSection);
  m_hSection = nullptr;
  m_pSectionBits = nullptr;
  delete[] m_pDib;
  m_pDib = nullptr;
  m_header = BITMAPINFOHEADER{};
  m_lineWidth = 0;
  m_numColors = 0;
}

BYTE* CDibImage::Clone(const CDibImage& source) {
  // Create would free this image's own block before the copy.
  if (&source == this) return m_pDib;
  if (!source.m_pDib) {
    Free();
    return nullptr;
  }
  if (!Create(source.GetWidth(), source.GetHeight(), source.GetBitCount())) return nullptr;
  std::memcpy(m_pDib, source.m_pDib, GetSize());
  return m_pDib;
}

DWORD CDibImage::GetSize() const { return m_header.biSize + GetPaletteSize() + m_header.biSizeImage; }
DWORD CDibImage::GetPaletteSize() const { return static_cast<DWORD>(m_numColors) * sizeof(RGBQUAD); }
BYTE* CDibImage::GetBits() const { return m_pDib ? m_pDib + m_header.biSize + GetPaletteSize() : nullptr; }
// Checks nothing: callers first test m_pDib and m_numColors, since without a palette this address
// is the first pixel row.
RGBQUAD* CDibImage::Palette() const { return reinterpret_cast<RGBQUAD*>(m_pDib + m_header.biSize); }

void CDibImage::SetPaletteIndex(BYTE index, BYTE red, BYTE green, BYTE blue) {
  if (!m_pDib || m_numColors == 0 || index >= m_numColors) return;
  Palette()[index] = RGBQUAD{blue, green, red, 0};
}

void CDibImage::BlendPalette(COLORREF color, DWORD percent) {
  if (!m_pDib || m_numColors == 0) return;
  // A larger value would make the unsigned keep wrap around.
  if (percent > 100) percent = 100;
  const DWORD keep = 100 - percent;
  RGBQUAD* pal = Palette();
  for (WORD i = 0; i < m_numColors; ++i) {
    // Whole-number weighted mean: 100 moved 25 percent toward 200 gives (200 * 25 + 100 * 75) /
    // 100 = 125.
    pal[i].rgbRed = static_cast<BYTE>((GetRValue(color) * percent + pal[i].rgbRed * keep) / 100);
    pal[i].rgbGreen = static_cast<BYTE>((GetGValue(color) * percent + pal[i].rgbGreen * keep) / 100);
    pal[i].rgbBlue = static_cast<BYTE>((GetBValue(color) * percent + pal[i].rgbBlue * keep) / 100);
  }
}

void CDibImage::SetGrayPalette() {
  if (!m_pDib || m_numColors == 0) return;
  RGBQUAD* pal = Palette();
  for (WORD i = 0; i < m_numColors; ++i) {
    BYTE g = static_cast<BYTE>(i);
    pal[i] = RGBQUAD{g, g, g, 0};
  }
  pal[0] = RGBQUAD{0, 0, 0, 0};
  // With 256 entries the loop already ends at 255; in a smaller palette the last entry would
  // otherwise be almost black.
  pal[m_numColors - 1] = RGBQUAD{255, 255, 255, 0};
}

void CDibImage::Clear(BYTE value) {
  if (BYTE* bits = GetBits()) std::memset(bits, value, m_header.biSizeImage);
}

void CDibImage::SetPixelIndex(int x, int y, BYTE index) {
  // One byte a pixel: other depths would put the byte outside its row.
  if (!m_pDib || m_numColors == 0 || m_header.biBitCount != 8) return;
  if (x < 0 || y < 0 || x >= m_header.biWidth || y >= m_header.biHeight) return;
  // Rows are stored bottom first: in an image 10 pixels high, y 0 is row 9.
  GetBits()[static_cast<size_t>(m_header.biHeight - y - 1) * m_lineWidth + static_cast<size_t>(x)] = index;
}

long CDibImage::Draw(HDC dc, int x, int y) {
  if (!m_pDib || !dc) return 0;
  if (!m_hSection) {
    void* bits = nullptr;
    // The block begins with header and palette, which is the layout of a BITMAPINFO, so it is
    // passed as it is.
    m_hSection = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(m_pDib), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_hSection) return 0;
    if (!bits) {
      ::DeleteObject(m_hSection);
      m_hSection = nullptr;
      return 0;
    }
    m_pSectionBits = static_cast<BYTE*>(bits);
  }
  if (!m_pMemDC) {
    m_pMemDC = new CDC;
    if (!m_pMemDC->CreateCompatibleDC(dc)) {
      delete m_pMemDC;
      m_pMemDC = nullptr;
      return 0;
    }
  }
  std::memcpy(m_pSectionBits, GetBits(), m_header.biSizeImage);
  HGDIOBJ old = m_pMemDC->SelectObject(static_cast<HGDIOBJ>(m_hSection));
  BOOL done = dc->BitBlt(x, y, m_header.biWidth, m_header.biHeight, m_pMemDC, 0, 0, SRCCOPY);
  m_pMemDC->SelectObject(old);
  return done ? 1 : 0;
}

long CDibImage::WriteBmp(LPCSTR file) const {
  if (!file || !*file || !m_pDib) return 0;
  std::vector<BYTE> head;
  head.push_back('B');
  head.push_back('M');
  PutLE(head, GetSize() + 14, 4);
  PutLE(head, 0, 2);
  PutLE(head, 0, 2);
  // Offset of the pixels in the file; for an 8-bit image 14 + 40 + 1024 = 1078.
  PutLE(head, 14 + kHeaderSize + GetPaletteSize(), 4);
  std::FILE* f = std::fopen(file, "wb");
  if (!f) return 0;
  bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
            std::fwrite(m_pDib, 1, GetSize(), f) == GetSize();
  // fclose stands first so that the file is closed even after a failed write; its own failure
  // counts, because buffered data may only be written then.
  ok = std::fclose(f) == 0 && ok;
  return ok ? 1 : 0;
}
