// Control bars: windows that a frame lays out along its sides (docked) or that float in a small
// frame of their own. A bar belongs to the frame it was created in (its dock site), keeps a style
// word of alignment and behaviour bits, and takes part in the frame's idle pass that updates the
// state of every bar.
#pragma once

#include "platform/classlib/RuntimeClass.h"
#include "platform/classlib/Wnd.h"

// Bar style bits: the sides a bar may dock on (and, at creation, the side it starts on), and
// behaviour flags.
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0080;
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_ALL = 0xFFFF;  // the bits of a creation style that belong to the bar

// The frame's sides as dock places, and the place of a floating bar.
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 59419;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 59420;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 59421;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 59422;
inline constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 59423;
// The frame's main pane: the child of this id gets what the docked bars leave of the frame.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// Sent to every bar in the frame's idle pass; wParam: disable commands that have no handler.
inline constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;

class CFrameWnd;

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 public:
  CControlBar() = default;
  ~CControlBar() override;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style) { m_dwStyle = style; }
  // The sides the bar may dock on (CBRS_ALIGN_* bits).
  void EnableDocking(DWORD alignments) { m_dwDockStyle = alignments & CBRS_ALIGN_ANY; }
  DWORD GetDockStyle() const { return m_dwDockStyle; }
  CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
  // The place the bar sits in: a side's AFX_IDW_DOCKBAR_* id, the float id, or 0 for none.
  UINT GetDockBarID() const { return m_nDockBarID; }
  BOOL IsFloating() const { return m_nDockBarID == AFX_IDW_DOCKBAR_FLOAT; }
  // Whether the bar is meant to be shown (its style), also while its frame is not on screen.
  BOOL IsVisible() const { return (GetStyle() & WS_VISIBLE) ? TRUE : FALSE; }

  // The bar's extent when docked: its height on the top or bottom side (horz), else its width.
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horz);
  // The bar's size while it floats.
  virtual CSize CalcFloatLayout();
  // The bar's update in the frame's idle pass.
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;
  // Told after the frame has placed the bar, or moved it to another place.
  virtual void OnBarPlaced() {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;
  // Joins the frame's bars (the frame lays the bar out from then on).
  void JoinDockSite(CFrameWnd* frame);

  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;
  CFrameWnd* m_pDockSite = nullptr;
  UINT m_nDockBarID = 0;

 private:
  friend class CFrameWnd;
};
