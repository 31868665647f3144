// State that the control form, the runners, homing and the tick share: the activity flag of each
// runner and the numbers of cards and axes that card initialisation found.
//
// The GUI thread sets a runner's flag after it has written the runner's record; the motion tick
// reads the flag first and clears it when the runner has finished. Limit stops and a failed
// home clear flags from the tick, the form's stop buttons from the GUI thread. Every value here
// is touched by both threads and stands on its own, so each is an atomic.
#pragma once

#include <atomic>

extern std::atomic<bool> g_bProgramRun;    // the program runs
extern std::atomic<bool> g_bLineStepRun;   // the point-to-point page's move runs
extern std::atomic<bool> g_bInterStepRun;  // the linear page's move runs
extern std::atomic<bool> g_bArcStepRun;    // the arc page's move runs
extern std::atomic<bool> g_bPanelHomeRun;  // a home from the control form's buttons runs
extern std::atomic<bool> g_bJogRun;        // a jog runs

extern std::atomic<int> g_nCardCount;  // cards found by init_board (0 or less: none)
extern std::atomic<int> g_nAxisCount;  // axes found by auto_set (0 or less: none)
