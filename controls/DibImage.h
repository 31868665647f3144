// A small device-independent bitmap with a palette, kept as one block laid out as the bitmap
// format has it: a 40-byte header, the palette (blue, green, red, 0 an entry) and the pixel rows,
// bottom row first. A drawing section and memory context are made on the first Draw and reused.
// The textured button builds its textures with it. GUI thread only.
#pragma once

#include <cstdint>

#include "platform/classlib/DC.h"

class CDibImage {
 public:
  CDibImage();
  virtual ~CDibImage();
  CDibImage(const CDibImage&) = delete;
  CDibImage& operator=(const CDibImage&) = delete;

  // Frees everything and makes a block for the size and depth; returns it, or null (and an empty
  // image) when the block's size does not fit in 32 bits or it cannot be allocated. The palette
  // and pixels are left as they come.
  BYTE* Create(int width, int height, int bitsPerPixel);
  void Free();
  // Copies another image whole: header, palette and pixels.
  BYTE* Clone(const CDibImage& source);

  DWORD GetSize() const;         // header + palette + pixels, in bytes
  DWORD GetPaletteSize() const;  // entries x 4
  BYTE* GetBits() const;         // the pixel rows, null without a block
  const BYTE* GetBlock() const { return m_pDib; }
  int GetWidth() const { return m_header.biWidth; }
  int GetHeight() const { return m_header.biHeight; }
  DWORD GetLineWidth() const { return m_lineWidth; }
  WORD GetBitCount() const { return m_header.biBitCount; }
  WORD GetNumColors() const { return m_numColors; }

  void SetPaletteIndex(BYTE index, BYTE red, BYTE green, BYTE blue);
  // Moves every palette entry toward the colour by percent (at most 100).
  void BlendPalette(COLORREF color, DWORD percent);
  void SetGrayPalette();
  void Clear(BYTE value);
  // Writes the palette index of pixel (x, y), y counted from the top, in an 8-bit image.
  void SetPixelIndex(int x, int y, BYTE index);
  // Copies the image to (x, y) of the context; 0 when the drawing objects cannot be made.
  long Draw(HDC dc, int x, int y);
  // Writes a .bmp file; 0 for an empty name, no image or a file that cannot be written, else 1.
  long WriteBmp(LPCSTR file) const;

 private:
  RGBQUAD* Palette() const;

  BYTE* m_pDib;
  BITMAPINFOHEADER m_header;
  DWORD m_lineWidth;
  WORD m_numColors;
  HBITMAP m_hSection;
  CDC* m_pMemDC;
  BYTE* m_pSectionBits;
};
