// The runners: four state machines that the motion tick advances by one step per 5 ms tick. The
// program runner goes over g_ProgramList pass after pass; the point-to-point, linear and arc
// runners each carry out the one record of their page (g_LineStep, g_InterStep, g_ArcStep). A
// move is started, waited for until no axis is busy, settled, checked against the encoders and
// corrected up to kMaxFixRetries times; a program step then dwells for its delay. An axis that
// stands on the limit switch of its direction of travel stops the run at once (message 12).
// Each runner returns 1 when it has finished (the tick then clears its activity flag) and 0 to
// be called again on the next tick.
//
// The runners run on the motion tick's thread. The GUI thread writes a runner's record (the
// program, a page's step), g_nLoopCount and g_nMotionKind only while that runner's flag is
// clear, and sets the flag last; it reads the counters for its displays. The program's current
// row and the list line being run are posted to the status page's window (SetProgramRowWindow),
// never sent and waited for: the tick must not wait for a GUI thread that may be stopping it.
#pragma once

#include <atomic>

#include "core/ProgramStep.h"
#include "platform/win32/Win32Types.h"

// What the machine is doing, as the last action set it (g_nMotionKind).
constexpr int MOTION_JOG = 4;
constexpr int MOTION_STOPPED = 5;        // initial value; a limit stop, an arc start, S Stop
constexpr int MOTION_DECEL_STOPPED = 6;  // D Stop
constexpr int MOTION_MOVING = 7;         // a move or program; kept after it ends (position hold)
constexpr int MOTION_CLEARED = 8;        // Clear
constexpr int MOTION_HOMING = 9;

// The kind of motion last begun. Written by the control form and by the runners (7, 9, 5).
extern std::atomic<int> g_nMotionKind;

// Passes wanted (set by Start before the program's flag) and passes completed.
extern std::atomic<int> g_nLoopCount;
extern std::atomic<int> g_nLoopsDone;
// Index in g_ProgramList of the step being run.
extern std::atomic<int> g_nCurStep;
// Positions of axes 1 and 2 (pulses) taken at each pass end, and by Start: the status page
// plots the path relative to them.
extern std::atomic<double> g_dbPlotOriginX;
extern std::atomic<double> g_dbPlotOriginY;

// The runners' states. Tick thread only: the tick sets a runner's state to 0 on every tick its
// flag is clear (the program's also when no program runs), so a stop from the control form,
// which only clears flags, puts every machine back to its start.
extern int g_nProgState;       // program: 0 start .. 6 dwell
extern int g_nLineStepState;   // point-to-point: 0 start .. 5 done
extern int g_nInterStepState;  // linear: as point-to-point
extern int g_nArcStepState;    // arc: 0 start, 1 wait, 5 done
// The settle and dwell counter (ticks) and the correction count, shared by all runners. Tick
// thread only.
extern int g_nSettleTicks;
extern int g_nFixRetries;

// Corrections a move gets before its runner goes on regardless.
constexpr int kMaxFixRetries = 10;
// The length of one motion tick, s.
constexpr double kMotionTickSeconds = 0.005;

// A time of t seconds in whole ticks, cut toward zero (3.0 s: 600). A settle or dwell ends on the
// tick on which its incremented counter reaches this number, so a time of 0 lasts one tick.
int TimeToTicks(double seconds);

// One tick of the program runner, while g_bProgramRun is set. An empty program shows message 6
// and finishes; a loop count of 0 finishes at once; otherwise g_nLoopCount passes run, and the
// runner finishes on the tick after the last pass end with g_nLoopsDone equal to the count.
// A limit stop clears g_bProgramRun itself and resets the step and pass counters.
int RunProgramTick();
// One tick of the point-to-point runner (g_LineStep), of the linear runner (g_InterStep) and of
// the arc runner (g_ArcStep, no settle, check or correction). A limit stop clears the runner's
// own flag.
int RunLineStepTick();
int RunInterStepTick();
int RunArcStepTick();
// Called by the tick on every tick without a running program: the next run posts its first row
// even when it is the row posted last (the page shows the list selection in between).
void ForgetPostedProgramRow();

// Messages posted to the status page's window while a program runs, in the order made: the row
// text first, then the list line. In the range that Windows leaves to applications.
// wParam: the row number to show in the "Row NO." field (the step index + 1, shown as "%d").
constexpr UINT WM_PROGRAM_ROW = 0x8001;
// wParam: the index of the program list's line to select.
constexpr UINT WM_PROGRAM_SELECT = 0x8002;

// The status page's window, which receives the messages above: set by the page when it is
// created, null when it goes (nothing is posted then). Any thread.
void SetProgramRowWindow(HWND page);
HWND ProgramRowWindow();
