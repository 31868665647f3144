// The frame window's handling of its control bars: which sides allow docking, docking a bar on a
// side or floating it in a mini frame, showing and hiding a bar (at once or at the next idle
// pass), the layout that stacks docked bars along the sides and gives the rest to the main pane,
// and the idle pass that lets every bar update its state.
#pragma once

#include <vector>

#include "platform/classlib/ControlBar.h"

class CFrameWnd : public CWnd {
  DECLARE_DYNAMIC(CFrameWnd)

 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Sides on which bars may dock (CBRS_ALIGN_* bits).
  void EnableDocking(DWORD alignments);
  // Docks the bar on the side (0: the first side, in the order top, bottom, left, right, that
  // both the bar and the frame allow). Nothing happens when the bar or the frame refuses it.
  void DockControlBar(CControlBar* bar, UINT dockBarId = 0);
  // Moves the bar into a floating frame of m_pFloatingFrameClass at the screen point.
  void FloatControlBar(CControlBar* bar, CPoint screen);
  // Shows or hides the bar (with its floating frame); with delay, at the next idle pass.
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
  // Places the docked bars along the sides and the main pane in what is left.
  virtual void RecalcLayout(BOOL notify = TRUE);
  // The idle pass: pending shows and hides, then WM_IDLEUPDATECMDUI to every bar.
  void OnIdleUpdateCmdUI();
  // What the docked bars leave of the client area after the last layout.
  CRect GetPaneRect() const { return m_rectPane; }

  // The floating frame's class; must make a CMiniDockFrameWnd.
  const CRuntimeClass* m_pFloatingFrameClass;

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;

 private:
  friend class CControlBar;
  void AddControlBar(CControlBar* bar);
  void RemoveControlBar(CControlBar* bar);
  void EndFloating(CControlBar* bar);

  struct BarEntry {
    CControlBar* bar;
    int pendingShow;  // -1 none, else the delayed show state
  };
  std::vector<BarEntry> m_bars;  // in the order they joined the frame
  DWORD m_dwDockSides = 0;
  CRect m_rectPane;
};
