// The small top-level frame that holds one floating control bar. Closing it hides the bar.
#pragma once

#include "platform/classlib/ControlBar.h"

class CMiniDockFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CMiniDockFrameWnd)

 public:
  // Makes the frame at the screen point, sized to the bar's floating extent, and moves the bar in.
  virtual BOOL Create(CFrameWnd* owner, CControlBar* bar, CPoint screen);
  CControlBar* GetBar() const { return m_pBar; }
  // Hands the bar back (it is no longer a child of this frame).
  void ReleaseBar() { m_pBar = nullptr; }

 protected:
  void OnClose() override;
  using CWnd::Create;

  CFrameWnd* m_pOwner = nullptr;
  CControlBar* m_pBar = nullptr;
};
