// The card simulator: state of the cards and their axes, and the motion worked out step by step.
#include "platform/cards/CardSimulator.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace cardsim {

namespace {

constexpr double kStepSeconds = static_cast<double>(CCardSimulator::kStepMicros) / 1e6;
constexpr double kPi = 3.14159265358979323846;
// Level that each sensor gives while actuated: limits, origin, slow-down, alarm.
constexpr int kSensorLevel[kSignalCount] = {0, 1, 0, 0};

bool ValidSpeed(double v) { return std::isfinite(v) && v >= 0; }
int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
// Sign of a component of a unit tangent, 0 where it is 0 but for rounding.
int Tangent(double v) { return std::fabs(v) < 1e-9 ? 0 : Sign(v); }

// Whether the stage is on the switch of signal (dir picks the limit switch: +1 positive).
template <typename Axis>
bool Actuated(const Axis& a, Signal signal, double stage, int dir) {
  switch (signal) {
    case kLimit:
      return dir > 0 ? stage >= a.posLimit : (dir < 0 && stage <= a.negLimit);
    case kOrigin:
      return stage >= a.originLow && stage <= a.originHigh;
    default:
      return a.actuated[signal];
  }
}

int ParseCards(const char* text) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (end == text || n < 1 || n > CCardSimulator::kMaxCards) return 0;
  return static_cast<int>(n);
}

const int kAnchor = 0;  // an address inside this library, to find the library's folder

}  // namespace

CCardSimulator::CCardSimulator(int cards) : m_nCards(cards) {
  m_MonotonicBase = std::chrono::steady_clock::now();
  Reset();
}

void CCardSimulator::Reset() {
  int axes = m_nCards * kAxesPerCard;
  m_Axes.assign(axes, Axis{});
  m_Motions.assign(axes, Motion{});
  m_Inputs.assign(m_nCards * kInputsPerCard, 1);
  m_Outputs.assign(m_nCards * kOutputsPerCard, 1);
  m_dbVectorConSpeed = 1000;
  m_dbVectorStart = 1000;
  m_dbVectorMax = 10000;
  m_dbVectorAccel = 100000;
  m_dbEllipseRatio = 1;
  m_bListOpen = false;
  m_strLog.clear();
}

int CCardSimulator::SetCardCount(int cards) {
  if (cards < 1 || cards > kMaxCards) return kError;
  m_nCards = cards;
  Reset();
  return 0;
}

// ---- clock ---------------------------------------------------------------------------------

void CCardSimulator::UseSteppedClock(bool on) {
  CatchUp();
  m_bStepped = on;
  m_MonotonicBase = std::chrono::steady_clock::now();
  m_nMonotonicBaseMicros = m_nNowMicros;
}

void CCardSimulator::StepClock(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  double micros = std::round(seconds * 1e6);
  if (micros > 1e15) micros = 1e15;  // some thirty years: far enough
  m_nNowMicros += static_cast<std::int64_t>(micros);
  m_nMonotonicBaseMicros += static_cast<std::int64_t>(micros);
  CatchUp();
}

void CCardSimulator::CatchUp() {
  if (!m_bStepped) {
    auto elapsed = std::chrono::steady_clock::now() - m_MonotonicBase;
    std::int64_t now = m_nMonotonicBaseMicros +
                       std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
    m_nNowMicros = std::max(m_nNowMicros, now);
  }
  while (m_nDoneMicros + kStepMicros <= m_nNowMicros) {
    bool moving =
        std::any_of(m_Motions.begin(), m_Motions.end(), [](const Motion& m) { return m.active; });
    if (!moving) {
      // Nothing moves: the clock can jump to the last whole step.
      m_nDoneMicros = m_nNowMicros - m_nNowMicros % kStepMicros;
      break;
    }
    StepAll();
    m_nDoneMicros += kStepMicros;
  }
}

// ---- settings --------------------------------------------------------------------------------

int CCardSimulator::AutoSet() const { return m_nCards * kAxesPerCard; }

int CCardSimulator::InitBoard() {
  for (Motion& m : m_Motions)
    if (m.active) End(m);
  return m_nCards;
}

int CCardSimulator::CheckAxis(int axis) const { return ValidAxis(axis) ? 0 : kError; }

int CCardSimulator::SetMaxSpeed(int axis, double speed) {
  if (!ValidAxis(axis) || !ValidSpeed(speed)) return kError;
  m_Axes[axis - 1].maxSpeed = speed;
  return 0;
}

int CCardSimulator::SetConSpeed(int axis, double speed) {
  if (!ValidAxis(axis) || !ValidSpeed(speed)) return kError;
  m_Axes[axis - 1].conSpeed = speed;
  return 0;
}

int CCardSimulator::SetProfile(int axis, double startSpeed, double maxSpeed, double accel) {
  if (!ValidAxis(axis) || !ValidSpeed(startSpeed) || !ValidSpeed(maxSpeed) || !ValidSpeed(accel))
    return kError;
  Axis& a = m_Axes[axis - 1];
  a.startSpeed = startSpeed;
  a.profileMax = maxSpeed;
  a.accel = accel;
  return 0;
}

int CCardSimulator::SetVectorConSpeed(double speed) {
  if (!ValidSpeed(speed)) return kError;
  m_dbVectorConSpeed = speed;
  return 0;
}

int CCardSimulator::SetVectorProfile(double startSpeed, double maxSpeed, double accel) {
  if (!ValidSpeed(startSpeed) || !ValidSpeed(maxSpeed) || !ValidSpeed(accel)) return kError;
  m_dbVectorStart = startSpeed;
  m_dbVectorMax = maxSpeed;
  m_dbVectorAccel = accel;
  return 0;
}

int CCardSimulator::ResetPosition(int axis) {
  if (!ValidAxis(axis)) return kError;
  m_Axes[axis - 1].counterZero = m_Axes[axis - 1].stage;
  return 0;
}

int CCardSimulator::ResetEncoder(int axis) {
  if (!ValidAxis(axis)) return kError;
  m_Axes[axis - 1].encoderZero = m_Axes[axis - 1].encoder;
  return 0;
}

int CCardSimulator::Enable(int axis, Signal signal, int flag) {
  if (!ValidAxis(axis)) return kError;
  m_Axes[axis - 1].enabled[signal] = flag != 0;
  return 0;
}

int CCardSimulator::SetLogic(int axis, Signal signal, int level) {
  if (!ValidAxis(axis) || (level != 0 && level != 1)) return kError;
  m_Axes[axis - 1].logic[signal] = level;
  return 0;
}

int CCardSimulator::SetEllipseRatio(double ratio) {
  if (!std::isfinite(ratio)) return kError;
  m_dbEllipseRatio = ratio;
  return 0;
}

int CCardSimulator::OpenList() {
  m_bListOpen = true;
  return 0;
}

int CCardSimulator::CloseList() {
  m_bListOpen = false;
  return 0;
}

// ---- signals -------------------------------------------------------------------------------

bool CCardSimulator::Active(const Axis& a, Signal signal, double stage, int dir) const {
  int level = Actuated(a, signal, stage, dir) ? kSensorLevel[signal] : 1 - kSensorLevel[signal];
  return level == a.logic[signal];
}

bool CCardSimulator::LimitAhead(const Axis& a, int dir, double stage) const {
  return dir != 0 && a.enabled[kLimit] && Active(a, kLimit, stage, dir);
}

bool CCardSimulator::AlarmStops(const Axis& a) const {
  return a.enabled[kAlarm] && Active(a, kAlarm, a.stage, 0);
}

// Whether a move that takes the axis in direction dir must stop with the stage at that place.
bool CCardSimulator::StopsAt(const Axis& a, const Motion& m, int dir, double stage) const {
  if (LimitAhead(a, dir, stage)) return true;
  return m.kind == MoveKind::kHome && a.enabled[kOrigin] && Active(a, kOrigin, stage, 0);
}

bool CCardSimulator::ValidBit(int card, int bit, int bits) const {
  return card >= 1 && card <= m_nCards && bit >= 1 && bit <= bits;
}

// ---- moves ---------------------------------------------------------------------------------

int CCardSimulator::Move(MoveKind kind, bool fast, const int* axes, const double* values,
                         int count) {
  if (count < 1 || count > 4 || kind == MoveKind::kArc) return kError;
  for (int k = 0; k < count; ++k) {
    if (!ValidAxis(axes[k]) || !std::isfinite(values[k])) return kError;
    for (int j = 0; j < k; ++j)
      if (axes[j] == axes[k]) return kError;
    if (kind != MoveKind::kPoint && kind != MoveKind::kLine && Sign(values[k]) == 0) return kError;
  }

  if (kind == MoveKind::kLine) {
    Motion m;
    m.kind = kind;
    m.count = count;
    double sum = 0;
    for (int k = 0; k < count; ++k) {
      m.axis[k] = axes[k] - 1;
      m.delta[k] = values[k];
      sum += values[k] * values[k];
    }
    m.length = std::sqrt(sum);
    m.trapezoid = fast;
    m.vStart = fast ? m_dbVectorStart : m_dbVectorConSpeed;
    m.vMax = fast ? m_dbVectorMax : m_dbVectorConSpeed;
    m.accel = m_dbVectorAccel;
    return StartMotion(m);
  }

  // Each axis moves on its own; all start or none.
  Motion moves[4];
  for (int k = 0; k < count; ++k) {
    Motion& m = moves[k];
    const Axis& a = m_Axes[axes[k] - 1];
    m.kind = kind;
    m.count = 1;
    m.axis[0] = axes[k] - 1;
    if (kind == MoveKind::kPoint) {
      m.delta[0] = values[k];
      m.length = std::fabs(values[k]);
    } else {
      m.delta[0] = Sign(values[k]);
      m.length = std::numeric_limits<double>::infinity();
    }
    m.trapezoid = fast || kind == MoveKind::kHome;
    if (m.trapezoid) {
      m.vMax = std::min(a.profileMax, a.maxSpeed);
      m.vStart = std::min(a.startSpeed, m.vMax);
      m.accel = a.accel;
    } else {
      m.vStart = m.vMax = std::min(a.conSpeed, a.maxSpeed);
    }
    if (m.vMax <= 0 || (m.trapezoid && m.accel <= 0)) return kError;
    if (a.motion >= 0 || AlarmStops(a)) return kError;
  }
  for (int k = 0; k < count; ++k) StartMotion(moves[k]);
  return 0;
}

int CCardSimulator::MoveArc(bool fast, int axis1, int axis2, double center1, double center2,
                            double degrees) {
  if (!ValidAxis(axis1) || !ValidAxis(axis2) || axis1 == axis2 || !std::isfinite(center1) ||
      !std::isfinite(center2) || !std::isfinite(degrees))
    return kError;
  Motion m;
  m.kind = MoveKind::kArc;
  m.count = 2;
  m.axis[0] = axis1 - 1;
  m.axis[1] = axis2 - 1;
  // A ratio that is not positive draws a circle.
  m.ratio = m_dbEllipseRatio > 0 ? m_dbEllipseRatio : 1;
  for (int k = 0; k < 2; ++k) m.start[k] = m_Axes[m.axis[k]].stage;
  m.center[0] = m.start[0] + center1;
  m.center[1] = m.start[1] + center2;
  double u = -center1, w = -center2 / m.ratio;
  m.radius = std::hypot(u, w);
  m.angle0 = std::atan2(w, u);
  m.sweep = degrees * kPi / 180;
  if (m.ratio == 1) {
    m.length = m.radius * std::fabs(m.sweep);
  } else {
    constexpr int kPieces = 1000;
    double x = m.radius * std::cos(m.angle0), y = m.ratio * m.radius * std::sin(m.angle0);
    for (int i = 1; i <= kPieces; ++i) {
      double t = m.angle0 + m.sweep * i / kPieces;
      double nx = m.radius * std::cos(t), ny = m.ratio * m.radius * std::sin(t);
      m.length += std::hypot(nx - x, ny - y);
      x = nx;
      y = ny;
    }
  }
  m.trapezoid = fast;
  m.vStart = fast ? m_dbVectorStart : m_dbVectorConSpeed;
  m.vMax = fast ? m_dbVectorMax : m_dbVectorConSpeed;
  m.accel = m_dbVectorAccel;
  return StartMotion(m);
}

// Checks the speeds and the axes of a move and sets it going; a move of no length ends at once.
int CCardSimulator::StartMotion(Motion& m) {
  m.vStart = std::min(m.vStart, m.vMax);
  if (!(m.vMax > 0) || (m.trapezoid && !(m.accel > 0))) return kError;
  for (int k = 0; k < m.count; ++k) {
    const Axis& a = m_Axes[m.axis[k]];
    if (a.motion >= 0 || AlarmStops(a)) return kError;
  }
  if (m.length <= 0) return 0;
  for (int k = 0; k < m.count; ++k)
    if (m.kind != MoveKind::kArc) m.start[k] = m_Axes[m.axis[k]].stage;
  m.active = true;
  m.s = 0;
  m.v = m.trapezoid ? std::max(m.vStart, std::min(m.vMax, m.accel * kStepSeconds)) : m.vStart;
  int slot = m.axis[0];
  m_Motions[slot] = m;
  for (int k = 0; k < m.count; ++k) {
    Axis& a = m_Axes[m.axis[k]];
    a.motion = slot;
    // The direction is known from the command on: straight moves by their sign, arcs by their
    // tangent at the start.
    if (m.kind != MoveKind::kArc)
      a.dir = Sign(m.delta[k]);
    else
      a.dir = Sign(m.sweep) * Tangent(k == 0 ? -std::sin(m.angle0) : std::cos(m.angle0));
  }
  return 0;
}

int CCardSimulator::Stop(int axis, bool sudden) {
  if (!ValidAxis(axis)) return kError;
  int slot = m_Axes[axis - 1].motion;
  if (slot < 0) return 0;
  Motion& m = m_Motions[slot];
  if (sudden || !m.trapezoid)
    End(m);
  else
    m.decelStop = true;
  return 0;
}

int CCardSimulator::StopInterpolated(bool sudden) {
  for (Motion& m : m_Motions) {
    if (!m.active || (m.kind != MoveKind::kLine && m.kind != MoveKind::kArc)) continue;
    if (sudden || !m.trapezoid)
      End(m);
    else
      m.decelStop = true;
  }
  return 0;
}

void CCardSimulator::End(Motion& m) {
  m.active = false;
  for (int k = 0; k < m.count; ++k) {
    Axis& a = m_Axes[m.axis[k]];
    a.motion = -1;
    a.speed = 0;
    a.dir = 0;
  }
}

double CCardSimulator::PositionAt(const Motion& m, int k, double s) const {
  if (m.kind == MoveKind::kArc) {
    double t = m.angle0 + m.sweep * (s / m.length);
    return k == 0 ? m.center[0] + m.radius * std::cos(t)
                  : m.center[1] + m.ratio * m.radius * std::sin(t);
  }
  if (std::isinf(m.length)) return m.start[k] + m.delta[k] * s;
  return m.start[k] + m.delta[k] * (s / m.length);
}

void CCardSimulator::StepAll() {
  for (Motion& m : m_Motions)
    if (m.active) StepMotion(m);
}

void CCardSimulator::UpdateSpeed(Motion& m) {
  if (!m.trapezoid) return;
  double floor = std::max(m.vStart, std::min(m.vMax, m.accel * kStepSeconds));
  bool slowed = false;
  for (int k = 0; k < m.count; ++k) {
    const Axis& a = m_Axes[m.axis[k]];
    slowed = slowed || (a.enabled[kSlowDown] && Active(a, kSlowDown, a.stage, 0));
  }
  double target = slowed ? floor : m.vMax;
  double remaining = m.length - m.s;
  double braking = (m.v * m.v - floor * floor) / (2 * m.accel);
  if (remaining - m.v * kStepSeconds <= braking)
    m.v = std::max(floor, m.v - m.accel * kStepSeconds);
  else if (m.v < target)
    m.v = std::min(target, m.v + m.accel * kStepSeconds);
  else
    m.v = std::max(target, m.v - m.accel * kStepSeconds);
}

void CCardSimulator::StepMotion(Motion& m) {
  const bool straight = m.kind != MoveKind::kArc;
  // Before moving: an alarm, a limit ahead or (home search) the origin stops the move where it is.
  for (int k = 0; k < m.count; ++k) {
    const Axis& a = m_Axes[m.axis[k]];
    int dir = straight ? Sign(m.delta[k]) : a.dir;
    if (AlarmStops(a) || StopsAt(a, m, dir, a.stage)) {
      End(m);
      return;
    }
  }
  if (m.decelStop) {
    double floor = std::max(m.vStart, std::min(m.vMax, m.accel * kStepSeconds));
    m.v -= m.accel * kStepSeconds;
    if (m.v <= floor) {
      End(m);
      return;
    }
  } else {
    UpdateSpeed(m);
  }

  double s1 = m.s + m.v * kStepSeconds;
  bool finished = false;
  if (s1 >= m.length - 1e-9 * std::max(1.0, m.length)) {
    s1 = m.length;
    finished = true;
  }

  // A straight move that reaches a switch during the step stops on the switch's edge.
  int cutAxis = -1;
  double cutStage = 0;
  bool stopped = false;
  if (straight) {
    for (int k = 0; k < m.count; ++k) {
      const Axis& a = m_Axes[m.axis[k]];
      int dir = Sign(m.delta[k]);
      double x0 = a.stage, x1 = PositionAt(m, k, s1);
      double edges[3] = {dir > 0 ? a.posLimit : a.negLimit, a.originLow, a.originHigh};
      std::sort(edges, edges + 3);
      if (dir < 0) std::reverse(edges, edges + 3);
      bool found = false;
      for (double b : edges) {
        bool within = dir > 0 ? (b > x0 && b <= x1) : (b < x0 && b >= x1);
        if (!within || !StopsAt(a, m, dir, b)) continue;
        double sb = std::isinf(m.length) ? (b - m.start[k]) / m.delta[k]
                                         : (b - m.start[k]) / m.delta[k] * m.length;
        sb = std::clamp(sb, m.s, s1);
        if (!stopped || sb < s1) {
          s1 = sb;
          cutAxis = k;
          cutStage = b;
        }
        stopped = found = true;
        break;
      }
      if (!found && StopsAt(a, m, dir, x1)) stopped = true;
    }
  }

  for (int k = 0; k < m.count; ++k) {
    Axis& a = m_Axes[m.axis[k]];
    double x = (finished && straight && !stopped)
                   ? m.start[k] + m.delta[k]
                   : (k == cutAxis ? cutStage : PositionAt(m, k, s1));
    double dx = x - a.stage;
    a.stage = x;
    a.encoder += dx * (1 - a.slip);
    a.speed = std::fabs(dx) / kStepSeconds;
    if (straight)
      a.dir = Sign(m.delta[k]);
    else if (dx != 0)
      a.dir = Sign(dx);
  }
  m.s = s1;
  if (finished || stopped) {
    End(m);
    return;
  }
  if (!straight) {
    for (int k = 0; k < m.count; ++k) {
      const Axis& a = m_Axes[m.axis[k]];
      if (LimitAhead(a, a.dir, a.stage)) {
        End(m);
        return;
      }
    }
  }
}

// ---- readings ------------------------------------------------------------------------------

int CCardSimulator::WriteOutput(int card, int bit, int level) {
  if (!ValidBit(card, bit, kOutputsPerCard) || (level != 0 && level != 1)) return kError;
  m_Outputs[(card - 1) * kOutputsPerCard + bit - 1] = level;
  return 0;
}

int CCardSimulator::ReadInput(int card, int bit) const {
  if (!ValidBit(card, bit, kInputsPerCard)) return kError;
  return m_Inputs[(card - 1) * kInputsPerCard + bit - 1];
}

double CCardSimulator::Speed(int axis) const {
  if (!ValidAxis(axis)) return kError;
  return m_Axes[axis - 1].speed;
}

int CCardSimulator::Position(int axis, double* pulses) const {
  if (!ValidAxis(axis) || pulses == nullptr) return kError;
  *pulses = m_Axes[axis - 1].stage - m_Axes[axis - 1].counterZero;
  return 0;
}

int CCardSimulator::EncoderCount(int axis, int* count) const {
  if (!ValidAxis(axis) || count == nullptr) return kError;
  double c = std::round(m_Axes[axis - 1].encoder - m_Axes[axis - 1].encoderZero);
  *count = static_cast<int>(std::clamp(c, -2147483648.0, 2147483647.0));
  return 0;
}

int CCardSimulator::Done(int axis) const {
  if (!ValidAxis(axis)) return kError;
  return m_Axes[axis - 1].motion >= 0 ? 1 : 0;
}

int CCardSimulator::Limit(int axis) const {
  if (!ValidAxis(axis)) return -2;
  const Axis& a = m_Axes[axis - 1];
  bool pos = Active(a, kLimit, a.stage, 1), neg = Active(a, kLimit, a.stage, -1);
  return pos && neg ? 2 : (pos ? 1 : (neg ? -1 : 0));
}

int CCardSimulator::Input(int axis, Signal signal) const {
  if (!ValidAxis(axis) || signal == kLimit) return kError;
  const Axis& a = m_Axes[axis - 1];
  return Active(a, signal, a.stage, 0) ? 1 : 0;
}

int CCardSimulator::Direction(int axis) const {
  if (!ValidAxis(axis)) return kError;
  return m_Axes[axis - 1].dir;
}

// ---- the machine ---------------------------------------------------------------------------

std::string CCardSimulator::TakeLog() {
  std::string taken;
  taken.swap(m_strLog);
  return taken;
}

int CCardSimulator::SetEncoderSlip(int axis, double slip) {
  if (!ValidAxis(axis) || !std::isfinite(slip)) return kError;
  m_Axes[axis - 1].slip = slip;
  return 0;
}

int CCardSimulator::ShiftEncoder(int axis, int counts) {
  if (!ValidAxis(axis)) return kError;
  m_Axes[axis - 1].encoder += counts;
  return 0;
}

int CCardSimulator::PlaceSwitches(int axis, double negLimit, double posLimit, double originLow,
                                  double originHigh) {
  if (!ValidAxis(axis) || std::isnan(negLimit) || std::isnan(posLimit) || std::isnan(originLow) ||
      std::isnan(originHigh))
    return kError;
  Axis& a = m_Axes[axis - 1];
  a.negLimit = negLimit;
  a.posLimit = posLimit;
  a.originLow = originLow;
  a.originHigh = originHigh;
  return 0;
}

int CCardSimulator::SetAxisInput(int axis, int signal, int actuated) {
  if (!ValidAxis(axis) || (signal != kSlowDown && signal != kAlarm)) return kError;
  m_Axes[axis - 1].actuated[signal] = actuated != 0;
  return 0;
}

int CCardSimulator::SetInput(int card, int bit, int level) {
  if (!ValidBit(card, bit, kInputsPerCard) || (level != 0 && level != 1)) return kError;
  m_Inputs[(card - 1) * kInputsPerCard + bit - 1] = level;
  return 0;
}

int CCardSimulator::Output(int card, int bit) const {
  if (!ValidBit(card, bit, kOutputsPerCard)) return kError;
  return m_Outputs[(card - 1) * kOutputsPerCard + bit - 1];
}

double CCardSimulator::StagePosition(int axis) const {
  return ValidAxis(axis) ? m_Axes[axis - 1].stage : 0;
}

// ---- the library's simulator ---------------------------------------------------------------

std::mutex& SimulatorLock() {
  static std::mutex lock;  // protects the simulator below and everything in it
  return lock;
}

CCardSimulator& Simulator() {
  static CCardSimulator simulator(ConfiguredCardCount());
  return simulator;
}

int ConfiguredCardCount() {
  if (const char* env = std::getenv("VEXO_SIM_CARDS")) {
    if (int n = ParseCards(env)) return n;
    std::fprintf(stderr, "card simulator: VEXO_SIM_CARDS=\"%s\" is not 1 to 4; ignored\n", env);
  }
  Dl_info info{};
  if (dladdr(&kAnchor, &info) != 0 && info.dli_fname != nullptr) {
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    path =
        (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/sim_cards.txt";
    std::ifstream file(path);
    std::string text;
    if (file && std::getline(file, text)) {
      if (int n = ParseCards(text.c_str())) return n;
      std::fprintf(stderr, "card simulator: %s does not hold 1 to 4; ignored\n", path.c_str());
    }
  }
  return 2;
}

}  // namespace cardsim
