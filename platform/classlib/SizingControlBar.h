// The docking-bar kit: a control bar that the user sizes by dragging its sizing edge, with a
// default size per orientation (docked on the top or bottom, docked on the left or right,
// floating). Its non-client area (the border, the sizing edge and an optional gripper) is worked
// out by NcCalcClient and painted by the kit, the gripper by NcPaintGripper; both are steps that
// a derived bar extends. The client area is held in window coordinates; with SCBS_SIZECHILD the
// bar's child windows are stretched over it.
#pragma once

#include "platform/classlib/ControlBar.h"
#include "platform/classlib/SCBMiniDockFrameWnd.h"

// The kit's style word. Bits 0-3 make the named edges sizing edges; with none of them the edge
// that faces the frame's main pane is the sizing edge, chosen by the dock side.
inline constexpr DWORD SCBS_EDGELEFT = 0x01;
inline constexpr DWORD SCBS_EDGERIGHT = 0x02;
inline constexpr DWORD SCBS_EDGETOP = 0x04;
inline constexpr DWORD SCBS_EDGEBOTTOM = 0x08;
inline constexpr DWORD SCBS_EDGEALL = 0x0F;
inline constexpr DWORD SCBS_SIZECHILD = 0x20;  // child windows fill the client area

class CSizingControlBar : public CControlBar {
  DECLARE_DYNAMIC(CSizingControlBar)

 public:
  CSizingControlBar();
  ~CSizingControlBar() override;

  // Creates the bar as a child of parent, docked on the side its style names (CBRS_TOP ...);
  // when parent is a frame, the bar joins it and the frame lays it out. sizeDefault is the
  // starting size in every orientation; with gripper the kit paints the gripper step.
  virtual BOOL Create(LPCTSTR title, CWnd* parent, CSize sizeDefault, BOOL gripper, UINT id,
                      DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP);
  // As above with the kit's default size (200 x 200) and a gripper.
  virtual BOOL Create(LPCTSTR title, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP);

  BOOL IsHorzDocked() const;  // docked on the top or bottom side
  BOOL IsVertDocked() const;  // docked on the left or right side
  DWORD GetSCBStyle() const { return m_dwSCBStyle; }
  void SetSCBStyle(DWORD style) { m_dwSCBStyle = style; }
  // The client area, in coordinates of the bar's window.
  CRect GetClientArea() const { return m_rcClient; }
  CSize GetHorzSize() const { return m_szHorz; }
  CSize GetVertSize() const { return m_szVert; }
  CSize GetFloatSize() const { return m_szFloat; }

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  // The floating size: the size the bar last had while floating; until then the size it has
  // docked, so that it shows the same when it first floats.
  CSize CalcFloatLayout() override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  void OnBarPlaced() override;
  // Works out the non-client area again and lays out the children.
  void RecalcNcArea();

 protected:
  // The client rectangle for the dock side: rc comes as the window rectangle (screen
  // coordinates) and leaves as the client rectangle in the same coordinates.
  virtual void NcCalcClient(LPRECT rc, UINT nDockBarID);
  // Paints the gripper; rcClient is the client area in window coordinates.
  virtual void NcPaintGripper(CDC* dc, CRect rcClient);

  // Message steps of the non-client area; the base versions are the kit's handling.
  virtual UINT OnNcHitTest(CPoint screen);
  virtual void OnNcPaint();
  virtual void OnNcLButtonDown(UINT hitTest, CPoint screen);
  virtual void OnNcLButtonUp(UINT hitTest, CPoint screen);
  virtual LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  using CControlBar::Create;

  DWORD m_dwSCBStyle = SCBS_EDGEALL;
  CSize m_szHorz;   // docked on the top or bottom side
  CSize m_szVert;   // docked on the left or right side
  CSize m_szFloat;  // floating
  CSize m_szMin{32, 32};
  BOOL m_bGripper = FALSE;
  BOOL m_bFloatSized = FALSE;  // m_szFloat was taken from the floating frame

 private:
  DWORD SizingEdges() const;
  void Track(CPoint screen);
  CRect m_rcClient;         // window coordinates
  UINT m_nTrackEdge = 0;    // HTLEFT ... while the user drags an edge, else 0
  CPoint m_ptTrackStart;    // screen
  CSize m_szTrackStart;
};
