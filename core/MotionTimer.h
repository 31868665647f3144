// The motion tick and its timer, card initialisation, and the application's quit.
//
// A periodic 5 ms timer calls MotionTimerProc on the timer's own thread. Each tick holds the
// position of the axes after a move (with Input 1), polls the shown axes' positions, encoder
// counts and speeds for the display pages, and advances every runner whose activity flag is
// set, clearing the flag when the runner has finished. The GUI thread starts the timer (the
// single-move page), stops it (the control form's destructor, the quit), initialises the cards
// (the set-up wizard) and spins the one-message pump while it waits for a jog.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/ProgramStep.h"
#include "platform/win32/MmTimer.h"

// The running motion timer's id (0: none) and the timer resolution in ms. GUI thread.
extern std::atomic<UINT> g_nMotionTimerId;
extern std::atomic<UINT> g_nTimerRes;

// The timer's period, ms.
constexpr UINT kMotionTimerPeriodMs = 5;

// The position hold's records: the tick sets their axes to 1, 2, 3, 4 and 5, 6, 7, 8 on every
// tick, all else stays zero; and their settle counters (ticks). Tick thread only.
extern ProgramStep g_HoldStep1;
extern ProgramStep g_HoldStep2;
extern int g_nHoldTicks1;
extern int g_nHoldTicks2;

// The polled values of axes 1-8, index = axis - 1: position (pulses, get_abs_pos), encoder
// count (get_encoder) and speed (pulses/s, get_rate). Written by the tick, read by the pages.
extern std::atomic<double> g_AxisPos[8];
extern std::atomic<std::int32_t> g_AxisEnc[8];
extern std::atomic<double> g_AxisSpeed[8];

// The axes the pages show and the tick polls: 1 axes 1-4 (polls 1-4), 2 axes 5-8 (polls 1-8),
// any other value none. Set by the control form's card selection.
extern std::atomic<int> g_nAxisGroup;

// The tick. In this order: the hold records' axes; with no program running, the position hold
// (no single move running, g_nMotionKind 7 and Input 1: per group of four axes, one group with
// one card, both with two or more, a correction on every tick once the group has been out of
// tolerance for CheckTime) and the program's counters back to 0; each idle single runner's state
// back to 0; the polling; then the runners program, point-to-point, linear, arc and panel home,
// each only while its flag is set at that moment.
void CALLBACK MotionTimerProc(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                              DWORD_PTR dw2);

// The most cards the program serves (axes 1-16).
constexpr int kMaxCards = 4;

// Initialises the cards of the configured model: the dispatcher takes Ctrler, auto_set gives
// g_nAxisCount (0 or less: message 7, and it goes on), init_board gives g_nCardCount (0 or less:
// message 5; else the box "Card(s) = %d,Axis = %d" in English or Chinese). More than kMaxCards
// cards are held to kMaxCards (and the axes to four per card) after a box that says so. Returns 0.
int InitCard();

// Starts the 5 ms motion timer at the timer's resolution (its minimum delay, at least 1, at most
// its maximum; the last one known when the query fails). A resolution above 1 ms shows "The
// resolving power of MMTimer is %d" and starts nothing; a timer that does not start shows
// "MMTimer failed!". While a motion timer runs, does nothing.
void StartMotionTimer();
// Stops the timer id (0: none) and ends its period; g_nMotionTimerId becomes 0 in any case. A box
// that the tick waits for is withdrawn first, so the stop never waits for an answer.
void StopMotionTimer(UINT id);
// Stops the motion timer, empties the program and the drawn path (storage freed) and posts the
// quit message (exit code 0).
void QuitApplication();
// Removes one pending message of the GUI thread, if any, and delivers it to its window.
void PumpOneMessage();
