// The device-independent bitmap: layout sizes, palettes and depths, pixel addressing, blending,
// copying, drawing and the file it writes.
#include "controls/DibImage.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/classlib/TestSupport.h"

namespace {

// The palette follows the header directly, so this points into the image's own block and has to be
// fetched again after each Create. It suits paletted depths only: with 0 colours the same address
// is already the first pixel.
const RGBQUAD* Entries(const CDibImage& dib) {
  return reinterpret_cast<const RGBQUAD*>(dib.GetBlock() + sizeof(BITMAPINFOHEADER));
}

// Rows are padded to a multiple of 4 bytes: 33 pixels of 1 bit need 5 bytes and take 8, and 10
// pixels of 24 bits need 30 and take 32.
TEST(DibImageTest, LayoutFollowsWidthDepthAndPalette) {
  struct Case {
    int w, h, bits;
    DWORD stride;
    WORD colours;
  } cases[] = {{5, 3, 8, 8, 256}, {5, 3, 4, 4, 16}, {33, 2, 1, 8, 2}, {10, 2, 24, 32, 0}, {3, 1, 32, 12, 0}};
  for (const Case& c : cases) {
    CDibImage dib;
    ASSERT_NE(dib.Create(c.w, c.h, c.bits), nullptr);
    EXPECT_EQ(dib.GetLineWidth(), c.stride) << c.w << "x" << c.bits;
    EXPECT_EQ(dib.GetNumColors(), c.colours);
    // Header, palette and rows lie in one block without gaps. For 5 x 3 at 8 bits that is 40 +
    // 1024 + 3 * 8 = 1088 bytes.
    EXPECT_EQ(dib.GetSize(), 40 + 4u * c.colours + c.stride * c.h);
    EXPECT_EQ(dib.GetBits(), dib.GetBlock() + 40 + 4 * c.colours);
    BITMAPINFOHEADER head;
    std::memcpy(&head, dib.GetBlock(), sizeof head);
    EXPECT_EQ(head.biSize, 40u);
    EXPECT_EQ(head.biSizeImage, c.stride * c.h);
  }
}

TEST(DibImageTest, SizesWhoseBlockDoesNotFitIn32BitsAreRefused) {
  // Each would wrap the 32-bit image size to a small block that the pixel writes run past.
  struct Case {
    int w, h, bits;
  } cases[] = {{65536, 65536, 8},        // rows x height is exactly 2^32
               {4, 1073741696, 8},       // the rows fit, with the palette and header they do not
               {0x7FFFFFFF, 1, 32},      // one row alone is beyond 2^32
               {0x7FFFFFFF, 0x7FFFFFFF, 1}};
  // In the second case the rows take 4 * 1073741696 = 4294966784 bytes, 512 short of 2^32, so the
  // 1064 bytes of header and palette push the block over the limit.
  for (const Case& c : cases) {
    CDibImage dib;
    ASSERT_NE(dib.Create(2, 2, 8), nullptr);
    EXPECT_EQ(dib.Create(c.w, c.h, c.bits), nullptr) << c.w << "x" << c.h << "x" << c.bits;
    // Nothing of the refused size, nor of the image before, is left to write into.
    EXPECT_EQ(dib.GetBlock(), nullptr);
    EXPECT_EQ(dib.GetBits(), nullptr);
    EXPECT_EQ(dib.GetSize(), 0u);
    EXPECT_EQ(dib.GetWidth(), 0);
    EXPECT_EQ(dib.GetLineWidth(), 0u);
    // The column is valid for the width asked for, so the call is ignored only because the refusal
    // set the stored width back to 0.
    dib.SetPixelIndex(c.w - 1, 0, 7);
    dib.Clear(1);
    // The object is still usable for an ordinary size.
    ASSERT_NE(dib.Create(5, 3, 8), nullptr);
    EXPECT_EQ(dib.GetSize(), 40u + 1024u + 24u);
  }
}

TEST(DibImageTest, TrueColourImageHasNoPaletteToChange) {
  CDibImage dib;
  ASSERT_NE(dib.Create(10, 2, 24), nullptr);
  dib.Clear(7);
  // The copy is taken after Clear, so only the three palette and index calls below are held to
  // changing nothing.
  std::vector<BYTE> before(dib.GetBlock(), dib.GetBlock() + dib.GetSize());
  dib.SetPaletteIndex(0, 1, 2, 3);
  dib.BlendPalette(RGB(255, 0, 0), 50);
  dib.SetPixelIndex(0, 0, 9);
  EXPECT_EQ(std::vector<BYTE>(dib.GetBlock(), dib.GetBlock() + dib.GetSize()), before);
}

TEST(DibImageTest, PixelsCountFromTheTopOverBottomUpRows) {
  CDibImage dib;
  ASSERT_NE(dib.Create(5, 4, 8), nullptr);
  dib.Clear(0);
  dib.SetPixelIndex(0, 0, 11);
  dib.SetPixelIndex(4, 3, 22);
  // Column 5 still lies inside the padded 8-byte row; if it were written, byte 3 * 8 + 5 = 29
  // would change and the loop below would find it.
  dib.SetPixelIndex(5, 0, 33);   // outside: ignored
  dib.SetPixelIndex(0, -1, 33);
  // Row y starts at (height - 1 - y) * 8, which puts (0, 0) at byte 24 and (4, 3) at byte 4.
  const BYTE* bits = dib.GetBits();
  EXPECT_EQ(bits[3 * 8 + 0], 11);  // top row is the last in memory
  EXPECT_EQ(bits[0 * 8 + 4], 22);
  for (DWORD i = 0; i < 32; ++i)
    if (i != 24 && i != 4) {
      EXPECT_EQ(bits[i], 0) << i;
    }
}

// The second argument is the colour's share in percent, and the division drops the fraction: blue
// of entry 255 is (0 * 50 + 255 * 50) / 100 = 127.
TEST(DibImageTest, BlendingMovesEntriesTowardTheColourAndStopsAtAll) {
  CDibImage dib;
  ASSERT_NE(dib.Create(2, 2, 8), nullptr);
  dib.SetGrayPalette();
  dib.BlendPalette(RGB(200, 100, 0), 50);
  EXPECT_EQ(Entries(dib)[0].rgbRed, 100);
  EXPECT_EQ(Entries(dib)[255].rgbRed, 227);  // (200 * 50 + 255 * 50) / 100
  EXPECT_EQ(Entries(dib)[255].rgbBlue, 127);
  // A share above 100 counts as 100. Unlimited, red of entry 0 would come to 200 * 150 / 100 =
  // 300, which does not fit a byte.
  dib.BlendPalette(RGB(200, 100, 0), 150);
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(Entries(dib)[i].rgbRed, 200);
    ASSERT_EQ(Entries(dib)[i].rgbGreen, 100);
    ASSERT_EQ(Entries(dib)[i].rgbBlue, 0);
  }
}

TEST(DibImageTest, CloneCopiesTheWholeBlockAndDrawShowsThePalettedPixels) {
  classlib::EnsureApplicationForTesting();
  CDibImage source, copy;
  ASSERT_NE(source.Create(3, 2, 8), nullptr);
  source.Clear(0);
  source.SetPaletteIndex(0, 10, 20, 30);
  source.SetPaletteIndex(1, 200, 100, 50);
  source.SetPixelIndex(2, 0, 1);
  ASSERT_NE(copy.Clone(source), nullptr);
  ASSERT_EQ(copy.GetSize(), source.GetSize());
  EXPECT_EQ(std::memcmp(copy.GetBlock(), source.GetBlock(), source.GetSize()), 0);

  QImage surface(10, 10, QImage::Format_RGB32);
  surface.fill(Qt::white);
  CDC dc(&surface);
  // Image pixel (2, 0) lands on (4 + 2, 5), and (0, 1) on (4, 6). Column 7 is the first one right
  // of the 3-pixel image and keeps the white of the surface.
  ASSERT_EQ(copy.Draw(&dc, 4, 5), 1);
  EXPECT_EQ(dc.GetPixel(6, 5), RGB(200, 100, 50));
  EXPECT_EQ(dc.GetPixel(4, 6), RGB(10, 20, 30));
  EXPECT_EQ(dc.GetPixel(7, 5), RGB(255, 255, 255));
  copy.SetPixelIndex(0, 0, 1);  // later changes show at the next draw
  copy.Draw(&dc, 4, 5);
  EXPECT_EQ(dc.GetPixel(4, 5), RGB(200, 100, 50));

  CDibImage empty;
  EXPECT_EQ(empty.Draw(&dc, 0, 0), 0);
  EXPECT_EQ(empty.GetBits(), nullptr);
}

TEST(DibImageTest, WrittenFileReadsBackAsTheSameBitmap) {
  classlib::EnsureApplicationForTesting();
  CDibImage dib;
  ASSERT_NE(dib.Create(5, 3, 8), nullptr);
  dib.SetGrayPalette();
  dib.Clear(0);
  dib.SetPixelIndex(1, 0, 255);
  const std::string path = ::testing::TempDir() + "dib_image_test.bmp";
  ASSERT_EQ(dib.WriteBmp(path.c_str()), 1);
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(file.size(), dib.GetSize() + 14);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  // The offset of the pixels is stored low byte first: 1078 is 54 + 4 * 256. The two bytes above
  // are left out, since the value fits in 16 bits.
  EXPECT_EQ(file[10] | (file[11] << 8), 14 + 40 + 1024);
  // Qt's own reader serves as an independent check of header, palette and row order; a mistake
  // shared by WriteBmp and GetBits would not show in the bytes alone.
  QImage read(QString::fromStdString(path), "BMP");
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read.size(), QSize(5, 3));
  EXPECT_EQ(read.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(read.pixel(0, 0) & 0xFFFFFF, 0u);
  std::remove(path.c_str());

  EXPECT_EQ(dib.WriteBmp(""), 0);
  EXPECT_EQ(dib.WriteBmp("/nonexistent-folder/x.bmp"), 0);
  // This path could be written a moment ago, so the 0 comes from the image having no block and not
  // from the file.
  CDibImage empty;
  EXPECT_EQ(empty.WriteBmp(path.c_str()), 0);
}

}  // namespace
