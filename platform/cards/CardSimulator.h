// The card simulator behind the card libraries: 1 to 4 cards of four axes. Each axis has a stage
// position and a position counter (pulses), an encoder (counts) that follows the stage with a
// settable slip, its speed settings, limit and origin switches at set places, slow-down and alarm
// inputs with their logic levels and enables; each card has 18 standard inputs and 24 outputs.
//
// Motion is worked out in steps of one millisecond of the simulator's clock, which follows the
// monotonic clock or, for tests, moves only when it is stepped; so the same calls at the same
// clock times give the same motion. A move starts at the step after its command.
//
// Moves: point-to-point (each axis on its own), linear interpolation (the axes move together along
// the straight line at the vector speed and arrive together), arc around a centre given relative
// to the start (the first axis towards the second is a positive angle, in degrees), continuous
// moves and home searches until something stops them. A move is constant-speed or trapezoidal
// (start-up speed, maximum speed, acceleration in pulses/s^2). An axis that meets the limit switch
// of its direction of travel stops there (an interpolated move stops as a whole); a home search
// stops on reaching the origin switch; an active alarm stops the axis and refuses moves; an active
// slow-down input holds the axis at its start-up speed.
//
// Signals: each sensor gives a fixed level when actuated (limits 0, origin 1, slow-down 0, alarm
// 0); the card takes an input as active when its level equals the logic set for it (power-on: the
// sensors' levels). The check functions report active inputs whether enabled or not; only an
// enabled input acts on motion. All enabled at power-on.
//
// Not locked by itself: every caller holds SimulatorLock() while it uses Simulator().
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace cardsim {

// The inputs of an axis that the logic and enable calls name.
enum Signal : int { kLimit = 0, kOrigin = 1, kSlowDown = 2, kAlarm = 3, kSignalCount = 4 };

// What a move command asks for; see the file comment.
enum class MoveKind { kPoint, kLine, kContinuous, kHome, kArc };

class CCardSimulator {
 public:
  static constexpr int kMaxCards = 4;
  static constexpr int kAxesPerCard = 4;
  static constexpr int kInputsPerCard = 18;
  static constexpr int kOutputsPerCard = 24;
  static constexpr std::int64_t kStepMicros = 1000;  // one motion step of the clock
  static constexpr int kError = -1;                  // result for a bad argument or a refusal

  explicit CCardSimulator(int cards);

  // Card operations. Results: 0 done, kError refused (nothing changes).
  int AutoSet() const;  // axes found
  int InitBoard();      // stops every axis; cards found
  int SetMaxSpeed(int axis, double speed);
  int SetConSpeed(int axis, double speed);
  int SetProfile(int axis, double startSpeed, double maxSpeed, double accel);
  int SetVectorConSpeed(double speed);
  int SetVectorProfile(double startSpeed, double maxSpeed, double accel);
  int ResetPosition(int axis);
  int ResetEncoder(int axis);
  int CheckAxis(int axis) const;  // 0 for an axis present, else kError
  int Enable(int axis, Signal signal, int flag);
  int SetLogic(int axis, Signal signal, int level);
  // Point, line, continuous and home moves: values are distances (point, line) or directions
  // (continuous, home; the sign counts). The axes must be present, distinct and standing.
  int Move(MoveKind kind, bool fast, const int* axes, const double* values, int count);
  int MoveArc(bool fast, int axis1, int axis2, double center1, double center2, double degrees);
  int SetEllipseRatio(double ratio);
  int OpenList();
  int CloseList();
  int Stop(int axis, bool sudden);    // stops the axis's move (an interpolated move as a whole)
  int StopInterpolated(bool sudden);  // stops every line and arc move
  int WriteOutput(int card, int bit, int level);
  int ReadInput(int card, int bit) const;  // level, kError for a bad card or bit
  double Speed(int axis) const;            // pulses/s, kError for a bad axis
  int Position(int axis, double* pulses) const;
  int EncoderCount(int axis, int* count) const;
  int Done(int axis) const;   // 0 standing, 1 moving, kError
  int Limit(int axis) const;  // 1 positive, -1 negative, 2 both, 0 none; -2 for a bad axis
  int Input(int axis, Signal signal) const;  // 1 active, 0 not, kError
  int Direction(int axis) const;             // 1, -1, 0 standing, kError

  // The machine, the clock and the log (the control functions).
  void Reset();
  int SetCardCount(int cards);
  int CardCount() const { return m_nCards; }
  void UseSteppedClock(bool on);
  void StepClock(double seconds);
  double ClockSeconds() const { return static_cast<double>(m_nNowMicros) / 1e6; }
  // Reads the monotonic clock (unless stepped) and works out the motion up to the present.
  void CatchUp();
  void EnableLog(bool on) { m_bLogging = on; }
  bool Logging() const { return m_bLogging; }
  void AppendLog(const std::string& line) { m_strLog += line; }
  std::string TakeLog();
  int SetEncoderSlip(int axis, double slip);
  int ShiftEncoder(int axis, int counts);
  int PlaceSwitches(int axis, double negLimit, double posLimit, double originLow,
                    double originHigh);
  int SetAxisInput(int axis, int signal, int actuated);
  int SetInput(int card, int bit, int level);
  int Output(int card, int bit) const;
  double StagePosition(int axis) const;

 private:
  struct Axis {
    double stage = 0;           // pulses, the stage's own coordinate (switches sit in it)
    double counterZero = 0;     // stage position where the position counter reads 0
    double encoder = 0;         // counts, before zeroing
    double encoderZero = 0;     // encoder reading where the count is 0
    double slip = 0;            // share of the movement that the encoder misses
    double maxSpeed = 2000000;  // pulses/s, caps every single-axis speed
    double conSpeed = 1000;     // pulses/s
    double startSpeed = 1000, profileMax = 10000, accel = 100000;  // pulses/s, pulses/s^2
    int logic[kSignalCount] = {0, 1, 0, 0};
    bool enabled[kSignalCount] = {true, true, true, true};
    bool actuated[kSignalCount] = {};  // slow-down and alarm sensors
    double negLimit = -200000, posLimit = 200000, originLow = -40000, originHigh = -39000;
    int motion = -1;   // index of the move that drives the axis, -1 standing
    double speed = 0;  // pulses/s during the last step
    int dir = 0;       // direction of the last step while moving
  };

  struct Motion {
    bool active = false;
    MoveKind kind = MoveKind::kPoint;
    int count = 0;
    int axis[4] = {};      // 0-based axis indexes
    double start[4] = {};  // stage positions at the start
    double delta[4] = {};  // point, line: whole distance; continuous, home: direction +1/-1
    double length = 0;     // path length in pulses; infinite for continuous and home
    double s = 0;          // path travelled
    double v = 0;          // path speed, pulses/s
    bool trapezoid = false;
    double vStart = 0, vMax = 0, accel = 0;
    bool decelStop = false;
    // Arc: the stage of axis 0 and axis 1 is centre + (r cos t, ratio r sin t).
    double center[2] = {}, radius = 0, ratio = 1, angle0 = 0, sweep = 0;
  };

  bool ValidAxis(int axis) const { return axis >= 1 && axis <= m_nCards * kAxesPerCard; }
  bool ValidBit(int card, int bit, int bits) const;
  bool Active(const Axis& a, Signal signal, double stage, int dir) const;
  bool LimitAhead(const Axis& a, int dir, double stage) const;
  bool StopsAt(const Axis& a, const Motion& m, int dir, double stage) const;
  bool AlarmStops(const Axis& a) const;
  double PositionAt(const Motion& m, int k, double s) const;
  int StartMotion(Motion& m);
  void StepAll();
  void StepMotion(Motion& m);
  void UpdateSpeed(Motion& m);
  void End(Motion& m);

  int m_nCards;
  std::vector<Axis> m_Axes;
  std::vector<Motion> m_Motions;  // one slot per axis, used by the move's first axis
  std::vector<int> m_Inputs;      // levels, card-major
  std::vector<int> m_Outputs;     // levels, card-major
  double m_dbVectorConSpeed = 1000;
  double m_dbVectorStart = 1000, m_dbVectorMax = 10000, m_dbVectorAccel = 100000;
  double m_dbEllipseRatio = 1;
  bool m_bListOpen = false;

  bool m_bStepped = false;
  std::int64_t m_nNowMicros = 0;   // the clock
  std::int64_t m_nDoneMicros = 0;  // motion worked out up to here (whole steps)
  std::chrono::steady_clock::time_point m_MonotonicBase;
  std::int64_t m_nMonotonicBaseMicros = 0;

  bool m_bLogging = false;
  std::string m_strLog;
};

// The library's one simulator, built on first use with the configured number of cards, and the
// lock that protects it.
std::mutex& SimulatorLock();
CCardSimulator& Simulator();

// Cards configured for the library: VEXO_SIM_CARDS in the environment, else the first number in
// the file sim_cards.txt beside the library, else 2; a value outside 1 to 4 is reported on the
// error stream and passed over.
int ConfiguredCardCount();

}  // namespace cardsim
