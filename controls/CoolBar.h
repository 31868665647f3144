// The main frame's resizable, dockable bar that holds the tab control: a docking bar with a
// gripper and a small close button that hides the bar, and which passes every notification of
// its children on to a target window (the frame). GUI thread only.
#pragma once

#include "platform/classlib/Afx.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/SizingControlBar.h"

class CCoolBar : public CSizingControlBar {
  DECLARE_DYNAMIC(CCoolBar)

 public:
  static constexpr int kCloseSize = 13;  // the close button is this many pixels square

  CCoolBar();
  ~CCoolBar() override;

  // Remembers the parent as the notification target, then the kit's creation.
  BOOL Create(LPCTSTR title, CWnd* parent, CSize size, BOOL gripper, UINT id,
              DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP) override;
  BOOL Create(LPCTSTR title, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP) override;
  void SetNotifyTarget(HWND target) { m_hNotifyWnd = target; }
  HWND GetNotifyTarget() const { return m_hNotifyWnd; }
  virtual BOOL HasGripper() const { return TRUE; }

  // The frame's idle update: the close button's pushed and raised state and the focus flag.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  // The close button's origin relative to the window's top-left, and its states.
  CPoint GetCloseOrigin() const { return CPoint(m_biHide.x, m_biHide.y); }
  BOOL IsClosePushed() const { return m_biHide.bPushed; }
  BOOL IsCloseRaised() const { return m_biHide.bRaised; }
  BOOL IsActive() const { return m_bActive; }
  const CString& GetFaceName() const { return m_strFaceName; }

 protected:
  void NcCalcClient(LPRECT rc, UINT nDockBarID) override;
  void NcPaintGripper(CDC* dc, CRect rcClient) override;
  UINT OnNcHitTest(CPoint screen) override;
  void OnNcLButtonUp(UINT hitTest, CPoint screen) override;
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void DrawCloseButton(CDC* dc) const;

  int m_cyGripper = 12;
  struct CloseButton {
    BOOL bPushed;
    BOOL bRaised;
    int x;  // relative to the window rectangle's top-left
    int y;
  } m_biHide{FALSE, FALSE, 0, 0};
  BOOL m_bActive = FALSE;  // the keyboard focus is inside the bar
  CString m_strFaceName;
  HWND m_hNotifyWnd = nullptr;
};
