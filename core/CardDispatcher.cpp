// Dispatch of every card operation to the configured model's library.
#include "core/CardDispatcher.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>

#include "core/MotionValues.h"
#include "core/Units.h"
#include "platform/win32/InitOrder.h"

CCardDispatcher g_CardDispatcher VEXO_INIT_CARD_DISPATCHER;

namespace {

// The operations whose first one or two double arguments are speeds.
constexpr bool SetsSpeed(std::string_view name) {
  return name == "set_maxspeed" || name == "set_conspeed" || name == "set_profile" ||
         name == "set_vector_conspeed" || name == "set_vector_profile";
}

// Every double argument finite and within the 32-bit pulse range; with speeds, the first two
// of them within 0 to the pulse limit.
template <typename... Args>
bool ArgumentsFit(bool speeds, Args... args) {
  int doubles = 0;
  bool fit = true;
  auto check = [&](auto arg) {
    if constexpr (std::is_same_v<decltype(arg), double>) {
      fit = fit && DistanceFits(arg);
      if (speeds && doubles < 2) fit = fit && arg >= 0 && arg <= kPulseLimit;
      ++doubles;
    }
  };
  (check(args), ...);
  (void)check;
  return fit;
}

// Converts one argument of a dispatcher operation to the library's parameter type: a double
// passed where the library takes an integer is a distance in pulses.
template <typename Param, typename Arg>
Param ToLibrary(Arg arg) {
  if constexpr (std::is_same_v<Param, int> && std::is_same_v<Arg, double>)
    return CCardDispatcher::RoundDistance(arg);
  else
    return arg;
}

// Calls a bound entry, converting each argument to the entry's parameter type.
template <typename Result, typename... Params>
auto Entry(Result (*fn)(Params...)) {
  return [fn](auto... args) -> Result { return fn(ToLibrary<Params>(args)...); };
}

// ZRV31 and ZRV32 report the absolute position as a whole number of pulses.
template <typename Lib>
int PulsePosition(Lib& lib, int axis, double* pos) {
  if (lib.get_abs_pos == nullptr) return CCardDispatcher::kNoFunction;
  int pulses = 0;
  int result = lib.get_abs_pos(axis, &pulses);
  if (pos != nullptr) *pos = static_cast<double>(pulses);
  return result;
}

}  // namespace

CCardDispatcher::CCardDispatcher() = default;
CCardDispatcher::~CCardDispatcher() = default;

int CCardDispatcher::RoundDistance(double x) {
  constexpr double kMax = std::numeric_limits<int>::max();
  constexpr double kMin = std::numeric_limits<int>::min();
  if (std::isnan(x)) return 0;
  double r = x > 0 ? std::trunc(x + 0.5) : (x < 0 ? std::trunc(x - 0.5) : 0.0);
  if (r >= kMax) return std::numeric_limits<int>::max();
  if (r <= kMin) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

template <typename Result, typename Body>
Result CCardDispatcher::Dispatch(Body body) {
  switch (m_nCardType.load(std::memory_order_acquire)) {
    case 0: return body(m_Zrv31Lib);
    case 1: return body(m_Zrv32Lib);
    case 2: return body(m_Zrv4410Lib);
    default: return static_cast<Result>(kNoFunction);
  }
}

// The operations that follow the general rule: the model's function if its list has it and the
// library bound it, else kNoFunction.
#define CARD_DISPATCHER_DEFINE(result, name, params, args)                      \
  result CCardDispatcher::name params {                                         \
    constexpr bool speeds = SetsSpeed(#name);                                   \
    if (![](auto... a) { return ArgumentsFit(speeds, a...); } args)             \
      return static_cast<result>(kRefusedValue);                                \
    return Dispatch<result>([&](auto& lib) -> result {                          \
      if constexpr (requires { lib.name; }) {                                   \
        if (lib.name != nullptr) return Entry(lib.name) args;                   \
      }                                                                         \
      return static_cast<result>(kNoFunction);                                  \
    });                                                                         \
  }
CARD_CALLED_FUNCTIONS_GENERAL(CARD_DISPATCHER_DEFINE, double)
#undef CARD_DISPATCHER_DEFINE

int CCardDispatcher::checkin_bit(int card, int bit) {
  switch (m_nCardType.load(std::memory_order_acquire)) {
    case 0: return m_Zrv31Lib.checkin_bit ? m_Zrv31Lib.checkin_bit(card, bit) : kNoFunction;
    case 1: return m_Zrv32Lib.checkin_bit ? m_Zrv32Lib.checkin_bit(card, bit) : kNoFunction;
    case 2: return m_Zrv4410Lib.checkin_bit ? m_Zrv4410Lib.checkin_bit(card, bit) : kNoFunction;
    default: return -1;
  }
}

int CCardDispatcher::get_abs_pos(int axis, double* pos) {
  switch (m_nCardType.load(std::memory_order_acquire)) {
    case 0: return PulsePosition(m_Zrv31Lib, axis, pos);
    case 1: return PulsePosition(m_Zrv32Lib, axis, pos);
    case 2:
      return m_Zrv4410Lib.get_abs_pos ? m_Zrv4410Lib.get_abs_pos(axis, pos) : kNoFunction;
    default: return kNoFunction;
  }
}

// ZRV32 reads every axis's encoder; ZRV4410 only those of the first two axes of each card
// (1, 2, 5, 6); ZRV31 has none. Where nothing is called the count is left as it was.
int CCardDispatcher::get_encoder(int axis, int* count) {
  switch (m_nCardType.load(std::memory_order_acquire)) {
    case 1: return m_Zrv32Lib.get_encoder ? m_Zrv32Lib.get_encoder(axis, count) : 0;
    case 2: {
      int slot = axis % 4;
      if ((slot == 1 || slot == 2) && m_Zrv4410Lib.get_encoder != nullptr)
        return m_Zrv4410Lib.get_encoder(axis, count);
      return 0;
    }
    default: return 0;
  }
}
