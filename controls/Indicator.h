// A signal lamp: an owner-drawn button that shows one of three lamp bitmaps and its caption.
// States 0 and 1 are the two levels of a signal (the button is enabled, and highlighted in state
// 1); state 2 means the signal could not be read: the button is disabled and its caption is
// drawn embossed. GUI thread only.
#pragma once

#include "platform/classlib/BitmapButton.h"

class CIndicator : public CBitmapButton {
 public:
  CIndicator() = default;
  ~CIndicator() override;

  // Loads the lamps of states 0, 1 and 2 by resource id; 0 leaves that state without a lamp.
  BOOL LoadBitmaps(UINT state0, UINT state1, UINT state2);
  // The same by resource name (an integer resource or "#id"); NULL leaves that state without a
  // lamp. The old lamps are deleted first. Returns 0 at the first lamp that cannot be loaded
  // (the later states stay without a lamp), else 1.
  BOOL LoadBitmaps(LPCTSTR state0, LPCTSTR state1, LPCTSTR state2);

  // Shows the state: 0 and 1 enable the button and set its highlight to (state != 0), 2
  // disables it; any other value is kept but changes nothing else (no lamp is then drawn).
  // Returns the button's check state as it was before.
  int SetState(int state);
  int GetLampState() const { return m_nState; }

 protected:
  // The lamp of the current state at the top left, unscaled and clipped to the button, then the
  // caption centred along the top.
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 private:
  int m_nState = 0;
  CBitmap m_bmpState0;
  CBitmap m_bmpState1;
  CBitmap m_bmpState2;  // the disabled look
};
