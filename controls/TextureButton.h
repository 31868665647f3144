// An image button whose face is a generated 8-bit palette texture in the 3-D colours, tinted
// toward a chosen colour, with a lighter "hot" texture while the mouse is over the button.
// GUI thread only.
#pragma once

#include "controls/DibImage.h"
#include "controls/ImageButton.h"

class CTextureButton : public CImageButton {
 public:
  // Texture styles.
  enum : unsigned {
    TextureDiagonal = 1,      // ramp from light top-left to dark bottom-right
    TextureVertical = 2,
    TextureHorizontal = 3,
    TextureVerticalCubic = 4,
    TextureHorizontalCubic = 5,
    TextureBothCubic = 6,
    TextureArch = 7,
    TextureStreaks = 8,
  };

  CTextureButton() = default;
  ~CTextureButton() override;

  // Builds the textures from the button's current size (granularity: noise amplitude; the two
  // blends: percentages toward the highlight colour and toward colour). Returns the block of the
  // last image made, null when the button has no area.
  BYTE* SetTexture(unsigned style, BYTE granularity, BYTE hotBlend, BYTE colorBlend, COLORREF color);

  const CDibImage& NormalTexture() const { return m_dibNormal; }
  const CDibImage& HotTexture() const { return m_dibHot; }
  const CDibImage& HorizontalStrip() const { return m_dibHorz; }
  const CDibImage& VerticalStrip() const { return m_dibVert; }

 protected:
  DWORD OnDrawBackground(CDC* dc, CRect* rect) override;
  DWORD OnDrawBorder(CDC* dc, CRect* rect) override;

 private:
  void FillPixels(unsigned style, int g, int w, int h);

  CDibImage m_dibNormal;
  CDibImage m_dibHotCopy;
  CDibImage m_dibNormalCopy;
  CDibImage m_dibHot;
  CDibImage m_dibHorz;  // width x 1
  CDibImage m_dibVert;  // 1 x height
};
