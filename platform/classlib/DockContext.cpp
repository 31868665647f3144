// Dragging a control bar to another side of its frame or into a floating frame.
#include "platform/classlib/DockContext.h"

#include <QGuiApplication>
#include <QRegion>
#include <QRubberBand>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

#include "platform/classlib/ControlBar.h"
#include "platform/classlib/FrameWnd.h"

namespace {

// kSides, kAlign, the bits from BandsAt and the distances in DropTarget share one order: top,
// bottom, left, right. Change them together.
constexpr UINT kSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
constexpr DWORD kAlign[4] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};

bool Horizontal(UINT side) { return side == AFX_IDW_DOCKBAR_TOP || side == AFX_IDW_DOCKBAR_BOTTOM; }

}  // namespace

CDockContext::CDockContext(CControlBar* bar) : m_pBar(bar) {}

CDockContext::~CDockContext() = default;

void CDockContext::StartDrag(CPoint screen) {
  if (!m_pBar->m_hWnd || !m_pBar->GetDockingFrame()) return;
  CRect window;
  m_pBar->GetWindowRect(&window);
  m_pressed = true;
  m_dragging = false;
  m_ptStart = screen;
  m_ptGrab = CPoint(screen.x - window.left, screen.y - window.top);
  // Sides whose band does not hold the press point are armed at once. A press in the top band
  // gives bands 0001 and so m_armed 1110: the top cannot be a target until the cursor has left its
  // band.
  m_armed = ~BandsAt(screen) & 0xF;
}

unsigned CDockContext::BandsAt(CPoint screen) const {
  CFrameWnd* frame = m_pBar->GetDockingFrame();
  if (!frame || !frame->m_hWnd) return 0;
  CRect area = frame->GetDockingArea();
  frame->ClientToScreen(&area);
  unsigned bands = 0;
  // The edges are lengthened by the band at both ends, so a point just outside a corner still
  // counts, and near a corner two bits can be set.
  const bool acrossX = screen.x >= area.left - kDockBand && screen.x < area.right + kDockBand;
  const bool acrossY = screen.y >= area.top - kDockBand && screen.y < area.bottom + kDockBand;
  // The test is strict: with a band of 24, a cursor 23 pixels from the edge is inside and one 24
  // pixels away is not.
  if (acrossX && std::abs(screen.y - area.top) < kDockBand) bands |= 1u << 0;
  if (acrossX && std::abs(screen.y - area.bottom) < kDockBand) bands |= 1u << 1;
  if (acrossY && std::abs(screen.x - area.left) < kDockBand) bands |= 1u << 2;
  if (acrossY && std::abs(screen.x - area.right) < kDockBand) bands |= 1u << 3;
  return bands;
}

UINT CDockContext::DropTarget(CPoint screen, CRect* outline) const {
  CFrameWnd* frame = m_pBar->GetDockingFrame();
  CRect place;
  // Floating is the answer unless a side or the bar's own place is found below.
  UINT target = AFX_IDW_DOCKBAR_FLOAT;
  if (frame && frame->m_hWnd) {
    CRect area = frame->GetDockingArea();
    frame->ClientToScreen(&area);
    // The nearest edge of a side that the cursor came to, that the bar and the frame allow.
    const unsigned bands = BandsAt(screen) & m_armed;
    const int distance[4] = {std::abs(screen.y - area.top), std::abs(screen.y - area.bottom),
                             std::abs(screen.x - area.left), std::abs(screen.x - area.right)};
    int best = -1;
    for (int i = 0; i < 4; ++i) {
      // The side's align bit must be set in both the bar's style and the frame's sides.
      if (!(bands & (1u << i)) || !(m_pBar->GetDockStyle() & frame->GetDockSides() & kAlign[i])) continue;
      // On equal distances the earlier side wins, so top goes before left at a corner.
      if (best < 0 || distance[i] < distance[best]) best = i;
    }
    CRect window;
    m_pBar->GetWindowRect(&window);
    if (best >= 0) {
      target = kSides[best];
      // Only the thickness is taken from this size; the outline spans the full length of the side.
      const CSize size = m_pBar->CalcFixedLayout(FALSE, Horizontal(target));
      switch (target) {
        case AFX_IDW_DOCKBAR_TOP: place = CRect(area.left, area.top, area.right, area.top + size.cy); break;
        case AFX_IDW_DOCKBAR_BOTTOM: place = CRect(area.left, area.bottom - size.cy, area.right, area.bottom); break;
        case AFX_IDW_DOCKBAR_LEFT: place = CRect(area.left, area.top, area.left + size.cx, area.bottom); break;
        default: place = CRect(area.right - size.cx, area.top, area.right, area.bottom); break;
      }
    } else if (!m_pBar->IsFloating() && m_pBar->GetDockBarID() && window.PtInRect(screen)) {
      // Over the docked bar itself: it stays.
      target = m_pBar->GetDockBarID();
      place = window;
    }
  }
  if (target == AFX_IDW_DOCKBAR_FLOAT) {
    const CSize size = m_pBar->CalcFloatLayout();
    // The floating shape may be smaller than the docked bar: a grab at x 300 on a floating width
    // of 120 becomes 119, which keeps the cursor over the bar. The inner max keeps the clamp's
    // bounds in order when a size is 0.
    const CPoint grab(std::clamp<LONG>(m_ptGrab.x, 0, std::max<LONG>(0, size.cx - 1)),
                      std::clamp<LONG>(m_ptGrab.y, 0, std::max<LONG>(0, size.cy - 1)));
    CPoint at(screen.x - grab.x, screen.y - grab.y);
    // The floating frame stays on the screen the cursor is on, so that it can always be taken
    // again.
    if (QScreen* s = QGuiApplication::screenAt(QPoint(screen.x, screen.y))) {
      const QRect room = s->availableGeometry();
      // On a screen from 0 with width 1920, a bar 200 wide wanted at 1800 is put at 1720. The max
      // is applied last, so a bar larger than the screen keeps its left and top edges in view.
      at.x = std::max<LONG>(room.left(), std::min<LONG>(at.x, room.left() + room.width() - size.cx));
      at.y = std::max<LONG>(room.top(), std::min<LONG>(at.y, room.top() + room.height() - size.cy));
    }
    place = CRect(at.x, at.y, at.x + size.cx, at.y + size.cy);
  }
  if (outline) *outline = place;
  return target;
}

void CDockContext::Move(CPoint screen) {
  if (!m_pressed) return;
  if (!m_dragging) {
    // Both axes must stay below the threshold: a move of 3 pixels is still a press, 4 on either
    // axis starts the drag.
    if (std::abs(screen.x - m_ptStart.x) < kDragThreshold && std::abs(screen.y - m_ptStart.y) < kDragThreshold)
      return;
    m_dragging = true;
  }
  // Arming comes before DropTarget and bits are only added, so a side once left stays available
  // until the next StartDrag.
  m_armed |= ~BandsAt(screen) & 0xF;
  CRect outline;
  DropTarget(screen, &outline);
  ShowOutline(outline);
}

void CDockContext::ShowOutline(const CRect& r) {
  if (!m_outline) {
    // Made without a parent, so it is a top-level window and takes screen coordinates directly.
    m_outline = std::make_unique<QRubberBand>(QRubberBand::Rectangle);
    m_outline->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // Only a frame of the outline is drawn, so that what lies under it stays in sight.
  constexpr int kFrame = 3;
  m_outline->setGeometry(r.left, r.top, r.Width(), r.Height());
  const QRect outer(0, 0, r.Width(), r.Height());
  // The mask is the full rectangle less one inset by kFrame on each side, leaving a ring 3 pixels
  // wide.
  m_outline->setMask(QRegion(outer).subtracted(QRegion(outer.adjusted(kFrame, kFrame, -kFrame, -kFrame))));
  m_outline->show();
}

CRect CDockContext::GetOutline() const {
  if (!m_outline || !m_outline->isVisible()) return CRect(0, 0, 0, 0);
  const QRect g = m_outline->geometry();
  // Built from left plus width because QRect::right() is one less than the exclusive right edge
  // that CRect uses.
  return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
}

void CDockContext::CancelDrag() {
  m_pressed = false;
  m_dragging = false;
  // The rubber band is only hidden and serves again for the next drag.
  if (m_outline) m_outline->hide();
}

void CDockContext::EndDrag(CPoint screen) {
  if (!m_pressed) return;
  // Kept in a local because CancelDrag clears m_dragging before the result is used.
  const bool moved = m_dragging;
  // Takes in the release point first, so a side whose band the cursor has just left is armed as in
  // any other move.
  if (moved) Move(screen);
  CRect outline;
  const UINT target = moved ? DropTarget(screen, &outline) : 0;
  CancelDrag();
  CFrameWnd* frame = m_pBar->GetDockingFrame();
  if (!moved || !frame) return;
  if (target == AFX_IDW_DOCKBAR_FLOAT) {
    // A bar that already floats keeps the side remembered earlier, so moving it about does not
    // change where ToggleDocking puts it back.
    if (!m_pBar->IsFloating()) m_nLastSide = m_pBar->GetDockBarID();
    frame->FloatControlBar(m_pBar, outline.TopLeft());
  } else if (target != m_pBar->GetDockBarID()) {
    // Reached only for a different side; a drop on the present one changes nothing.
    frame->DockControlBar(m_pBar, target);
  }
}

void CDockContext::ToggleDocking() {
  CancelDrag();
  CFrameWnd* frame = m_pBar->GetDockingFrame();
  if (!frame) return;
  if (m_pBar->IsFloating()) {
    frame->DockControlBar(m_pBar, m_nLastSide);
    return;
  }
  CRect window;
  m_pBar->GetWindowRect(&window);
  // Read while the bar is still docked, for the next toggle to return to.
  m_nLastSide = m_pBar->GetDockBarID();
  frame->FloatControlBar(m_pBar, window.TopLeft());
}
