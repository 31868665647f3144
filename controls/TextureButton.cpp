// The textured button: palette ramps from shadow to face to highlight, and pixel patterns by
// style with noise from the run-time's generator.
#include "controls/TextureButton.h"

#include <algorithm>

#include "platform/classlib/CRuntime.h"

// Generates the button's face ahead of painting. SetTexture sizes the images to the window, fills
// their palettes, lets FillPixels write palette indices into the normal image and derives the hot
// image from the result; OnDrawBackground then picks one by mouse state. The size is read in
// SetTexture alone, so it must run again after a resize.
CTextureButton::~CTextureButton() = default;

BYTE* CTextureButton::SetTexture(unsigned style, BYTE granularity, BYTE hotBlend, BYTE colorBlend, COLORREF color) {
  CRect place;
  GetWindowRect(&place);
  const int w = place.Width(), h = place.Height();

  m_dibHorz.Create(std::max(w, 1), 1, 8);
  m_dibVert.Create(1, std::max(h, 1), 8);
  m_dibNormal.Create(w, h, 8);

  // Shadow to face over entries 0..128, face to highlight over 128..255.
  const COLORREF S = GetSysColor(COLOR_BTNSHADOW), F = GetSysColor(COLOR_BTNFACE), H = GetSysColor(COLOR_BTNHIGHLIGHT);
  // i = 0 gives s and i = 128 gives f; with s = 128, f = 192 and i = 64 the result is (16384 +
  // 4096) / 128 = 160.
  auto lower = [](int s, int f, int i) { return static_cast<BYTE>((s * 128 + i * (f - s)) / 128); };
  auto upper = [](int f, int hi, int i) { return static_cast<BYTE>(((128 - i) * f + i * hi) / 128); };
  for (CDibImage* dib : {&m_dibHorz, &m_dibVert, &m_dibNormal}) {
    for (int i = 0; i <= 128; ++i)
      dib->SetPaletteIndex(static_cast<BYTE>(i), lower(GetRValue(S), GetRValue(F), i), lower(GetGValue(S), GetGValue(F), i),
                           lower(GetBValue(S), GetBValue(F), i));
    for (int i = 1; i <= 128; ++i)
      dib->SetPaletteIndex(static_cast<BYTE>(127 + i), upper(GetRValue(F), GetRValue(H), i),
                           upper(GetGValue(F), GetGValue(H), i), upper(GetBValue(F), GetBValue(H), i));
  }
  // The tint goes in before the cloning below, so the hot image inherits it; the strips keep the
  // plain ramp.
  m_dibNormal.BlendPalette(color, colorBlend);

  if (BYTE* bits = m_dibHorz.GetBits())
    for (int x = 0; x < m_dibHorz.GetWidth(); ++x) bits[x] = (x % 2) ? 255 : 0;
  if (BYTE* bits = m_dibVert.GetBits())
    for (int r = 0; r < m_dibVert.GetHeight(); ++r) bits[static_cast<size_t>(r) * m_dibVert.GetLineWidth()] = (r % 2) ? 255 : 0;

  // FillPixels divides by w and h, so it runs only when the image has pixels.
  if (m_dibNormal.GetBits()) FillPixels(style, granularity, w, h);

  m_dibNormalCopy.Clone(m_dibNormal);
  m_dibHot.Clone(m_dibNormal);
  // Only the palette is blended, so the hot image keeps the normal one's pattern and noise when
  // the mouse enters.
  m_dibHot.BlendPalette(H, hotBlend);
  return m_dibHotCopy.Clone(m_dibHot);
}

void CTextureButton::FillPixels(unsigned style, int g, int w, int h) {
  BYTE* bits = m_dibNormal.GetBits();
  const size_t stride = m_dibNormal.GetLineWidth();
  // With g = 10, L is 1638, so rand() values up to 32767 become noise from -10 to 10.
  const int L = 32767 / std::max(2 * g, 1);
  auto noise = [&] { return crt::rand() / L - g; };
  auto put = [&](int r, int x, int value) { bits[static_cast<size_t>(r) * stride + static_cast<size_t>(x)] = static_cast<BYTE>(value); };
  // Flattens the middle of a ramp and steepens its ends: e = 64 gives 16, e = 127 gives 125.
  auto cubic = [](int e) { return e * e * e / 16384; };

  switch (style) {
    case TextureDiagonal: {
      const int half = (255 - 2 * g) / 2;
      for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) put(r, x, (r * half) / h + ((w - x) * half) / w + g + noise());
      break;
    }
    case TextureVertical:
      for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) put(r, x, g + (r * (255 - 2 * g)) / h + noise());
      break;
    case TextureHorizontal:
      for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) put(r, x, g + ((w - x) * (255 - 2 * g)) / w + noise());
      break;
    case TextureVerticalCubic:
      for (int r = 0; r < h; ++r) {
        const int e = (255 * r) / h - 127;
        for (int x = 0; x < w; ++x) put(r, x, 128 + (cubic(e) * (128 - g)) / 128 + noise());
      }
      break;
    case TextureHorizontalCubic:
      for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
          const int e = (255 * (w - x)) / w - 127;
          put(r, x, 128 + (cubic(e) * (128 - g)) / 128 + noise());
        }
      break;
    case TextureBothCubic:
      for (int r = 0; r < h; ++r) {
        const int er = (255 * r) / h - 127;
        for (int x = 0; x < w; ++x) {
          const int ec = (255 * (w - x)) / w - 127;
          int v = (cubic(er) + cubic(ec)) * (128 - g) / 128 + 128;
          // The two curves add up: er = ec = 127 with g = 10 gives 230 + 128 = 358, cut to 245 so
          // that the noise still fits a byte.
          v = std::clamp(v, g, 255 - g);
          put(r, x, v + noise());
        }
      }
      break;
    case TextureArch: {
      // A vertical cubic with both sides bent in along an arch; the arch needs D and h^2 / 4
      // to be non-zero (a button at least 6 wide and 2 high).
      const int D = std::min(w / 6, 16);
      const int quarter = h * h / 4;
      std::vector<int> row(static_cast<size_t>(w));
      for (int r = 0; r < h; ++r) {
        const int e = (255 * r) / h - 127;
        const int base = 128 + (cubic(e) * (64 - g) * 2) / 128;
        std::fill(row.begin(), row.end(), base);
        if (D > 0 && quarter > 0) {
          const int I = D * (r - h / 2) * (r - h / 2) / quarter + w / 2 - D;
          for (int x = 0; x < w; ++x) {
            if (x - w / 2 > I) row[static_cast<size_t>(x)] = g + (w - x) * 128 / D;
            else if (x - w / 2 < -I) row[static_cast<size_t>(x)] = (255 - g) - x * 128 / D;
          }
        }
        for (int x = 0; x < w; ++x) put(r, x, row[static_cast<size_t>(x)] + noise());
      }
      break;
    }
    case TextureStreaks: {
      m_dibNormal.Clear(0);
      const int sx = std::max(32767 / w, 1), sy = std::max(32767 / h, 1), sn = std::max(32767 / std::min(w, h), 1);
      for (int k = 0; k < 200; ++k) {
        const int x0 = crt::rand() / sx;
        const int y0 = crt::rand() / sy;
        const int n = crt::rand() / sn;
        const BYTE index = static_cast<BYTE>(crt::rand() / 819);
        for (int i = 0; i < n / 2; ++i) {
          m_dibNormal.SetPixelIndex(x0 - i, y0 + i, index);
          m_dibNormal.SetPixelIndex(w - x0 + i, y0 - i, index);
        }
      }
      // Leaves room for a streak index of at most 40 and noise of 0..2 * g: with g = 10, E is 97
      // and the sum stays within 40 + 194 + 20 = 254.
      const int E = (215 - 2 * g) / 2;
      for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
          const size_t at = static_cast<size_t>(r) * stride + static_cast<size_t>(x);
          bits[at] = static_cast<BYTE>(bits[at] + (r * E) / h + ((w - x) * E) / w + crt::rand() / L);
        }
      break;
    }
    default:
      for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) put(r, x, 128 + noise());
      break;
  }
}

DWORD CTextureButton::OnDrawBackground(CDC* dc, CRect*) {
  // The hover test comes first, so a button still pressed after the mouse has left shows the
  // normal texture.
  if (!m_bMouseOnButton) m_dibNormal.Draw(dc, 0, 0);
  else if (m_bIsPressed) m_dibHot.Draw(dc, 1, 1);
  else m_dibHot.Draw(dc, 0, 0);
  return 0;
}

DWORD CTextureButton::OnDrawBorder(CDC* dc, CRect* rect) { return CImageButton::OnDrawBorder(dc, rect); }
