// The status page.
#include "ui/DlgBar1.h"

#include <cmath>
#include <cstdio>

#include "controls/TrackPlot.h"
#include "core/MotionState.h"
#include "core/Runners.h"
#include "core/SysParam.h"
#include "core/Units.h"
#include "core/MotionTimer.h"
#include "platform/classlib/DataExchange.h"
#include "ui/PageCommon.h"
#include "ui/ProgInputDlg.h"

using namespace classlib;

// Shows the program list, the row and axis readouts and a live plot of the path while a program
// runs. ResetPathPlot fits the program's extents into the plot frame at the start of a run and
// leaves the mapping in g_PathPlot. The 100 ms timer then maps each new position: with no loop
// done yet it draws lines and keeps them in g_TrackSegments, later it moves a marker over them.
// OnPaint rebuilds the path from the kept segments.
PathPlotState g_PathPlot;
// Set while the page is initialised and null again after Unregister, so users test it first.
CDlgBar_1* g_pStatusBar = nullptr;

IMPLEMENT_DYNCREATE(CDlgBar_1, CDialog)

namespace {

const ControlText kTexts[] = {
    {1299, "Row NO.", "当前行号"},          {1300, "Total Rows", "总行数"},
    {1291, "  Loop", "总循环次数"},         {1301, "Current Speed", "当前速度"},
    {1302, "Current Position", "指令位置"}, {1303, "Feedback", "反馈位置"},
    {1298, "Code Show", "编程显示"},
};

constexpr COLORREF kPlotBackground = RGB(200, 200, 180);
constexpr COLORREF kPathColor = RGB(0, 0, 255);
constexpr COLORREF kMarkerColor = RGB(255, 0, 0);

// A screen coordinate as a pixel, cut toward zero; false when it is none.
bool ToPixel(double v, int* out) {
  // Converting a double outside the int range is undefined in C++, so such values, infinities and
  // NaN are turned away and *out stays untouched. 12.9 gives 12 and -12.9 gives -12.
  if (!std::isfinite(v) || v <= -2147483648.0 || v >= 2147483648.0) return false;
  *out = static_cast<int>(v);
  return true;
}

// The plot frame's rectangle in the page's client coordinates.
RECT PlotRect(CWnd& page) {
  RECT r{0, 0, 0, 0};
  if (CWnd* frame = page.GetDlgItem(IDC_PLOT_FRAME)) {
    // The window rectangle comes in screen coordinates, while the page draws in client
    // coordinates. Without the frame control the result is an empty rectangle at 0,0.
    frame->GetWindowRect(&r);
    page.ScreenToClient(&r);
  }
  return r;
}

}  // namespace

void RegisterStatusPageTemplate() {
  if (FindDialogTemplate(IDD_STATUS_PAGE)) return;
  DialogTemplate t;
  t.style = WS_CHILD;
  t.rect = Dlu(0, 0, 580, 300);
  t.items = {
      Frame(IDC_PLOT_FRAME, Dlu(0, 6, 209, 187)),
      GroupBox("Code Show", 1298, Dlu(212, 0, 163, 198)),
      ListBox(IDC_PROGRAM_LIST, Dlu(214, 11, 159, 184), WS_VSCROLL | WS_HSCROLL),
      LText("Row NO.", 1299, Dlu(0, 200, 40, 10)),
      EditText(IDC_ROW_NO, Dlu(42, 198, 30, 14), ES_READONLY),
      LText("Total Rows", 1300, Dlu(76, 200, 40, 10)),
      EditText(IDC_TOTAL_ROWS, Dlu(118, 198, 30, 14), ES_READONLY),
      // The loop count on a line of its own, where its Chinese label has room.
      LText("  Loop", 1291, Dlu(0, 218, 50, 10)),
      EditText(IDC_LOOP_COUNT, Dlu(52, 216, 46, 14)),
      BitmapPicture(IDC_LOGO, Dlu(214, 214, 160, 75)),
  };
  // The axis display in the column right of the list, within the docking bar's width.
  AddAxisDisplayItems(t.items, 378, 0, true);
  RegisterDialogTemplate(IDD_STATUS_PAGE, std::move(t));
}

CDlgBar_1::CDlgBar_1() : CDialog(IDD_STATUS_PAGE) { RegisterStatusPageTemplate(); }

CDlgBar_1::~CDlgBar_1() {
  // Repeats the call in OnDestroy harmlessly, and covers a page whose OnDestroy did not run.
  Unregister();
  if (m_hLogo) DeleteObject(m_hLogo);
}

void CDlgBar_1::Unregister() {
  // Only the page now registered may clear the shared pointers; a page replaced by a newer one
  // leaves the newer one's in place.
  if (g_pStatusBar != this) return;
  g_pStatusBar = nullptr;
  SetUnitLabelWriter(UnitLabelPage::kStatus, nullptr);
  SetProgramRowWindow(nullptr);
  SetProgramListWindow(nullptr);
}

void CDlgBar_1::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_LOGO, m_Logo);
  DDX_Control(dx, IDC_PROGRAM_LIST, m_ProgramList);
  DDX_Text(dx, IDC_LOOP_COUNT, m_nLoopCount);
  // Both limits are accepted. Start copies the count into g_nLoopCount only after SaveControls has
  // succeeded.
  DDV_MinMaxInt(dx, m_nLoopCount, 0, 100000000);
}

BOOL CDlgBar_1::OnInitDialog() {
  // Comes first, because the exchange it runs attaches m_ProgramList and m_Logo, which are used
  // below.
  CDialog::OnInitDialog();
  g_pStatusBar = this;
  SetProgramRowWindow(m_hWnd);
  SetProgramListWindow(&m_ProgramList);
  // The writer captures this page, so Unregister has to remove it before the page goes.
  SetUnitLabelWriter(UnitLabelPage::kStatus, [this](int id, const char* text) { SetDlgItemText(id, text); });
  const int lang = g_nLangVer;
  SetControlTexts(*this, kTexts, lang);
  if (HBITMAP logo = LoadPageLogo(lang)) {
    if (m_hLogo) DeleteObject(m_hLogo);
    m_hLogo = logo;
    m_Logo.SetBitmap(m_hLogo);
  }
  m_ProgramList.SetHorizontalExtent(800);
  ProgramStep& e = g_EditStep;
  // The edit record starts afresh with the page: axes 1 to 4, each with the same distance and
  // speeds.
  e = ProgramStep{};
  e.iCodeType = 0x2010000;
  for (int k = 0; k < 4; ++k) {
    e.iAxes[k] = k + 1;
    e.dbDis[k] = 50;
    e.dbLowSpd[k] = 20;
    e.dbHighSpd[k] = 50;
    e.dbAccSpd[k] = 20;
  }
  e.dbDelayTime = 0;
  SetTimer(0, 100);
  return TRUE;
}

void CDlgBar_1::OnDestroy() {
  // The shared pointers go while the window still exists, so nobody is left holding a destroyed
  // one.
  Unregister();
  CDialog::OnDestroy();
}

BOOL CDlgBar_1::PreTranslateMessage(MSG* msg) {
  // Return is swallowed here, since a dialog would otherwise take it as OK.
  if (IsReturnKeyDown(msg)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

LRESULT CDlgBar_1::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The row number is shown as it arrives, whereas WM_PROGRAM_SELECT below carries a zero-based
  // list index.
  if (message == WM_PROGRAM_ROW) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(wParam));
    SetDlgItemText(IDC_ROW_NO, text);
    return 0;
  }
  if (message == WM_PROGRAM_SELECT) {
    m_ProgramList.SetCurSel(static_cast<int>(wParam));
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgBar_1::OnPaint() {
  CPaintDC dc(this);
  // The background fill below wipes the marker, so the next marker step must not count on one
  // being there.
  m_bMarkerDrawn = 0;
  // Start acts on the page last painted, which is now this one.
  g_nActivePage = ACTIVE_PAGE_PROGRAM;
  const RECT r = PlotRect(*this);
  g_TrackPlot.ResetOrigin();
  g_TrackPlot.SetRect(r.left, r.top, r.right, r.bottom);
  g_TrackPlot.SetDC(&dc);
  g_TrackPlot.FillBackground(kPlotBackground);
  if (!g_TrackSegments.IsEmpty()) {
    CPen pen(PS_SOLID, 1, kPathColor);
    CPen* old = dc.SelectObject(&pen);
    for (int i = 0; i < g_TrackSegments.GetSize(); ++i) {
      const TrackSegment& s = g_TrackSegments[i];
      // Segments are kept in client pixels and need no mapping here.
      dc.MoveTo(s.x1, s.y1);
      dc.LineTo(s.x2, s.y2);
    }
    dc.SelectObject(old);
  }
  // The shared plot must not keep a pointer to dc, which ends with this function.
  g_TrackPlot.SetDC(nullptr);
}

void CDlgBar_1::OnTimer(UINT_PTR id) {
  char text[32];
  if (!g_bProgramRun) {
    std::snprintf(text, sizeof text, "%d", g_ProgramList.GetSize());
    SetDlgItemText(IDC_TOTAL_ROWS, text);
    // With no selection GetCurSel gives -1, so the row shows 0. During a run WM_PROGRAM_ROW
    // supplies the row instead.
    std::snprintf(text, sizeof text, "%d", m_ProgramList.GetCurSel() + 1);
    SetDlgItemText(IDC_ROW_NO, text);
  }
  {
    CClientDC dc(this);
    CBrush red(kMarkerColor);
    CPen pen(PS_SOLID, 1, kPathColor);
    CBrush* oldBrush = dc.SelectObject(&red);
    CPen* oldPen = dc.SelectObject(&pen);
    PathPlotState& p = g_PathPlot;
    // Positions count from the origin latched at Start: origin 100 and position 130 give 30.
    p.curRelX = g_AxisPos[0] - g_dbPlotOriginX;
    p.curRelY = g_AxisPos[1] - g_dbPlotOriginY;
    const double x = p.curRelX, y = p.curRelY;
    // A point outside the extents is skipped and the last point stays, so the next line joins the
    // points on either side of the gap.
    if (g_bProgramRun && p.mapped && p.xMin <= x && x <= p.xMax && p.yMin <= y && y <= p.yMax &&
        (x != p.lastRelX || y != p.lastRelY)) {
      const double sx = p.scale * x + p.xOffset;
      // Screen y grows downward, hence the minus: scale 2, yOffset 90 and y 20 give 50.
      const double sy = p.yOffset - p.scale * y;
      int lx = 0, ly = 0, nx = 0, ny = 0;
      const bool drawable = ToPixel(p.lastScreenX, &lx) && ToPixel(p.lastScreenY, &ly) && ToPixel(sx, &nx) &&
                            ToPixel(sy, &ny);
      if (drawable && g_nLoopsDone == 0) {
        dc.MoveTo(lx, ly);
        dc.LineTo(nx, ny);
        p.segment = TrackSegment{lx, ly, nx, ny};
        g_TrackSegments.Add(p.segment);
      } else if (drawable) {
        // R2_NOT inverts the pixels, so a second ellipse at the same place restores the path
        // beneath. The old marker is removed this way before the new one is drawn.
        const int oldRop = dc.SetROP2(R2_NOT);
        CBrush marker(kMarkerColor);
        CBrush* before = dc.SelectObject(&marker);
        dc.Ellipse(lx - 4, ly - 4, lx + 4, ly + 4);
        if (!m_bMarkerDrawn) {
          // Nothing had been drawn yet: the first inversion drew, the second takes it away.
          m_bMarkerDrawn = 1;
          dc.Ellipse(lx - 4, ly - 4, lx + 4, ly + 4);
        }
        dc.Ellipse(nx - 4, ny - 4, nx + 4, ny + 4);
        dc.SelectObject(before);
        dc.SetROP2(oldRop);
      }
      // The last point moves on even when nothing could be drawn.
      p.lastScreenX = sx;
      p.lastScreenY = sy;
      p.lastRelX = x;
      p.lastRelY = y;
    }
    // The old objects go back before red and pen are destroyed, as GDI objects must not be deleted
    // while selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
  ShowAxisValues(*this);
  CDialog::OnTimer(id);
}

// Start calls this inside BeginMotion, before the run's first plotted point. Without a page only
// the old path is cleared and the extents are stored.
void ResetPathPlot(double xMin, double xMax, double yMin, double yMax) {
  g_TrackSegments.RemoveAll();
  PathPlotState& p = g_PathPlot;
  p = PathPlotState{};
  p.xMin = xMin;
  p.xMax = xMax;
  p.yMin = yMin;
  p.yMax = yMax;
  if (!g_pStatusBar) return;
  g_pStatusBar->Invalidate();
  const RECT r = PlotRect(*g_pStatusBar);
  CTrackPlot& fit = g_TrackPlot;
  fit.SetRect(r.left, r.top, r.right, r.bottom);
  p.scale = fit.FitExtents(xMin, xMax, yMin, yMax);
  // The offsets are read after FitExtents, which works them out for the rectangle just set.
  p.xOffset = fit.m_dbXOffset;
  // The plot maps y to 2 * centre - y * scale - offset: its offset seen from the top.
  p.yOffset = 2.0 * fit.m_dbCenterY - fit.m_dbYOffset;
  // A scale or offset that is not finite leaves the run unplotted, as OnTimer tests mapped.
  p.mapped = std::isfinite(p.scale) && std::isfinite(p.xOffset) && std::isfinite(p.yOffset);
  // Relative position 0,0 falls exactly on the two offsets, so the first line starts where the run
  // starts.
  p.lastScreenX = p.mapped ? p.xOffset : 0;
  p.lastScreenY = p.mapped ? p.yOffset : 0;
}
