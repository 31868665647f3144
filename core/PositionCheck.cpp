// Position check, correction, busy test and limit test.
#include "core/PositionCheck.h"

#include <cmath>

#include "core/CardDispatcher.h"
#include "core/MotionState.h"
#include "core/StepStarter.h"
#include "core/SysParam.h"

std::atomic<std::int32_t> g_EncZero[kEngineAxes];
std::atomic<bool> g_bNeedFix[kEngineAxes];
std::atomic<double> g_dbCorrection[kEngineAxes];

namespace {

constexpr int kLinearStage = 0;
constexpr int kRotaryTable = 1;

// The unit a correction is worked in: micrometres on a linear axis, degrees on a rotary one;
// -1 for an axis of another kind, which is never checked.
int CheckUnit(int a) {
  switch (g_nEquip[a - 1]) {
    case kLinearStage: return UNIT_UM;
    case kRotaryTable: return UNIT_DEGREE;
    default: return -1;
  }
}

void CheckAxis(int a) {
  g_bNeedFix[a] = false;
  g_dbCorrection[a] = 0.0;
  std::int32_t count = 0;
  g_CardDispatcher.get_encoder(a, &count);
  const int unit = CheckUnit(a);
  const int encFreq = g_nEncFreq[a - 1];
  if (!g_bFeedbackOk[a] || unit < 0 || encFreq == 0) return;

  const double counts = static_cast<double>(count) - g_EncZero[a];
  const double eq = g_PulseEquiv[a];
  const double commanded = FromPulse(unit, eq, ToPulse(g_nUnit[a - 1], eq, g_CmdPos[a]));
  const double measured = FromPulse(unit, g_EncEquiv[a], counts / encFreq);
  const double onePulse = FromPulse(unit, eq, 1.0);
  const double error = std::fabs(measured - commanded);
  g_dbCorrection[a] = commanded - measured;
  g_bNeedFix[a] = error > std::fabs(g_dbError[a - 1]) && error >= onePulse;
}

}  // namespace

BOOL CheckPosition(const ProgramStep& step) {
  if (g_nCtrler == 0) return TRUE;  // no encoders to check against
  bool within = true;
  for (int a : step.iAxes) {
    if (!IsAxisNo(a)) continue;
    CheckAxis(a);
    within = within && !g_bNeedFix[a];
  }
  return within ? TRUE : FALSE;
}

void CorrectPosition(const ProgramStep& step) {
  for (int a : step.iAxes) {
    if (!IsAxisNo(a) || !g_bNeedFix[a]) continue;
    if (g_CardDispatcher.check_limit(a) != 0 || g_CardDispatcher.check_done(a) != 0) continue;
    const int unit = CheckUnit(a);
    if (unit < 0) continue;
    g_CardDispatcher.fast_pmove(a, ToPulse(unit, g_PulseEquiv[a], g_dbCorrection[a]));
  }
}

BOOL AnyAxisBusy() {
  const int cards = g_nCardCount;
  if (cards < 1) return FALSE;
  if (cards > 4) return TRUE;  // axes it cannot ask may still move
  bool busy = false;
  for (int a = 1; a <= 4 * cards; ++a) busy = (g_CardDispatcher.check_done(a) != 0) || busy;
  return busy ? TRUE : FALSE;
}

BOOL LimitInMoveDir(const ProgramStep& step) {
  bool hit = false;
  for (int k = 0; k < 4; ++k) {
    const int a = step.iAxes[k];
    if (!IsAxisNo(a)) continue;
    const int limit = g_CardDispatcher.check_limit(a);
    const int dir = step.dbDis[k] >= 0 ? 1 : -1;
    hit = hit || limit == dir;
  }
  return hit ? TRUE : FALSE;
}
