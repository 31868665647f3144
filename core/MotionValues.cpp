// The checks of a move's values before it reaches the cards.
#include "core/MotionValues.h"

#include <cmath>
#include <cstdio>

#include "core/Messages.h"
#include "core/SysParam.h"
#include "core/TickMessageBox.h"
#include "core/Units.h"
#include "platform/win32/MessageBox.h"

namespace {

// Decides whether a move's values may go to the cards, judging speeds and distances after their
// conversion to pulses. RefuseStep picks the checks from the step's code and returns the first
// reason it finds, while the Fits functions hold the limits and refuse NaN and infinity.
// StepMayStart and ProgramMayStart turn a refusal into its message and a false result. Nothing
// here changes a step or starts a motion.
bool SlotAxesKnown(const ProgramStep& step, int n) {
  for (int k = 0; k < n; ++k)
    if (!IsAxisNo(step.iAxes[k])) return false;
  return true;
}

// A profile in the axis's own unit, converted to pulses: start-up, maximum, acceleration.
bool ProfileFits(int a, double low, double high, double acc) {
  return SpeedFits(AxisToPulse(a, low)) && SpeedFits(AxisToPulse(a, high)) &&
         AccelerationFits(AxisToPulse(a, acc));
}

}  // namespace

bool AxisCanMove(int a) {
  if (!IsAxisNo(a)) return false;
  // g_PulseEquiv is indexed by the axis number itself, unlike the speed settings at a - 1, so
  // IsAxisNo has to come before this read.
  const double eq = g_PulseEquiv[a];
  return std::isfinite(eq) && eq > 0;
}

bool PulsesKnown(int a) { return IsAxisNo(a) && std::isfinite(AxisToPulse(a, 1.0)); }

bool DistanceFits(double pulses) {
  return std::isfinite(pulses) && std::fabs(pulses) <= kMaxPulseDistance;
}

bool SpeedFits(double v) { return std::isfinite(v) && v > 0 && v < kPulseLimit; }

bool AccelerationFits(double v) { return std::isfinite(v) && v > 0 && v <= kMaxPulseDistance; }

StepRefusal RefuseStep(const ProgramStep& step) {
  const std::int32_t code = step.iCodeType;
  const bool arc = code == CODE_ARC_CON || code == CODE_ARC_FAST;
  const int n = arc ? 2 : CodeAxisCount(code);
  // A step without axes to judge passes, and so does one with an unknown axis in a used slot: an
  // empty refusal doesn't prove the axes valid.
  if (code == CODE_OUTPUT || n == 0 || !SlotAxesKnown(step, n)) return {};

  // Goes before the conversions, so that an unusable pulse equivalent is reported as the axis's
  // setting and not as a wrong speed.
  for (int k = 0; k < n; ++k)
    if (!AxisCanMove(step.iAxes[k])) return {StepRefusal::kAxisSetting, step.iAxes[k]};

  const bool home = !arc && (code & CODE_HOME) != 0;
  const bool fast = arc ? code == CODE_ARC_FAST : (code & CODE_FAST) != 0;
  // Interpolated moves take their path speed from slot 0, in every axis's pulses.
  const bool path = arc || (code & CODE_LINEAR) != 0;
  const bool continuous = !arc && !home && (code & CODE_CONTINUOUS) != 0;
  for (int k = 0; k < n; ++k) {
    const int a = step.iAxes[k];
    bool fits;
    if (home) {
      fits = ProfileFits(a, g_dbLowSpd[a - 1], g_dbHighSpd[a - 1], g_dbAccSpd[a - 1]);
    } else {
      // With axes 1 and 3 in slots 0 and 1, a linear move tests slot 0's speeds twice, in the
      // pulses of axis 1 and then of axis 3; a move without a path tests slot 1's speeds for axis
      // 3.
      const int s = path ? 0 : k;
      fits = fast ? ProfileFits(a, step.dbLowSpd[s], step.dbHighSpd[s], step.dbAccSpd[s])
                  : SpeedFits(AxisToPulse(a, step.dbLowSpd[s]));
    }
    if (!fits) return {StepRefusal::kSpeed, 0};
  }

  for (int k = 0; k < n; ++k) {
    const int a = step.iAxes[k];
    double pulses;
    if (home)
      pulses = AxisToPulse(a, g_dbExpiation[a - 1]);  // the back-off; the search has a direction
    else
      pulses = AxisToPulse(a, step.dbDis[k]);
    // A continuous move takes only the direction of its distance.
    const bool fits = continuous ? !std::isnan(pulses) : DistanceFits(pulses);
    // An infinite distance passes for a continuous move because its sign still gives a direction;
    // NaN has none.
    if (!fits) return {StepRefusal::kDistance, 0};
  }
  // An arc's angle and ellipse ratio are numbers as they stand.
  if (arc && !(std::isfinite(step.dbDis[2]) && std::isfinite(step.dbDis[3])))
    return {StepRefusal::kDistance, 0};
  return {};
}

void ShowStepRefusal(const StepRefusal& refusal) {
  switch (refusal.reason) {
    case StepRefusal::kNone: return;
    case StepRefusal::kSpeed: ShowErrorMsg(kErrSpeedOutside); return;
    case StepRefusal::kDistance: ShowErrorMsg(kErrMotionOutside); return;
    case StepRefusal::kAxisSetting: break;
  }
  ShowAxisSettingMsg(refusal.axis);
}

bool EquipmentCanMove(int equip, double lead, double motorPulse, double ratio) {
  // Written as a negated comparison so that NaN is refused together with zero and negative values.
  if (!(motorPulse > 0 && ratio > 0)) return false;
  if (equip == 0 && !(lead > 0)) return false;
  const double eq = PulseEquivalent(equip, lead, motorPulse, ratio);
  return std::isfinite(eq) && eq > 0;
}

void ShowAxisSettingMsg(int axis) {
  const char* format = nullptr;
  switch (g_nLangVer) {
    case 0:
      format = "Error:The equipment setting of axis %d is wrong: its lead, motor pulses and ratio "
               "must be positive numbers!";
      break;
    case 1: format = "错误：%d 号轴的设备参数不正确：导程、电机脉冲数和传动比必须为正数!"; break;
    default: return;
  }
  char text[192];
  std::snprintf(text, sizeof text, format, axis);
  MotionMessageBox(text, MB_OK);
}

bool StepMayStart(const ProgramStep& step) {
  const StepRefusal refusal = RefuseStep(step);
  ShowStepRefusal(refusal);
  return !refusal;
}

bool ProgramMayStart() {
  // Ends at the first refused step, so a program with several bad steps raises one message; an
  // empty list passes.
  for (int i = 0; i < g_ProgramList.GetSize(); ++i) {
    const StepRefusal refusal = RefuseStep(g_ProgramList[i]);
    if (refusal) {
      ShowStepRefusal(refusal);
      return false;
    }
  }
  return true;
}
