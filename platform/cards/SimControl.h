// Control functions of the card simulator that stands behind the card libraries ZRV31, ZRV32 and
// ZRV4410. Each library exports them beside its card functions, and each acts on that library's own
// simulator; they are looked up by name on the library's handle (for the program's libraries, the
// handle that the dispatcher's wrapper holds, e.g. g_CardDispatcher.m_Zrv32Lib.m_hModule).
//
// Axis numbers are 1-based across the cards, card and bit numbers 1-based. Functions with an int
// result give 0 on success and -1 for a bad argument (nothing changes then). Positions are in
// pulses of the stage's own coordinate, which is the position counter's until reset_pos.
#pragma once

#include "platform/win32/Module.h"

// X(result, name, (parameters)) for every control function.
#define SIM_CONTROL_FUNCTIONS(X)                                                              \
  /* Brings every card to its power-on state and the machine to its defaults (switches, slip, \
     inputs) and empties the call log; the card count, the clock and logging stay as set. */  \
  X(void, sim_reset, ())                                                                      \
  /* 1 to 4 cards of four axes; resets as sim_reset does. */                                  \
  X(int, sim_set_card_count, (int cards))                                                     \
  X(int, sim_card_count, ())                                                                  \
  /* 1: the clock stands still and moves only by sim_step_clock; 0: it follows the monotonic  \
     clock again from where it stands. */                                                     \
  X(void, sim_use_stepped_clock, (int on))                                                    \
  /* Moves the clock forward by that many seconds (whole microseconds; negative is ignored)   \
     and works out the motion up to then, one millisecond at a time while anything moves. */  \
  X(void, sim_step_clock, (double seconds))                                                   \
  /* The clock in seconds. */                                                                 \
  X(double, sim_clock, ())                                                                    \
  /* 1: every card call is logged from now on; 0: no more logging. Off at start. */           \
  X(void, sim_enable_log, (int on))                                                           \
  /* The calls logged since the last take, one "name(arg,arg,...)" line each, and forgets     \
     them. Integers as they are, doubles with "%.17g" and ".0" when whole, pointers as "p".   \
     The text stays valid in the calling thread until its next take. */                       \
  X(const char*, sim_take_log, ())                                                            \
  /* The encoder of the axis counts only (1 - slip) of every movement from now on. */         \
  X(int, sim_set_encoder_slip, (int axis, double slip))                                       \
  /* The mechanism drifts: the encoder changes by counts, the position counter does not. */   \
  X(int, sim_shift_encoder, (int axis, int counts))                                           \
  /* The negative limit switch is actuated at or below negLimit, the positive one at or above \
     posLimit, the origin switch from originLow to originHigh (an infinity places no switch). \
     Defaults: -200000, 200000, -40000 to -39000. */                                          \
  X(int, sim_place_switches,                                                                  \
    (int axis, double negLimit, double posLimit, double originLow, double originHigh))        \
  /* Actuates (1) or releases (0) the slow-down (kSimSlowDown) or alarm (kSimAlarm) input. */ \
  X(int, sim_set_axis_input, (int axis, int input, int actuated))                             \
  /* Level 0 or 1 of a standard input (1 to 18); all are 1 at power-on. */                    \
  X(int, sim_set_input, (int card, int bit, int level))                                       \
  /* Level of an output (1 to 24), -1 for a bad card or bit; all are 1 at power-on. */        \
  X(int, sim_get_output, (int card, int bit))                                                 \
  /* Where the stage of the axis stands, in its own coordinate; 0 for a bad axis. */          \
  X(double, sim_stage_position, (int axis))

// Inputs for sim_set_axis_input.
constexpr int kSimSlowDown = 2;
constexpr int kSimAlarm = 3;

namespace simctl {
#define SIM_CONTROL_POINTER_TYPE(result, name, params) using name = result(*) params;
SIM_CONTROL_FUNCTIONS(SIM_CONTROL_POINTER_TYPE)
#undef SIM_CONTROL_POINTER_TYPE
}  // namespace simctl

// Every control function of one library, looked up on its handle; an entry is null where the
// handle is null or lacks the name.
struct CSimControl {
  explicit CSimControl(HMODULE module) {
#define SIM_CONTROL_BIND(result, name, params) \
  name = reinterpret_cast<simctl::name>(GetProcAddress(module, #name));
    SIM_CONTROL_FUNCTIONS(SIM_CONTROL_BIND)
#undef SIM_CONTROL_BIND
  }
  // True when every entry was found.
  bool Complete() const {
    bool all = true;
#define SIM_CONTROL_FOUND(result, name, params) all = all && name != nullptr;
    SIM_CONTROL_FUNCTIONS(SIM_CONTROL_FOUND)
#undef SIM_CONTROL_FOUND
    return all;
  }

#define SIM_CONTROL_ENTRY(result, name, params) simctl::name name = nullptr;
  SIM_CONTROL_FUNCTIONS(SIM_CONTROL_ENTRY)
#undef SIM_CONTROL_ENTRY
};
