// Moving a control bar with the mouse: the operator presses the left button on the bar's gripper
// and drags. Once the cursor has left the press point by a few pixels, an outline follows it and
// shows where the bar will go: a side of the frame when the cursor comes to that side's edge (a
// band on either side of it), the side the bar is docked on while the cursor stays over the bar,
// else a floating frame of the bar's floating size under the cursor. Releasing the button puts
// the bar there; Escape, or losing the mouse, leaves it where it was. A double click on the
// gripper floats a docked bar where it stands and docks a floating one on the side it came from.
//
// A side counts only once the cursor has been outside its band during the drag, so that a press
// on a gripper that lies at a frame edge does not dock the bar on that edge at the first move.
#pragma once

#include <memory>

#include "platform/classlib/Rect.h"
#include "platform/classlib/WinUser.h"

class CControlBar;
class QRubberBand;

class CDockContext {
 public:
  explicit CDockContext(CControlBar* bar);
  ~CDockContext();
  CDockContext(const CDockContext&) = delete;
  CDockContext& operator=(const CDockContext&) = delete;

  static constexpr int kDragThreshold = 4;  // pixels the cursor moves before a press is a drag
  static constexpr int kDockBand = 24;      // pixels on either side of a frame edge that dock

  // The left button went down on the gripper at the screen point.
  void StartDrag(CPoint screen);
  // A press or a drag is in progress (the bar's mouse input belongs to it).
  BOOL IsTracking() const { return m_pressed; }
  // The outline is shown.
  BOOL IsDragging() const { return m_dragging; }
  void Move(CPoint screen);
  void EndDrag(CPoint screen);
  void CancelDrag();
  void ToggleDocking();

  // Where a release at the screen point would put the bar: a side's AFX_IDW_DOCKBAR_* id or
  // AFX_IDW_DOCKBAR_FLOAT, with the outline in screen coordinates.
  UINT DropTarget(CPoint screen, CRect* outline) const;
  // The outline as shown now (empty when none).
  CRect GetOutline() const;

 private:
  unsigned BandsAt(CPoint screen) const;  // one bit per side whose band holds the point
  void ShowOutline(const CRect& r);
  CControlBar* m_pBar;
  bool m_pressed = false;
  bool m_dragging = false;
  CPoint m_ptStart;
  CPoint m_ptGrab;      // the cursor's offset in the bar's window at the press
  unsigned m_armed = 0;  // sides whose band the cursor has been outside
  UINT m_nLastSide = 0;  // the side the bar was docked on before it floated
  std::unique_ptr<QRubberBand> m_outline;
};
