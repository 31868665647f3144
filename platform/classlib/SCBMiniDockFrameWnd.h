// The floating frame of the docking-bar kit: unlike the plain floating frame it can be sized, and
// the bar follows its size.
#pragma once

#include "platform/classlib/MiniDockFrameWnd.h"

class CSCBMiniDockFrameWnd : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(CSCBMiniDockFrameWnd)

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  BOOL IsResizable() const override { return TRUE; }
};
