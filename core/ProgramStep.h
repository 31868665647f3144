// ProgramStep: the one record of every motion the system performs: a program step, a single
// move, a home command or an output switch. Its command code says what the step starter does
// with it. A program is a CRecordArray of them (g_ProgramList); the single-move pages, the home
// buttons and the program editor each keep one record of their own.
//
// Shared with the motion tick: the GUI thread changes a record, or the program, only while no
// runner of it is active, and sets the runner's flag after the record is written; the tick
// reads the record only while that flag is set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/RecordArray.h"

// One motion step, 160 bytes, fields in the order of the program file's keys. Distances and
// speeds are in the user unit of each slot's axis (Units); converted to pulses at the card call.
struct ProgramStep {
  std::int32_t iCodeType;  // command code (below)
  // Axis numbers 1-8 of slots 0-3; an output step: card number, output bit, level.
  std::int32_t iAxes[4];
  double dbDelayTime;  // dwell after the step, s
  // Per slot: distance (signed: direction); home step: direction +1 / -1; arc: slots 0 and 1
  // the centre on the two axes, slot 2 the angle (degrees), slot 3 the ellipse ratio.
  double dbDis[4];
  double dbLowSpd[4];   // start-up speed, units/s; constant-speed moves run at it
  double dbHighSpd[4];  // maximum speed, units/s; interpolation uses slot 0 only
  double dbAccSpd[4];   // acceleration, units/s^2; interpolation uses slot 0 only
};
static_assert(sizeof(ProgramStep) == 160);
static_assert(offsetof(ProgramStep, dbDelayTime) == 24 && offsetof(ProgramStep, dbAccSpd) == 128);

// Command codes. An axis move with n axes (1-4) is (2n << 24) | (n << 16) plus these bits:
constexpr std::int32_t CODE_FAST = 0x4000;        // profile: start-up, maximum speed, acceleration
constexpr std::int32_t CODE_LINEAR = 0x2000;      // linear interpolation of the n axes
constexpr std::int32_t CODE_HOME = 0x0200;        // home search
constexpr std::int32_t CODE_CONTINUOUS = 0x0100;  // runs until stopped, direction by the distance

constexpr std::int32_t MakeCodeType(int axes, std::int32_t bits) {
  return ((2 * axes) << 24) | (axes << 16) | bits;
}

// The 24 axis codes; with the three special codes below, the 27 values that start something.
constexpr std::int32_t CODE_CON_PMOVE1 = MakeCodeType(1, 0);  // 0x2010000
constexpr std::int32_t CODE_CON_PMOVE2 = MakeCodeType(2, 0);
constexpr std::int32_t CODE_CON_PMOVE3 = MakeCodeType(3, 0);
constexpr std::int32_t CODE_CON_PMOVE4 = MakeCodeType(4, 0);
constexpr std::int32_t CODE_CON_VMOVE1 = MakeCodeType(1, CODE_CONTINUOUS);
constexpr std::int32_t CODE_CON_VMOVE2 = MakeCodeType(2, CODE_CONTINUOUS);
constexpr std::int32_t CODE_CON_VMOVE3 = MakeCodeType(3, CODE_CONTINUOUS);
constexpr std::int32_t CODE_CON_VMOVE4 = MakeCodeType(4, CODE_CONTINUOUS);
constexpr std::int32_t CODE_CON_LINE2 = MakeCodeType(2, CODE_LINEAR);  // 0x4022000
constexpr std::int32_t CODE_CON_LINE3 = MakeCodeType(3, CODE_LINEAR);
constexpr std::int32_t CODE_CON_LINE4 = MakeCodeType(4, CODE_LINEAR);
constexpr std::int32_t CODE_FAST_PMOVE1 = MakeCodeType(1, CODE_FAST);  // 0x2014000
constexpr std::int32_t CODE_FAST_PMOVE2 = MakeCodeType(2, CODE_FAST);
constexpr std::int32_t CODE_FAST_PMOVE3 = MakeCodeType(3, CODE_FAST);
constexpr std::int32_t CODE_FAST_PMOVE4 = MakeCodeType(4, CODE_FAST);
constexpr std::int32_t CODE_FAST_VMOVE1 = MakeCodeType(1, CODE_FAST | CODE_CONTINUOUS);
constexpr std::int32_t CODE_FAST_VMOVE2 = MakeCodeType(2, CODE_FAST | CODE_CONTINUOUS);
constexpr std::int32_t CODE_FAST_VMOVE3 = MakeCodeType(3, CODE_FAST | CODE_CONTINUOUS);
constexpr std::int32_t CODE_FAST_VMOVE4 = MakeCodeType(4, CODE_FAST | CODE_CONTINUOUS);
constexpr std::int32_t CODE_FAST_LINE2 = MakeCodeType(2, CODE_FAST | CODE_LINEAR);  // 0x4026000
constexpr std::int32_t CODE_FAST_LINE3 = MakeCodeType(3, CODE_FAST | CODE_LINEAR);
constexpr std::int32_t CODE_FAST_LINE4 = MakeCodeType(4, CODE_FAST | CODE_LINEAR);
// One-axis home (the only home a program holds) and the four-axis "Home All".
constexpr std::int32_t CODE_HOME1 = MakeCodeType(1, CODE_FAST | CODE_HOME);  // 0x2014200
constexpr std::int32_t CODE_HOME4 = MakeCodeType(4, CODE_FAST | CODE_HOME);  // 0x8044200

// The special codes.
constexpr std::int32_t CODE_OUTPUT = 0x3000105;  // output switch: iAxes = card, bit, level
constexpr std::int32_t CODE_ARC_CON = 0x49;      // arc at constant speed (73)
constexpr std::int32_t CODE_ARC_FAST = 0x4a;     // arc with profile (74)

// The axis count n of one of the 24 axis codes; 0 for any other value (the special codes too).
int CodeAxisCount(std::int32_t code);
// True for the 24 axis codes and the three special codes: the codes that start something.
bool IsKnownCode(std::int32_t code);

// One drawn piece of the program path, in window coordinates.
struct TrackSegment {
  std::int32_t x1, y1, x2, y2;
};

// The program: index 0 is the first step. Emptied (storage freed) on quit, New and Open.
extern CRecordArray<ProgramStep> g_ProgramList;
// The pieces of the program path drawn so far, replayed on repaint.
extern CRecordArray<TrackSegment> g_TrackSegments;

// The single-move records: point-to-point and jog page, linear page, arc page (these three are
// kept in the parameter file), the control form's home buttons, and the program editor's buffer.
extern ProgramStep g_LineStep;
extern ProgramStep g_InterStep;
extern ProgramStep g_ArcStep;
extern ProgramStep g_PanelHomeStep;
// The editor's record: the program editor fills it; the program file reader and writer and the
// extents computation copy each step through it, so it holds the last step handled.
extern ProgramStep g_EditStep;
