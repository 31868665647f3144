// The small top-level frame that holds one floating control bar: a tool window with the bar's
// title and a close button, kept above the frame that owns the bar. Closing it hides the bar.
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
  // The operator may size the frame (the plain frame keeps the bar's size).
  virtual BOOL IsResizable() const { return FALSE; }
  using CWnd::Create;

  CFrameWnd* m_pOwner = nullptr;
  CControlBar* m_pBar = nullptr;
};
