// Homing: the machine that follows a home search after StartStep has launched it, one call per
// motion tick, for the one-axis home (CODE_HOME1: program steps and the axis home buttons) and
// the four-axis "Home All" (CODE_HOME4). On ZRV31 and ZRV32 a search that stops on a limit switch
// is sent back once the other way; ZRV4410 stops at the origin itself, so a limit there is a
// failure. At the origin the axis backs off by its Expiation, settles for longer than CheckTime
// and has its position counter, encoder, commanded position and encoder zero set to 0. The
// control form's home buttons run through RunPanelHomeTick.
//
// Everything here runs on the motion tick's thread, and its failure messages are shown from it.
#pragma once

#include "core/ProgramStep.h"

// The machine's state (0-5), its settle counter (ticks), and per slot the direction latched
// while the axis moved and the count of limit switches met (above 1: failed). They outlive a
// call; a home that ends, well or not, leaves state 0 and settle 0. Tick thread only.
extern int g_nHomeState;
extern int g_nHomeSettle;
extern int g_nHomeDir[4];
extern int g_nHomeTries[4];
// The control form's home runner: 0 to launch, 1 while homing. The tick sets it to 0 whenever
// g_bPanelHomeRun is clear.
extern int g_nPanelHomeState;

// Prepares the machine for a search just launched: the tries of slots 0 to slots - 1 back to 0
// (the program runner: 1; the control form: 4), and the machine at its start, so that a home
// that was stopped half-way leaves nothing behind.
void ResetHomeSearch(int slots);

// Advances the home of step (CODE_HOME1 or CODE_HOME4); 1 when homing has ended, well or not,
// 0 while it goes on. Another code, or a one-axis home on an axis outside 1-8, ends at once.
// Failures: one axis, ZRV31 and ZRV32: a second limit switch stops the axis, clears the five
// runner flags and shows message 8 (no reset); ZRV4410: a limit switch without the origin shows
// message 8 and keeps the flags. Four axes: each failed axis gets its own message; the others
// are reset.
int HomeStep(const ProgramStep& step);
// The control form's home, once per tick while g_bPanelHomeRun is set: launches step, then
// follows it; 1 when it has ended.
int RunPanelHomeTick(const ProgramStep& step);
