// Card commands for each command code of a step.
#include "core/StepStarter.h"

#include <cmath>
#include <limits>

#include "core/CardDispatcher.h"
#include "core/MotionValues.h"
#include "core/SysParam.h"

// Turns one program step into dispatcher calls, picked by its command code. StartStep lets
// RefuseStep judge the step first, then StartStepCalls branches: output, arc and homing codes take
// their own paths, while the other moves are converted slot by slot into SlotPulses and sent
// through MoveAxes. Speeds must reach the dispatcher before the move that uses them, so the move
// call comes last on each path. g_CmdPos is the state kept between steps; it is indexed by axis
// number and grows in user units, although the card is given pulses.
std::atomic<double> g_CmdPos[kEngineAxes];

namespace {

// One slot of a step in pulses: distance, speeds, and the direction of travel.
struct SlotPulses {
  int axis;
  double dis, low, high, acc;
  int dir;  // +1 for a distance of 0 or more, else -1
};

// Reads slot k of the step; the axis number must have passed SlotsNameAxes, because AxisToPulse
// hands back the value unconverted for any other number.
SlotPulses ToSlotPulses(const ProgramStep& step, int k) {
  const int a = step.iAxes[k];
  SlotPulses p{a,
               AxisToPulse(a, step.dbDis[k]),
               AxisToPulse(a, step.dbLowSpd[k]),
               AxisToPulse(a, step.dbHighSpd[k]),
               AxisToPulse(a, step.dbAccSpd[k]),
               0};
  p.dir = p.dis >= 0 ? 1 : -1;
  return p;
}

// Guards the array accesses that follow: g_CmdPos is indexed with the axis number and the homing
// parameters with that number minus one. Only the first n slots are tested, so unused slots may
// hold anything.
bool SlotsNameAxes(const ProgramStep& step, int n) {
  for (int k = 0; k < n; ++k)
    if (!IsAxisNo(step.iAxes[k])) return false;
  return true;
}

// A home direction from the step's distance: cut toward zero, held to the int range.
int CutToInt(double x) {
  // NaN and values outside the int range must be caught before the cast, which is undefined for
  // them. Within the range 1.9 gives 1 and -1.9 gives -1.
  if (std::isnan(x)) return 0;
  if (x >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (x <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

// The load and the store are separate atomic operations, so this relies on no other thread writing
// the same entry in between.
void AddToCmdPos(int axis, double dis) { g_CmdPos[axis] = g_CmdPos[axis] + dis; }

// Pointers to dispatcher moves for one to four axes. V is double where the move takes a distance
// in pulses and int where it takes a direction.
template <typename V>
using Move1 = int (CCardDispatcher::*)(int, V);
template <typename V>
using Move2 = int (CCardDispatcher::*)(int, V, int, V);
template <typename V>
using Move3 = int (CCardDispatcher::*)(int, V, int, V, int, V);
template <typename V>
using Move4 = int (CCardDispatcher::*)(int, V, int, V, int, V, int, V);

// Calls the move of n axes with (axis, value) pairs in slot order.
template <typename V>
void MoveAxes(int n, const SlotPulses* s, const V* v, Move1<V> m1, Move2<V> m2, Move3<V> m3,
              Move4<V> m4) {
  CCardDispatcher& d = g_CardDispatcher;
  switch (n) {
    case 1: (d.*m1)(s[0].axis, v[0]); break;
    case 2: (d.*m2)(s[0].axis, v[0], s[1].axis, v[1]); break;
    case 3: (d.*m3)(s[0].axis, v[0], s[1].axis, v[1], s[2].axis, v[2]); break;
    case 4: (d.*m4)(s[0].axis, v[0], s[1].axis, v[1], s[2].axis, v[2], s[3].axis, v[3]); break;
    default: break;
  }
}

// Homing speeds come from the per-axis system parameters, not from the speeds in the step; the
// step supplies only the axes and the directions.
void StartHome(const ProgramStep& step, int n) {
  for (int k = 0; k < n; ++k) {
    const int a = step.iAxes[k];
    const double high = AxisToPulse(a, g_dbHighSpd[a - 1]);
    const double low = AxisToPulse(a, g_dbLowSpd[a - 1]);
    const double acc = AxisToPulse(a, g_dbAccSpd[a - 1]);
    g_CardDispatcher.set_maxspeed(a, high);
    g_CardDispatcher.set_profile(a, low, high, acc);
  }
  // A second loop, so that every axis has its speed and profile before the first one starts to
  // move.
  for (int k = 0; k < n; ++k) g_CardDispatcher.fast_hmove(step.iAxes[k], CutToInt(step.dbDis[k]));
}

// Slots 0 and 1 give the two axes and their distances. dbDis[2] and dbDis[3] are not axis
// distances here, so they go to the card without conversion to pulses. The calls sit between
// open_list and close_list, and the axis check comes first so that no list is opened for a refused
// step.
void StartArc(const ProgramStep& step) {
  if (!SlotsNameAxes(step, 2)) return;
  const SlotPulses p0 = ToSlotPulses(step, 0), p1 = ToSlotPulses(step, 1);
  CCardDispatcher& d = g_CardDispatcher;
  d.open_list();
  if (step.iCodeType == CODE_ARC_CON) {
    // Slot 0's own speed is set first as a fallback: SetVectorSpeed replaces it, except when both
    // distances are 0 and it sets nothing.
    d.set_vector_conspeed(p0.low);
    SetVectorSpeed(step);
    d.set_ellipse_ratio(step.dbDis[3]);
    d.arc_center(p0.axis, p1.axis, p0.dis, p1.dis, step.dbDis[2]);
  } else {
    d.set_ellipse_ratio(step.dbDis[3]);
    SetVectorSpeed(step);
    d.fast_arc_center(p0.axis, p1.axis, p0.dis, p1.dis, step.dbDis[2]);
  }
  d.close_list();
}

void StartStepCalls(const ProgramStep& step);

}  // namespace

// True says only that RefuseStep let the step through; StartStepCalls may still return without a
// card call.
bool StartStep(const ProgramStep& step) {
  if (RefuseStep(step)) return false;
  StartStepCalls(step);
  return true;
}

namespace {

void StartStepCalls(const ProgramStep& step) {
  const std::int32_t code = step.iCodeType;
  CCardDispatcher& d = g_CardDispatcher;
  // An output step keeps the outport_bit arguments in iAxes, so it must be handled before any
  // check that reads them as axis numbers.
  if (code == CODE_OUTPUT) {
    d.outport_bit(step.iAxes[0], step.iAxes[1], step.iAxes[2]);
    return;
  }
  if (code == CODE_ARC_CON || code == CODE_ARC_FAST) {
    StartArc(step);
    return;
  }
  const int n = CodeAxisCount(code);
  if (n == 0 || !SlotsNameAxes(step, n)) return;
  if (code & CODE_HOME) {
    StartHome(step, n);
    return;
  }

  // Only the first n entries are filled; the rest stay uninitialised, and MoveAxes reads no
  // further than n.
  SlotPulses s[4];
  double dis[4];
  int dir[4];
  for (int k = 0; k < n; ++k) {
    s[k] = ToSlotPulses(step, k);
    dis[k] = s[k].dis;
    dir[k] = s[k].dir;
  }
  const bool fast = (code & CODE_FAST) != 0;

  // Interpolated moves share one path speed, so SetVectorSpeed replaces the per-axis speeds. The
  // one-axis pointer is null in both calls below, so a linear code must use two to four axes.
  if (code & CODE_LINEAR) {
    for (int k = 0; k < n; ++k) AddToCmdPos(s[k].axis, step.dbDis[k]);
    SetVectorSpeed(step);
    if (fast)
      MoveAxes<double>(n, s, dis, nullptr, &CCardDispatcher::fast_line2,
                       &CCardDispatcher::fast_line3, &CCardDispatcher::fast_line4);
    else
      MoveAxes<double>(n, s, dis, nullptr, &CCardDispatcher::con_line2,
                       &CCardDispatcher::con_line3, &CCardDispatcher::con_line4);
    return;
  }

  // A continuous move is given a direction and no distance, so there is no end point to add to the
  // commanded position.
  const bool continuous = (code & CODE_CONTINUOUS) != 0;
  for (int k = 0; k < n; ++k) {
    if (!continuous) AddToCmdPos(s[k].axis, step.dbDis[k]);
    if (fast) {
      d.set_maxspeed(s[k].axis, s[k].high);
      d.set_profile(s[k].axis, s[k].low, s[k].high, s[k].acc);
    } else {
      // Constant speed: the start-up speed is the whole speed.
      d.set_maxspeed(s[k].axis, s[k].low);
      d.set_conspeed(s[k].axis, s[k].low);
    }
  }
  if (continuous && fast)
    MoveAxes<int>(n, s, dir, &CCardDispatcher::fast_vmove, &CCardDispatcher::fast_vmove2,
                  &CCardDispatcher::fast_vmove3, &CCardDispatcher::fast_vmove4);
  else if (continuous)
    MoveAxes<int>(n, s, dir, &CCardDispatcher::con_vmove, &CCardDispatcher::con_vmove2,
                  &CCardDispatcher::con_vmove3, &CCardDispatcher::con_vmove4);
  else if (fast)
    MoveAxes<double>(n, s, dis, &CCardDispatcher::fast_pmove, &CCardDispatcher::fast_pmove2,
                     &CCardDispatcher::fast_pmove3, &CCardDispatcher::fast_pmove4);
  else
    MoveAxes<double>(n, s, dis, &CCardDispatcher::con_pmove, &CCardDispatcher::con_pmove2,
                     &CCardDispatcher::con_pmove3, &CCardDispatcher::con_pmove4);
}

}  // namespace

// Path speeds are taken from slot 0 alone; the other slots contribute their axis and distance. For
// an arc the two distances of slots 0 and 1 serve as the path.
void SetVectorSpeed(const ProgramStep& step) {
  int n = 0;
  bool fast = false;
  switch (step.iCodeType) {
    case CODE_CON_LINE2: case CODE_ARC_CON: n = 2; break;
    case CODE_FAST_LINE2: case CODE_ARC_FAST: n = 2; fast = true; break;
    case CODE_CON_LINE3: n = 3; break;
    case CODE_FAST_LINE3: n = 3; fast = true; break;
    case CODE_CON_LINE4: n = 4; break;
    case CODE_FAST_LINE4: n = 4; fast = true; break;
    default: return;
  }
  if (!SlotsNameAxes(step, n)) return;
  double sum = 0;
  for (int k = 0; k < n; ++k) sum += step.dbDis[k] * step.dbDis[k];
  const double length = std::sqrt(sum);
  // Written as a negated comparison so that a NaN length is turned away along with 0, before it
  // becomes a divisor below.
  if (!(length > 0)) return;  // no path: no direction to share the speed along

  // The path speed s split over the slots by their share of the path, each share in the pulses
  // of its own axis, combined again.
  auto vector = [&](double s) {
    // With distances 3 and 4 the length is 5, so a speed of 10 splits into 6 and 8. If both axes
    // have 100 pulses per unit, the shares are 600 and 800 and the result is 1000. Squaring drops
    // the sign of the distances.
    double pulses2 = 0;
    for (int k = 0; k < n; ++k) {
      const double share = AxisToPulse(step.iAxes[k], s * step.dbDis[k] / length);
      pulses2 += share * share;
    }
    return std::sqrt(pulses2);
  };
  if (fast)
    g_CardDispatcher.set_vector_profile(vector(step.dbLowSpd[0]), vector(step.dbHighSpd[0]),
                                        vector(step.dbAccSpd[0]));
  else
    g_CardDispatcher.set_vector_conspeed(vector(step.dbLowSpd[0]));
}
