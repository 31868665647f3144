// Whether the values of a move can become motion. An axis moves only with a pulse equivalent
// that is a positive finite number (a damaged lead, pulse count or ratio leaves it 0); every
// speed in pulses/s must be a positive finite number below the pulse limit, every acceleration
// a positive finite number, and every distance in pulses a finite number within the cards'
// 32-bit range. Every start of motion asks here first and refuses with a box; the step starter
// asks again on the tick, and the dispatcher refuses any value beyond the cards' range.
#pragma once

#include "core/ProgramStep.h"

// The longest distance a card call takes, pulses (the 32-bit range).
constexpr double kMaxPulseDistance = 2147483647.0;

// Axis a (1-8) has a pulse equivalent that is a positive finite number.
bool AxisCanMove(int a);
// Axis a's values in its own unit can be converted to pulses: its unit needs no pulse
// equivalent (pulses) or it has one (AxisCanMove).
bool PulsesKnown(int a);
// A distance in pulses that a card call takes: finite, within +-kMaxPulseDistance.
bool DistanceFits(double pulses);
// A speed in pulses/s that a card call takes: finite, above 0 and below the pulse limit.
bool SpeedFits(double pulsesPerSecond);
// An acceleration in pulses/s^2: finite, above 0 and within the cards' range.
bool AccelerationFits(double pulsesPerSecond2);

// Why a step cannot start: nothing, the equipment setting of an axis, a speed (message 1) or a
// distance (message 12).
struct StepRefusal {
  enum Reason { kNone, kAxisSetting, kSpeed, kDistance } reason = kNone;
  int axis = 0;  // the axis of kAxisSetting
  explicit operator bool() const { return reason != kNone; }
};

// The first refusal of step, in the order: the equipment setting of every slot axis, the speeds,
// the distances. A home step is judged by the home speeds and back-off of its axes; an output
// step, a code outside the known set or a slot axis outside 1-8 (which start nothing) by nothing.
StepRefusal RefuseStep(const ProgramStep& step);
// Shows the refusal's box in the program's language (any thread; on the tick it is shown on the
// GUI thread): kAxisSetting "Error:The equipment setting of axis %d is wrong: ...", kSpeed
// message 1, kDistance message 12.
void ShowStepRefusal(const StepRefusal& refusal);
// Whether a lead, motor pulse count and ratio give axis a pulse equivalent that is a positive
// finite number: pulses and ratio above 0, and on a linear stage (equip 0) the lead too.
bool EquipmentCanMove(int equip, double lead, double motorPulse, double ratio);
// The box of an axis whose equipment setting gives it no pulse equivalent (kAxisSetting).
void ShowAxisSettingMsg(int axis);
// RefuseStep, and its box when it refuses; true when the step may start.
bool StepMayStart(const ProgramStep& step);
// Every step of g_ProgramList judged before the program starts: the first refusal's box, and
// false. GUI thread, while no program runs.
bool ProgramMayStart();
