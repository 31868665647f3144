// The textured button: palette ramps, the pixel patterns of every style on a fixed sequence of
// the run-time's generator, and which texture shows in which state.
#include "controls/TextureButton.h"

#include <functional>

#include "controls/tests/ButtonTestSupport.h"
#include "platform/classlib/CRuntime.h"

namespace {

using testing_support::Rgb;

constexpr int W = 40, H = 20;
// The textures contain random noise. Starting the generator from a fixed seed lets a test replay
// the same numbers and compare exact pixels.
constexpr unsigned kSeed = 12345;

class TextureButtonTest : public testing_support::ButtonFixture {
 protected:
  // Builds the texture of a fresh 40 x 20 button from a known generator state.
  void Build(CTextureButton& b, unsigned style, BYTE g, BYTE hot = 10, BYTE blend = 5, COLORREF tint = 0x0037FF37) {
    // The button needs its size before SetTexture, which builds the texture to fit it. Seeding
    // comes directly before that call, since any number drawn in between would shift the whole
    // sequence.
    Bind(b, 1197, "X Axis Home", CRect(10, 10, 10 + W, 10 + H));
    crt::srand(kSeed);
    b.SetTexture(style, g, hot, blend, tint);
  }
  // Returns the first n numbers that SetTexture draws after Build. It reseeds the shared
  // generator, which does no harm because Build seeds it again.
  static std::vector<int> Sequence(int n) {
    crt::srand(kSeed);
    std::vector<int> v(static_cast<size_t>(n));
    for (int& x : v) x = crt::rand();
    return v;
  }
  // Rows are counted as stored, from the bottom of the picture up. Rows are GetLineWidth() bytes
  // apart, which need not equal the width.
  static int Pixel(const CDibImage& d, int r, int x) { return d.GetBits()[static_cast<size_t>(r) * d.GetLineWidth() + x]; }
  static QRgb Entry(const CDibImage& d, int i) {
    // The colour table starts 40 bytes into the block, the length of a BITMAPINFOHEADER.
    const auto* e = reinterpret_cast<const RGBQUAD*>(d.GetBlock() + 40) + i;
    return qRgb(e->rgbRed, e->rgbGreen, e->rgbBlue);
  }
};

TEST_F(TextureButtonTest, PaletteRampsFromShadowThroughFaceToHighlight) {
  CTextureButton b;
  Build(b, 1, 8);
  const CDibImage& strip = b.HorizontalStrip();
  EXPECT_EQ(strip.GetWidth(), W);
  EXPECT_EQ(b.VerticalStrip().GetHeight(), H);
  EXPECT_EQ(Entry(strip, 0), qRgb(128, 128, 128));
  // Halfway from shadow to face: (128 + 192) / 2 = 160.
  EXPECT_EQ(Entry(strip, 64), qRgb(160, 160, 160));
  EXPECT_EQ(Entry(strip, 128), qRgb(192, 192, 192));  // written again as (127 F + H) / 128
  EXPECT_EQ(Entry(strip, 191), qRgb(223, 223, 223));  // i = 64: (64 F + 64 H) / 128
  EXPECT_EQ(Entry(strip, 255), qRgb(255, 255, 255));
  for (int x = 0; x < W; ++x) ASSERT_EQ(Pixel(strip, 0, x), x % 2 ? 255 : 0);
  for (int r = 0; r < H; ++r) ASSERT_EQ(Pixel(b.VerticalStrip(), r, 0), r % 2 ? 255 : 0);

  // The normal texture leans 5 % toward the tint, the hot one 10 % toward the highlight.
  EXPECT_EQ(Entry(b.NormalTexture(), 0), qRgb((0x37 * 5 + 128 * 95) / 100, (0xFF * 5 + 128 * 95) / 100, (0x37 * 5 + 128 * 95) / 100));
  // The hot palette is computed from the normal one, already tinted and rounded. For red, (55 * 5
  // + 128 * 95) / 100 = 124, and from that (255 * 10 + 124 * 90) / 100 = 137.
  QRgb n = Entry(b.NormalTexture(), 0);
  EXPECT_EQ(Entry(b.HotTexture(), 0), qRgb((255 * 10 + qRed(n) * 90) / 100, (255 * 10 + qGreen(n) * 90) / 100, (255 * 10 + qBlue(n) * 90) / 100));
}

TEST_F(TextureButtonTest, StylesFollowTheirFormulas) {
  // L is 2047, so a random number divided by it gives 0 to 16; less g, the noise runs from -8 to
  // 8.
  const int g = 8, L = 32767 / 16;
  // Flat around the middle and steep at the ends: -127 gives -125, 0 gives 0 and 128 gives 128.
  auto cube = [](int e) { return e * e * e / 16384; };
  using Formula = std::function<int(int r, int x, int noise)>;
  struct Case {
    unsigned style;
    Formula f;
  } cases[] = {
      {1, [&](int r, int x, int n) { return (r * 119) / H + ((W - x) * 119) / W + g + n; }},
      {2, [&](int r, int, int n) { return g + (r * 239) / H + n; }},
      {3, [&](int, int x, int n) { return g + ((W - x) * 239) / W + n; }},
      {4, [&](int r, int, int n) { return 128 + (cube(255 * r / H - 127) * 120) / 128 + n; }},
      {5, [&](int, int x, int n) { return 128 + (cube(255 * (W - x) / W - 127) * 120) / 128 + n; }},
      {6, [&](int r, int x, int n) {
         int v = (cube(255 * r / H - 127) + cube(255 * (W - x) / W - 127)) * 120 / 128 + 128;
         // The limits apply before the noise is added, so a pixel can still go past them by the
         // noise.
         return std::clamp(v, g, 255 - g) + n;
       }},
      {7, [&](int r, int x, int n) {
         int v = 128 + (cube(255 * r / H - 127) * (64 - g) * 2) / 128;
         const int D = 6, I = D * (r - H / 2) * (r - H / 2) / (H * H / 4) + W / 2 - D;
         if (x - W / 2 > I) v = g + (W - x) * 128 / D;
         else if (x - W / 2 < -I) v = (255 - g) - x * 128 / D;
         return v + n;
       }},
      {0, [&](int, int, int n) { return 128 + n; }},
      {9, [&](int, int, int n) { return 128 + n; }},
  };
  // One number is drawn for each pixel, row by row in stored order, so pixel (r, x) uses number r
  // * W + x.
  const std::vector<int> rnd = Sequence(W * H);
  for (const Case& c : cases) {
    CTextureButton b;
    Build(b, c.style, g);
    const CDibImage& t = b.NormalTexture();
    ASSERT_EQ(t.GetWidth(), W);
    for (int r = 0; r < H; ++r)
      for (int x = 0; x < W; ++x) {
        int noise = rnd[static_cast<size_t>(r * W + x)] / L - g;
        ASSERT_EQ(Pixel(t, r, x), static_cast<BYTE>(c.f(r, x, noise))) << "style " << c.style << " row " << r << " x " << x;
      }
  }
}

TEST_F(TextureButtonTest, StreaksAreDrawnFromTheTopAndShadedLikeTheDiagonal) {
  const int g = 8, L = 32767 / 16;
  // The 200 streaks take four numbers each, 800 in all, before the first pixel's noise is drawn.
  const std::vector<int> rnd = Sequence(800 + W * H);
  std::vector<int> expected(static_cast<size_t>(W * H), 0);  // by row from the top
  size_t k = 0;
  for (int s = 0; s < 200; ++s) {
    // The four values must be read in this order. x0 can reach 40 and y0 20, just outside the
    // texture, which is why each point is checked before it is stored.
    int x0 = rnd[k++] / (32767 / W), y0 = rnd[k++] / (32767 / H), n = rnd[k++] / (32767 / H), index = rnd[k++] / 819;
    for (int i = 0; i < n / 2; ++i)
      for (auto [x, y] : {std::pair{x0 - i, y0 + i}, std::pair{W - x0 + i, y0 - i}})
        if (x >= 0 && x < W && y >= 0 && y < H) expected[static_cast<size_t>(y * W + x)] = index;
  }
  CTextureButton b;
  Build(b, 8, g);
  const int E = (215 - 16) / 2;
  for (int r = 0; r < H; ++r)
    for (int x = 0; x < W; ++x) {
      // The streaks are kept from the top, the texture from the bottom, so stored row 0 reads
      // streak row 19.
      int streak = expected[static_cast<size_t>((H - 1 - r) * W + x)];
      // Unlike in the other styles, g is not subtracted from the noise, which here adds 0 to 16.
      int want = streak + (r * E) / H + ((W - x) * E) / W + rnd[k + static_cast<size_t>(r * W + x)] / L;
      ASSERT_EQ(Pixel(b.NormalTexture(), r, x), static_cast<BYTE>(want)) << r << "," << x;
    }
}

TEST_F(TextureButtonTest, PlainNoiseStaysAroundTheFaceEntry) {
  for (BYTE g : {BYTE(0), BYTE(8)}) {
    CTextureButton b;
    Build(b, 0, g);
    for (int r = 0; r < H; ++r)
      for (int x = 0; x < W; ++x) {
        int p = Pixel(b.NormalTexture(), r, x);
        ASSERT_GE(p, 128 - g);
        // With g = 0 only entries 128 and 129 pass; with g = 8, those from 120 to 137.
        ASSERT_LE(p, 128 + g + 1);
      }
  }
}

TEST_F(TextureButtonTest, HoverShowsTheHotTextureAndPressingMovesItByOne) {
  CTextureButton b;
  Build(b, 1, 8);
  auto screen = [&](const CDibImage& t, int x, int y) {
    // Turns a position on the button into a stored row, y = 5 into row 14, then looks up that
    // pixel's colour.
    const auto* e = reinterpret_cast<const RGBQUAD*>(t.GetBlock() + 40) + Pixel(t, H - 1 - y, x);
    return qRgb(e->rgbRed, e->rgbGreen, e->rgbBlue);
  };
  QImage normal = b.Grab();
  EXPECT_EQ(normal.pixel(10, 5), screen(b.NormalTexture(), 10, 5));
  Hover(b);
  QImage hot = b.Grab();
  EXPECT_EQ(hot.pixel(10, 5), screen(b.HotTexture(), 10, 5));
  EXPECT_EQ(hot.pixel(0, 5), Rgb(GetSysColor(COLOR_BTNHIGHLIGHT)));  // the raised border of a hovered flat button
  QTest::mousePress(Widget(b), Qt::LeftButton, {}, QPoint(W / 2, H / 2));
  QImage pressed = b.Grab();
  // The pressed texture is shifted one pixel right and down, so (11, 6) shows what was at (10, 5).
  EXPECT_EQ(pressed.pixel(11, 6), screen(b.HotTexture(), 10, 5));
  QTest::mouseRelease(Widget(b), Qt::LeftButton, {}, QPoint(W / 2, H / 2));
}

TEST_F(TextureButtonTest, ResizedButtonKeepsTheOldTextureSize) {
  CTextureButton b;
  Build(b, 1, 8);
  b.MoveWindow(10, 10, W + 20, H + 10);
  // Moving the window does not rebuild the texture; it keeps the size the button had at
  // SetTexture.
  EXPECT_EQ(b.NormalTexture().GetWidth(), W);
  EXPECT_EQ(b.NormalTexture().GetHeight(), H);
  QImage image = b.Grab();
  ASSERT_EQ(image.width(), W + 20);
  // The row is counted with the old height, 20 - 1 - 5 = 14, because the texture is drawn
  // unstretched from the top left corner of the larger button.
  const auto* e = reinterpret_cast<const RGBQUAD*>(b.NormalTexture().GetBlock() + 40) + Pixel(b.NormalTexture(), H - 1 - 5, 10);
  EXPECT_EQ(image.pixel(10, 5), qRgb(e->rgbRed, e->rgbGreen, e->rgbBlue));
}

}  // namespace
