// The path plot of a program: maps the program's X/Y travel (pulses) into a rectangle of a
// window and draws it there. FitExtents chooses one scale for both directions so that the
// program's extents fill the rectangle less 30 pixels each way, centred, with Y pointing up on
// the screen. Drawing goes to the device context that the showing window gives it; the plot has
// no window of its own. GUI thread only.
#pragma once

#include "platform/classlib/DC.h"

class CTrackPlot {
 public:
  // Results of the drawing operations: 0 done; these when nothing was drawn.
  enum : int {
    NoDC = 1,            // no device context has been given
    PointNotMapped = 2,  // the mapped point is no pixel position (a fit without extents)
  };

  int SetDC(CDC* dc);  // returns 0
  // The plot rectangle in the window's client coordinates; also its centre and start point.
  int SetRect(int left, int top, int right, int bottom);  // returns 0
  // Keeps the colour and fills the plot rectangle with it.
  int FillBackground(COLORREF color);
  void ResetOrigin();
  // Fits the mapping to the extents (pulses) and returns the scale (pixels per pulse). An empty
  // range in one direction leaves the scale to the other; with both empty the scale is infinite
  // and nothing maps to a pixel.
  double FitExtents(double xMin, double xMax, double yMin, double yMax);
  // The window position of a point (pulses), shifted by the origin first; any output may be null.
  void MapPoint(double x, double y, double* mx, double* my, double* scale) const;
  // Moves the context's current position to the mapped point, each coordinate truncated toward
  // zero, and keeps the mapped point as the last point.
  int MoveTo(float x, float y);
  // Draws from the current position to the mapped point with a solid 1-pixel pen of the colour;
  // the previously selected pen is selected again afterwards. The last point is not changed.
  int LineTo(float x, float y, COLORREF color);

  // The plot's state, in the order the plot keeps it.
  CDC* m_pDC = nullptr;
  int m_nLeft = 0;  // plot rectangle, window pixels; right and bottom excluded
  int m_nTop = 0;
  int m_nRight = 0;
  int m_nBottom = 0;
  double m_dbScale = 0.0;  // pixels per pulse
  double m_dbScaleCopy = 0.0;
  double m_dbXOffset = 0.0;  // pixels
  double m_dbYOffset = 0.0;
  double m_dbCenterX = 0.0;  // centre of the rectangle, pixels
  double m_dbCenterY = 0.0;
  CPen* m_pOldPen = nullptr;  // the pen selected before LineTo
  int m_nOriginX = 0;  // pulses added to every point before mapping
  int m_nOriginY = 0;
  float m_fLastX = 0.0f;  // the point of the last MoveTo, window pixels
  float m_fLastY = 0.0f;
  int m_nStartX = 0;  // start point: (left + 3, bottom - 6), window pixels
  int m_nStartY = 0;
  double m_dbStartX[3] = {};
  double m_dbStartY[3] = {};
  COLORREF m_crBackground = 0;

 private:
  // The mapped point truncated toward zero; false when it is not a finite int position.
  bool MappedPixel(float x, float y, double* mx, double* my, int* px, int* py) const;
};

// The plot of the status page, set up by the control form's Start.
extern CTrackPlot g_TrackPlot;
