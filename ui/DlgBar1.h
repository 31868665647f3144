// The status page, first page of the main frame's tab control: the program list, the current row,
// the row and loop counts, the XY path of a running program drawn in the plot frame, and speed,
// commanded position and feedback of the four shown axes. Painting it makes the program what the
// control form's Start runs. GUI thread only; the motion tick reaches it by posting
// WM_PROGRAM_ROW and WM_PROGRAM_SELECT to its window.
#pragma once

#include "core/ProgramStep.h"
#include "platform/classlib/DialogResource.h"
#include "platform/classlib/RuntimeClass.h"
#include "ui/ProgramListBox.h"

constexpr UINT IDD_STATUS_PAGE = 130;
constexpr int IDC_PLOT_FRAME = 1177;
constexpr int IDC_PROGRAM_LIST = 1006;
constexpr int IDC_ROW_NO = 1120;
constexpr int IDC_TOTAL_ROWS = 1119;
constexpr int IDC_LOOP_COUNT = 1118;

// The mapping of the program's path into the plot frame and the plotting's progress, set up by
// the control form's Start (ResetPathPlot) and advanced by the page's timer. Pulses unless said.
struct PathPlotState {
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // extents of the program's path
  double scale = 0;                               // pixels per pulse
  double xOffset = 0, yOffset = 0;                // pixels: sx = scale*X + xOffset, sy = yOffset - scale*Y
  double lastScreenX = 0, lastScreenY = 0;        // pixels: the last plotted point
  double lastRelX = 0, lastRelY = 0;              // the last plotted point, relative to the plot origin
  double curRelX = 0, curRelY = 0;                // the current point, relative to the plot origin
  TrackSegment segment{0, 0, 0, 0};               // pixels: the segment drawn last
  bool mapped = false;                            // the mapping gives pixels (a finite scale)
};
extern PathPlotState g_PathPlot;

class CDlgBar_1 : public CDialog {
  DECLARE_DYNCREATE(CDlgBar_1)

 public:
  CDlgBar_1();
  ~CDlgBar_1() override;

  BOOL OnInitDialog() override;
  // Takes the loop count from its field (validated to 0..100000000); FALSE after a refusal box.
  BOOL SaveControls() { return UpdateData(TRUE); }
  BOOL PreTranslateMessage(MSG* msg) override;

  HBITMAP m_hLogo = nullptr;  // owned
  CStatic m_Logo;
  CProgramListBox m_ProgramList;
  int m_nLoopCount = 1;
  int m_bMarkerDrawn = 0;  // a path marker is drawn on the plot now

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

 private:
  // Clears g_pStatusBar, the label writer and the row window when they are this page's.
  void Unregister();
};

// The status page once it is initialised; null before and after.
extern CDlgBar_1* g_pStatusBar;

// Registers template 130 (done by the page's constructor; repeated calls change nothing).
void RegisterStatusPageTemplate();

// Prepares the path plot for a program run: frees the drawn segments and repaints the page, fits
// the mapping of the extents (pulses) into the plot frame, takes the screen point of (0, 0) as the
// start and zeroes the relative points. With no status page, or extents without any travel, the
// mapping stays off and nothing is plotted.
void ResetPathPlot(double xMin, double xMax, double yMin, double yMax);
