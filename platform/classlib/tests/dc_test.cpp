// Drawing through device contexts: bit transfers with their raster operations and depth
// conversions, the pixel rules of lines and rectangles, pen raster operations, text measuring,
// the disabled state drawing, and the GUI font.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/classlib/DC.h"
#include "platform/classlib/DialogResource.h"
#include "platform/classlib/TestSupport.h"

namespace {

constexpr COLORREF kRed = RGB(200, 10, 10), kBlue = RGB(10, 10, 200), kWhite = RGB(255, 255, 255), kBlack = 0;

class DcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    classlib::EnsureApplicationForTesting();
    surface = QImage(20, 20, QImage::Format_RGB32);
    surface.fill(gdi::ToRgb(kWhite));
  }
  QImage surface;
};

TEST_F(DcTest, BitTransfersCombineSourceAndDestinationByOperation) {
  struct Case {
    DWORD rop;
    COLORREF dst, src, expected;
  } cases[] = {
      {SRCCOPY, RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0x55), RGB(0xF0, 0x0F, 0x55)},
      {SRCAND, RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0x55), RGB(0x10, 0x04, 0x54)},
      {SRCPAINT, RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0x55), RGB(0xF2, 0x3F, 0x57)},
  };
  for (const Case& c : cases) {
    CDC dst(&surface);
    dst.SetPixel(0, 0, c.dst);
    CDC src;
    src.CreateCompatibleDC(&dst);
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(1, 1, 1, 32, nullptr));
    CBitmap* old = src.SelectObject(&bmp);
    src.SetPixel(0, 0, c.src);
    dst.BitBlt(0, 0, 1, 1, &src, 0, 0, c.rop);
    EXPECT_EQ(dst.GetPixel(0, 0), c.expected) << std::hex << c.rop;
    src.SelectObject(old);
  }
}

TEST_F(DcTest, OneBitPicturesConvertByTheContextColours) {
  CDC screen(&surface);
  CDC colour, mono;
  colour.CreateCompatibleDC(&screen);
  mono.CreateCompatibleDC(&screen);
  CBitmap cb, mb;
  cb.CreateBitmap(2, 1, 1, 32, nullptr);
  mb.CreateBitmap(2, 1, 1, 1, nullptr);
  CBitmap* oldColour = colour.SelectObject(&cb);
  CBitmap* oldMono = mono.SelectObject(&mb);
  colour.SetPixel(0, 0, kRed);
  colour.SetPixel(1, 0, kBlue);

  // To one bit: the source's background colour becomes white, everything else black.
  colour.SetBkColor(kBlue);
  mono.BitBlt(0, 0, 2, 1, &colour, 0, 0, SRCCOPY);
  EXPECT_EQ(mono.GetPixel(0, 0), kBlack);
  EXPECT_EQ(mono.GetPixel(1, 0), kWhite);

  // From one bit: black takes the destination's text colour, white its background colour.
  screen.SetTextColor(RGB(1, 2, 3));
  screen.SetBkColor(RGB(4, 5, 6));
  screen.BitBlt(0, 0, 2, 1, &mono, 0, 0, SRCCOPY);
  EXPECT_EQ(screen.GetPixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(screen.GetPixel(1, 0), RGB(4, 5, 6));
  colour.SelectObject(oldColour);
  mono.SelectObject(oldMono);
}

TEST_F(DcTest, LinesStopBeforeTheirLastPointAndNotInvertsTwiceBack) {
  CDC dc(&surface);
  CPen pen(PS_SOLID, 1, kRed);
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(2, 5);
  dc.LineTo(8, 5);
  EXPECT_EQ(dc.GetPixel(2, 5), kRed);
  EXPECT_EQ(dc.GetPixel(7, 5), kRed);
  EXPECT_EQ(dc.GetPixel(8, 5), kWhite);
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(8, 5));

  dc.SetROP2(R2_NOT);
  POINT corner[] = {{1, 10}, {1, 1}, {10, 1}};
  dc.Polyline(corner, 3);
  EXPECT_EQ(dc.GetPixel(1, 1), kBlack);  // shared point inverted once only
  EXPECT_EQ(dc.GetPixel(1, 5), kBlack);
  dc.Polyline(corner, 3);
  EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
  EXPECT_EQ(dc.GetPixel(1, 5), kWhite);
  dc.SelectObject(old);
}

TEST_F(DcTest, RectanglesExcludeTheirRightAndBottomEdge) {
  CDC dc(&surface);
  CBrush brush(kBlue);
  CPen pen(PS_SOLID, 1, kRed);
  CBrush* oldBrush = dc.SelectObject(&brush);
  CPen* oldPen = dc.SelectObject(&pen);
  dc.Rectangle(2, 2, 8, 6);
  EXPECT_EQ(dc.GetPixel(2, 2), kRed);
  EXPECT_EQ(dc.GetPixel(7, 5), kRed);
  EXPECT_EQ(dc.GetPixel(8, 5), kWhite);
  EXPECT_EQ(dc.GetPixel(7, 6), kWhite);
  EXPECT_EQ(dc.GetPixel(4, 4), kBlue);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);

  CRect r(10, 10, 15, 14);
  dc.Draw3dRect(&r, kRed, kBlue);
  EXPECT_EQ(dc.GetPixel(10, 10), kRed);
  EXPECT_EQ(dc.GetPixel(13, 10), kRed);
  EXPECT_EQ(dc.GetPixel(14, 10), kBlue);  // the right line runs the full height
  EXPECT_EQ(dc.GetPixel(10, 13), kBlue);  // the bottom line the full width
  EXPECT_EQ(dc.GetPixel(12, 12), kWhite);
  EXPECT_EQ(dc.GetBkColor(), kBlue);      // filled as solid colour, which sets the background
}

TEST_F(DcTest, MeasuringWrapsAtTheRectangleWidth) {
  CDC dc(&surface);
  CRect one(0, 0, 1000, 0);
  dc.DrawText("X Axis Home", -1, &one, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
  CRect narrow(5, 7, 5 + one.Width() / 2, 7);
  dc.DrawText("X Axis Home", -1, &narrow, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
  EXPECT_EQ(narrow.left, 5);
  EXPECT_EQ(narrow.top, 7);
  EXPECT_LE(narrow.Width(), one.Width() / 2);
  EXPECT_GE(narrow.Height(), 2 * one.Height());
}

TEST_F(DcTest, DisabledStateDrawsTheShapeEmbossed) {
  CDC dc(&surface);
  dc.FillSolidRect(0, 0, 20, 20, GetSysColor(COLOR_BTNFACE));
  HBITMAP bmp = CreateBitmap(3, 3, 1, 32, nullptr);
  bmp->image.fill(qRgb(255, 255, 255));
  bmp->image.setPixel(1, 1, qRgb(0, 0, 0));
  dc.DrawState(CPoint(5, 5), CSize(3, 3), bmp, DST_BITMAP | DSS_DISABLED);
  EXPECT_EQ(dc.GetPixel(6, 6), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(dc.GetPixel(7, 7), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(dc.GetPixel(5, 5), GetSysColor(COLOR_BTNFACE));  // white is not part of the shape
  DeleteObject(bmp);
}

// A text drawn in black on white in the GUI font.
QImage Drawn(const char* text) {
  QImage image(200, 20, QImage::Format_RGB32);
  image.fill(gdi::ToRgb(kWhite));
  CDC dc(&image);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kBlack);
  CRect area(2, 2, 200, 20);
  dc.DrawText(text, -1, &area, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  return image;
}

// The columns of a text drawn in the GUI font that hold ink.
std::vector<bool> InkColumns(const char* text) {
  const QImage image = Drawn(text);
  std::vector<bool> ink(static_cast<size_t>(image.width()), false);
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y) ink[static_cast<size_t>(x)] = ink[static_cast<size_t>(x)] || qGray(image.pixel(x, y)) < 128;
  return ink;
}

// The widest run of blank columns between the first and the last ink.
int WidestGap(const std::vector<bool>& ink) {
  const auto first = std::find(ink.begin(), ink.end(), true);
  const auto last = std::find(ink.rbegin(), ink.rend(), true).base();
  int widest = 0, run = 0;
  for (auto it = first; it < last; ++it) {
    run = *it ? 0 : run + 1;
    widest = std::max(widest, run);
  }
  return widest;
}

TEST_F(DcTest, TheGuiFontKeepsWordsApartAndDrawsChinese) {
  // The gap between "X" and "Axis" is wider than any gap between the letters of a word.
  int insideWords = 0;
  for (const char* word : {"XAxis", "YAxis", "Speed", "Max.", "Acceleration", "Home", "Distance"})
    insideWords = std::max(insideWords, WidestGap(InkColumns(word)));
  for (const char* words : {"X Axis", "Y Axis", "Max. Speed", "Start-up Speed"})
    EXPECT_GE(WidestGap(InkColumns(words)), insideWords + 2) << words;

  // Its measures are the dialog base units that dialog templates are laid out in.
  CDC dc(&surface);
  const CSize letters = dc.GetTextExtent("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ((letters.cx / 26 + 1) / 2, classlib::kDialogBaseUnitX);
  EXPECT_EQ(letters.cy, classlib::kDialogBaseUnitY);

  // Chinese characters are drawn as themselves: each with ink, and each different from the
  // others (a face without them would draw the same empty box for all).
  std::vector<QImage> seen;
  for (const char* character : {"轴", "确", "定", "取", "消"}) {
    const QImage image = Drawn(character);
    const std::vector<bool> ink = InkColumns(character);
    EXPECT_GE(std::count(ink.begin(), ink.end(), true), 8) << character;
    EXPECT_EQ(std::find(seen.begin(), seen.end(), image), seen.end()) << character << " looks like another";
    seen.push_back(image);
  }
}

}  // namespace
