// The position check after a move: the encoder position of each slot axis against its commanded
// position, and the correcting moves for the axes out of tolerance; also whether any axis is busy
// and whether a slot axis stands on the limit switch of its direction of travel. The runners
// use them after each move and the tick's position hold on its two hold records. All four run
// on the motion tick's thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/ProgramStep.h"
#include "core/Units.h"
#include "platform/win32/Win32Types.h"

// Encoder count taken as zero, by axis number: latched by Start and cleared by Clear on the GUI
// thread while no runner is active, zeroed by homing.
extern std::atomic<std::int32_t> g_EncZero[kEngineAxes];
// The last check's verdict per axis: the axis needs a correcting move.
extern std::atomic<bool> g_bNeedFix[kEngineAxes];
// The last check's correction per axis: commanded minus measured, in micrometres (linear) or
// degrees (rotary).
extern std::atomic<double> g_dbCorrection[kEngineAxes];

// TRUE when every slot axis of step lies within tolerance: an error counts when it is above
// |Error| and at least one pulse, on an axis with usable feedback. Records each slot axis's
// verdict and correction. Always TRUE on ZRV31. Slots naming an axis outside 1-8 are passed over.
BOOL CheckPosition(const ProgramStep& step);
// Moves each slot axis that the last check marked, stands still and is on no limit switch, by
// its correction (fast_pmove, the axis's last speeds).
void CorrectPosition(const ProgramStep& step);
// TRUE while any axis of the present cards (four per card, 1 to 4 cards) moves; every axis is
// asked. No card: FALSE. More than 4 cards (which card initialisation never leaves): TRUE, as
// the axes past the fourth card cannot be asked.
BOOL AnyAxisBusy();
// TRUE when a slot axis stands on the limit switch of its direction of travel (the sign of its
// distance, 0 counting as positive); an axis on both switches does not count. Every slot is asked.
BOOL LimitInMoveDir(const ProgramStep& step);
