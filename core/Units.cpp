// Unit conversion, pulse and encoder equivalents, the axis signal set-up, the unit labels and
// the program's extents.
#include "core/Units.h"

#include "core/CardDispatcher.h"
#include "core/MotionState.h"
#include "core/SysParam.h"

// Converts between user units and pulses and derives the per-axis factors this needs from the
// system parameters. DeriveAxisParams fills the three arrays below, and AxisToPulse reads
// g_PulseEquiv, so it has to run again after a change to the drive parameters before conversions
// follow them. These arrays are indexed by axis number, while the parameter arrays use that number
// minus one. The same parameters also drive the card's signal settings and the unit labels, and
// the program extents are summed through AxisToPulse.
std::atomic<double> g_PulseEquiv[kEngineAxes];
std::atomic<double> g_EncEquiv[kEngineAxes];
std::atomic<bool> g_bFeedbackOk[kEngineAxes];

namespace {

// The pages' label writers; GUI thread only.
UnitLabelWriter g_UnitLabelWriters[2];

// Equipment codes of g_nEquip.
constexpr int kLinearStage = 0;
constexpr int kRotaryTable = 1;

// The axes present: four per card, for one or two cards; none for another count.
int PresentAxesOneOrTwoCards() {
  // Copied once, so that the test and the product use the same count.
  int cards = g_nCardCount;
  return cards == 1 || cards == 2 ? 4 * cards : 0;
}

}  // namespace

// User units (mm or degrees) per pulse. A lead of 4 with 3200 pulses and ratio 1 gives 0.00125 mm;
// a rotary table with the same motor gives 360 / 3200 = 0.1125 degrees. The caller must rule out a
// zero motorPulse or ratio.
double PulseEquivalent(int equip, double lead, double motorPulse, double ratio) {
  return (equip == kLinearStage ? lead : 360) / motorPulse / ratio;
}

// eq is in mm or degrees per pulse, so micrometres need the extra factor. With eq 0.00125, 50 mm
// becomes 40000 pulses and 50 um becomes 40. An unknown unit code is treated as pulses.
double ToPulse(int unit, double eq, double v) {
  switch (unit) {
    case UNIT_PULSE: return v;
    case UNIT_MM:
    case UNIT_DEGREE: return v / eq;
    case UNIT_UM: return (v / eq) * 0.001;
    default: return v;
  }
}

// The inverse of ToPulse: 40 pulses at eq 0.00125 give 0.05 mm, or 50 um.
double FromPulse(int unit, double eq, double p) {
  switch (unit) {
    case UNIT_PULSE: return p;
    case UNIT_MM:
    case UNIT_DEGREE: return p * eq;
    case UNIT_UM: return p * eq * 1000;
    default: return p;
  }
}

double AxisToPulse(int a, double v) {
  if (!IsAxisNo(a)) return v;
  return ToPulse(g_nUnit[a - 1], g_PulseEquiv[a], v);
}

// Reaching the limit exactly already counts as exceeding it; a number that names no axis never
// does.
BOOL ExceedsPulseLimit(int axis, double v) {
  if (!IsAxisNo(axis)) return FALSE;
  return AxisToPulse(axis, v) >= kPulseLimit ? TRUE : FALSE;
}

void DeriveAxisParams() {
  for (int a = 1, n = PresentAxesOneOrTwoCards(); a <= n; ++a)
    g_CardDispatcher.set_encoder_mode(a, 1, g_nEncFreq[a - 1], 1);

  const int model = g_nCtrler;
  if (model == 0) g_nInput = 0;  // no encoders: no position hold
  // Runs over all 16 parameter axes, not just those present, so kEngineAxes must be greater than
  // 16.
  for (int i = 1; i <= kParamAxes; ++i) {
    const double motorPulse = g_dbMotorPulse[i - 1];
    const double ratio = g_dbMotorRatio[i - 1];
    const double feedBack = g_dbFeedBack[i - 1];
    const int encFreq = g_nEncFreq[i - 1];
    const int equip = g_nEquip[i - 1];
    // A zero divisor leaves nothing to derive: the equivalent is 0 and the axis has no feedback.
    const bool drive = motorPulse != 0 && ratio != 0;
    bool encoder = encFreq != 0 && feedBack > 0;
    if (equip == kLinearStage) {
      g_PulseEquiv[i] = drive ? PulseEquivalent(equip, g_dbGuide[i - 1], motorPulse, ratio) : 0.0;
      g_EncEquiv[i] = encFreq * feedBack * 0.001;
    } else if (equip == kRotaryTable) {
      g_PulseEquiv[i] = drive ? PulseEquivalent(equip, 0.0, motorPulse, ratio) : 0.0;
      g_EncEquiv[i] = feedBack != 0 && encFreq != 0 ? 360 / (feedBack / encFreq) : 0.0;
    } else {
      encoder = false;  // equivalents as they were
    }
    // Feedback also needs a usable pulse equivalent, so an encoder on an axis without drive data
    // does not count.
    encoder = encoder && drive;
    switch (model) {
      case 1: g_bFeedbackOk[i] = encoder; break;
      // This model has feedback on the first two axes of each group of four: 1, 2, 5, 6 and so on.
      case 2: g_bFeedbackOk[i] = encoder && (i % 4 == 1 || i % 4 == 2); break;
      default: g_bFeedbackOk[i] = false; break;
    }
  }
}

void ApplyAxisIoSettings() {
  // Any count other than 1 configures eight axes, whereas PresentAxesOneOrTwoCards gives none for
  // a count outside 1 and 2.
  const int axes = g_nCardCount == 1 ? 4 : 8;
  for (int a = 1; a <= axes; ++a) {
    g_CardDispatcher.set_getpos_mode(a, 1);
    g_CardDispatcher.set_alm_logic(a, g_nAlarmEffLev[a - 1]);
    g_CardDispatcher.set_outmode(a, g_nPulseType[a - 1], 1);
    g_CardDispatcher.set_el_logic(a, g_nElEffLev[a - 1]);
    g_CardDispatcher.set_org_logic(a, g_nOrgEffLev[a - 1]);
    g_CardDispatcher.set_sd_logic(a, g_nSdEffLev[a - 1]);
    g_CardDispatcher.set_home_mode(a, g_nHomeType[a - 1]);
  }
}

// A writer that tests as empty is skipped by SetUnitLabels, so setting one detaches the page.
void SetUnitLabelWriter(UnitLabelPage page, UnitLabelWriter writer) {
  g_UnitLabelWriters[static_cast<int>(page)] = std::move(writer);
}

void SetUnitLabels(int group) {
  static const char* const kLetters[2][4] = {{"X", "Y", "Z", "T"}, {"A", "B", "C", "D"}};
  static const char* const kSpeedUnits[4] = {"P/s", "mm/s", "μm/s", "°/s"};
  static const char* const kPosUnits[4] = {"P", "mm", "μm", "°"};
  if (group != 1 && group != 2) return;

  for (const UnitLabelWriter& write : g_UnitLabelWriters) {
    if (!write) continue;
    // Control ids are computed by adding j, so the four ids of each label row must be consecutive.
    for (int j = 0; j < 4; ++j) write(IDC_AXIS_LETTER_1 + j, kLetters[group - 1][j]);
  }
  const int first = group == 1 ? 0 : 4;  // parameter index of the group's first axis
  for (int j = 0; j < 4; ++j) {
    const int unit = g_nUnit[first + j];
    // Guards the table index; a column with another unit code keeps the unit labels it had.
    if (unit < 0 || unit > 3) continue;
    for (const UnitLabelWriter& write : g_UnitLabelWriters) {
      if (!write) continue;
      write(IDC_SPEED_UNIT_1 + j, kSpeedUnits[unit]);
      write(IDC_POS_UNIT_1 + j, kPosUnits[unit]);
      write(IDC_FEEDBACK_UNIT_1 + j, kPosUnits[unit]);
    }
  }
}

void UpdateMinMax(double& min, double& max, double value) {
  if (value < min) min = value;
  if (value > max) max = value;
}

// Results are in pulses and always include the origin, since the sums and limits start at 0. X
// steps of +10 and then -30 pulses reach 10 and -20, giving xMin -20 and xMax 10.
void GetProgramExtents(double& xMin, double& xMax, double& yMin, double& yMax) {
  xMin = xMax = yMin = yMax = 0;
  double x = 0, y = 0;
  for (int i = 0; i < g_ProgramList.GetSize(); ++i) {
    const std::int32_t code = g_ProgramList[i].iCodeType;
    const int n = CodeAxisCount(code);
    const bool pathStep = n != 0 && (code & (CODE_CONTINUOUS | CODE_HOME)) == 0;
    if (!pathStep) continue;
    // g_EditStep serves as the working copy, so its earlier content is lost once a path step is
    // found. Afterwards it holds the last such step, with the distances of axes 1 and 2 in pulses.
    g_EditStep = g_ProgramList[i];
    for (int k = 0; k < n; ++k) {
      const int a = g_EditStep.iAxes[k];
      if (a != 1 && a != 2) continue;
      const double v = AxisToPulse(a, g_EditStep.dbDis[k]);
      if (a == 1) {
        x += v;
        UpdateMinMax(xMin, xMax, x);
      } else {
        y += v;
        UpdateMinMax(yMin, yMax, y);
      }
      g_EditStep.dbDis[k] = v;
    }
  }
}
