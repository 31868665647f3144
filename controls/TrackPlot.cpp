// The program path plot.
#include "controls/TrackPlot.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Built before any constructor runs: the plot needs no construction work.
constinit CTrackPlot g_TrackPlot;

// Maps program travel to window pixels and draws it as line segments on a borrowed device context,
// which must stay valid while it is set here. SetRect has to precede FitExtents, which reads the
// rectangle and its centre; MoveTo and LineTo then use the resulting scale and offsets through
// MappedPixel.
int CTrackPlot::SetDC(CDC* dc) {
  m_pDC = dc;
  return 0;
}

int CTrackPlot::SetRect(int left, int top, int right, int bottom) {
  m_nLeft = left;
  m_nTop = top;
  m_nRight = right;
  m_nBottom = bottom;
  m_dbCenterX = (left + right) * 0.5;
  m_dbCenterY = (top + bottom) * 0.5;
  m_nStartX = left + 3;
  m_nStartY = bottom - 6;
  for (int i = 0; i < 3; ++i) {
    m_dbStartX[i] = m_nStartX;
    m_dbStartY[i] = m_nStartY;
  }
  return 0;
}

int CTrackPlot::FillBackground(COLORREF color) {
  m_crBackground = color;
  if (!m_pDC) return NoDC;
  CRect area(m_nLeft, m_nTop, m_nRight, m_nBottom);
  m_pDC->FillSolidRect(&area, color);
  return 0;
}

// FitExtents ignores the origin, so a non-zero one shifts the plot off centre by origin * scale
// pixels.
void CTrackPlot::ResetOrigin() {
  m_nOriginX = 0;
  m_nOriginY = 0;
}

// The smaller scale wins so that both ranges fit: a 330 x 230 rectangle with extents 0..100 each
// way allows 3 and 2, so 2 is used.
double CTrackPlot::FitExtents(double xMin, double xMax, double yMin, double yMax) {
  double byWidth = static_cast<double>(m_nRight - m_nLeft - 30) / (xMax - xMin);
  double byHeight = static_cast<double>(m_nBottom - m_nTop - 30) / (yMax - yMin);
  m_dbScale = std::min(byWidth, byHeight);
  m_dbScaleCopy = m_dbScale;
  m_dbXOffset = m_dbCenterX - (xMax + xMin) * m_dbScale * 0.5;
  m_dbYOffset = m_dbCenterY - m_dbScale * (yMax + yMin) * 0.5;
  return m_dbScale;
}

void CTrackPlot::MapPoint(double x, double y, double* mx, double* my, double* scale) const {
  if (mx) *mx = (m_nOriginX + x) * m_dbScale + m_dbXOffset;
  // Mirrors the upward position about the centre line; in a rectangle from 0 to 230 with scale 2
  // and extents 0..100, y = 0 lands at 215 and y = 100 at 15.
  if (my) *my = 2.0 * m_dbCenterY - (m_nOriginY + y) * m_dbScale - m_dbYOffset;
  if (scale) *scale = m_dbScale;
}

bool CTrackPlot::MappedPixel(float x, float y, double* mx, double* my, int* px, int* py) const {
  MapPoint(x, y, mx, my, nullptr);
  // A point that is no number, or beyond the int range, has no pixel (converting it is undefined).
  auto representable = [](double v) { return std::isfinite(v) && v > INT_MIN - 1.0 && v < INT_MAX + 1.0; };
  // On false, px and py are left unwritten, so callers return before touching the context.
  if (!representable(*mx) || !representable(*my)) return false;
  *px = static_cast<int>(*mx);
  *py = static_cast<int>(*my);
  return true;
}

int CTrackPlot::MoveTo(float x, float y) {
  if (!m_pDC) return NoDC;
  double mx = 0, my = 0;
  int px = 0, py = 0;
  if (!MappedPixel(x, y, &mx, &my, &px, &py)) return PointNotMapped;
  m_pDC->MoveTo(px, py);
  m_fLastX = static_cast<float>(mx);
  m_fLastY = static_cast<float>(my);
  return 0;
}

int CTrackPlot::LineTo(float x, float y, COLORREF color) {
  if (!m_pDC) return NoDC;
  double mx = 0, my = 0;
  int px = 0, py = 0;
  if (!MappedPixel(x, y, &mx, &my, &px, &py)) return PointNotMapped;
  CPen pen(PS_SOLID, 1, color);
  m_pOldPen = m_pDC->SelectObject(&pen);
  m_pDC->LineTo(px, py);
  // Deselects the local pen before its destructor deletes it.
  m_pDC->SelectObject(m_pOldPen);
  return 0;
}
