// An image button without a border whose face, while hovered or pressed, is the hot background
// colour as a rounded (or plain) rectangle with a black outline. GUI thread only.
#pragma once

#include "controls/ImageButton.h"

class CRoundRectButton : public CImageButton {
 public:
  CRoundRectButton() = default;
  ~CRoundRectButton() override;

  int SetRounded(BOOL rounded, BOOL repaint = TRUE);
  BOOL GetRounded() const { return m_bRounded; }

 protected:
  DWORD OnDrawBackground(CDC* dc, CRect* rect) override;
  DWORD OnDrawBorder(CDC* dc, CRect* rect) override;

 private:
  BOOL m_bRounded = FALSE;
};
