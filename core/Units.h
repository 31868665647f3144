// User units and the axis set-up. Every axis keeps its distances and speeds in its own unit
// (pulse, millimetre, micrometre or degree); a pulse equivalent per axis, derived from the
// equipment parameters, converts them to pulses at the card call. Here too: the per-axis signal
// set-up sent to the cards, the speed test against the pulse limit, the unit labels of the
// status and single-move pages, and the extents of the program's path for its plot.
//
// ToPulse, FromPulse, AxisToPulse and the derived arrays are used on the motion tick's thread;
// everything else runs on the GUI thread. The derived arrays are written only by
// DeriveAxisParams, while no motion runs, but the tick's position hold may read them at any
// time, so each entry is an atomic.
#pragma once

#include <atomic>
#include <functional>

#include "core/ProgramStep.h"
#include "platform/win32/Win32Types.h"

// Unit codes of g_nUnit.
constexpr int UNIT_PULSE = 0;
constexpr int UNIT_MM = 1;
constexpr int UNIT_UM = 2;
constexpr int UNIT_DEGREE = 3;

// The engine's per-axis arrays are indexed by the axis number itself (entry 0 unused).
constexpr int kEngineAxes = 17;
// Axis numbers that Vexo drives: 1 to 8 across two cards.
constexpr int kMaxAxisNo = 8;
// Whether a is an axis number that may index the per-axis arrays; anything else (a damaged
// program file) is passed over.
constexpr bool IsAxisNo(int a) { return a >= 1 && a <= kMaxAxisNo; }

// The fastest speed the cards take, pulses/s; a speed that reaches it is refused (error 1).
constexpr double kPulseLimit = 2000000.0;

// User unit per pulse: mm/pulse on a linear axis, degree/pulse on a rotary one.
extern std::atomic<double> g_PulseEquiv[kEngineAxes];
// Encoder equivalent: the measured position in the axis's unit is the encoder count divided by
// g_nEncFreq, times this (mm on a linear axis, degrees on a rotary one).
extern std::atomic<double> g_EncEquiv[kEngineAxes];
// The axis has a usable encoder: the position check and the hold act on it.
extern std::atomic<bool> g_bFeedbackOk[kEngineAxes];

// The pulse equivalent of an axis's equipment: on a linear stage (equip 0) lead / motorPulse /
// ratio, mm per pulse; on a rotary table (any other equip) 360 / motorPulse / ratio, degrees per
// pulse. The values are taken as they are.
double PulseEquivalent(int equip, double lead, double motorPulse, double ratio);

// User value v to pulses. unit 0: v; 1 and 3: v / eq; 2 (eq in mm): v / eq x 0.001; any other
// unit: v unchanged.
double ToPulse(int unit, double eq, double v);
// Pulses p to the user value: the inverse of ToPulse; any other unit: p unchanged.
double FromPulse(int unit, double eq, double p);
// User value v of axis a (1-8) in pulses, with the axis's unit and pulse equivalent.
double AxisToPulse(int a, double v);

// TRUE when the speed v of axis (1-8), in the axis's unit per second, reaches the pulse limit
// once converted to pulses/s. A negative speed never does; an axis outside 1-8 gives FALSE.
BOOL ExceedsPulseLimit(int axis, double v);

// Derives g_PulseEquiv, g_EncEquiv and g_bFeedbackOk of axes 1-16 from the equipment
// parameters and sets the encoder mode of every present axis (4 per card, one or two cards).
// A zero motor pulse count, ratio, encoder multiplication or rotary feedback leaves the axis
// without feedback and its equivalent 0. On ZRV31 (no encoders) the position hold is turned
// off; on ZRV4410 only the first two axes of each card have an encoder.
void DeriveAxisParams();
// Sends the signal set-up of every present axis to the cards: axes 1-4 with one card, 1-8
// with any other count. Results are not examined.
void ApplyAxisIoSettings();

// The two pages that show unit labels: the status page and the single-move page each register
// a writer that sets the text of one of its controls by id (UTF-8); an empty writer
// unregisters. GUI thread only.
enum class UnitLabelPage { kStatus = 0, kSingleMove = 1 };
using UnitLabelWriter = std::function<void(int controlId, const char* text)>;
void SetUnitLabelWriter(UnitLabelPage page, UnitLabelWriter writer);

// Control ids of the labels: letters 1314-1317, then per shown axis j = 0..3 its speed unit
// (1165 + j), position unit (1169 + j) and feedback unit (1173 + j).
constexpr int IDC_AXIS_LETTER_1 = 1314;
constexpr int IDC_SPEED_UNIT_1 = 1165;
constexpr int IDC_POS_UNIT_1 = 1169;
constexpr int IDC_FEEDBACK_UNIT_1 = 1173;

// Labels the pages for group 1 (axes 1-4, letters X Y Z T) or 2 (axes 5-8, A B C D): the
// letters, then each axis's unit labels, each written on the status page and then on the
// single-move page. An axis whose unit is not 0-3 keeps its labels; another group does nothing.
void SetUnitLabels(int group);

// The extents, in pulses, of the cumulative path of axes 1 (x) and 2 (y) from (0, 0) over the
// program's point-to-point and linear steps. Each such step passes through g_EditStep, which
// afterwards holds the last one with its axis-1 and axis-2 distances in pulses. GUI thread,
// while no program runs.
void GetProgramExtents(double& xMin, double& xMax, double& yMin, double& yMax);
// Widens [min, max] to take in value.
void UpdateMinMax(double& min, double& max, double value);
