// The control functions of the library's card simulator (declared in SimControl.h).
#include "platform/cards/SimControl.h"

#include <string>
#include <type_traits>

#include "platform/cards/CardCalls.h"
#include "platform/cards/TakenText.h"

// Exports the simulator's control functions as thin wrappers: each hands a lambda to
// WithSimulator, which locks, brings the motion up to date and returns what the simulator's method
// returns. Argument checks are left to those methods. Compile-time checks at both ends tie the
// file to SimControl.h, first the input numbers and last the function types.
static_assert(kSimSlowDown == cardsim::kSlowDown && kSimAlarm == cardsim::kAlarm);

namespace {

// Runs body(simulator) under the simulator's lock, with the motion brought up to the clock.
template <typename Body>
auto WithSimulator(Body body) {
  // Taken before Simulator(), so construction on first use is covered too. The mutex is not
  // recursive: a body must not call another sim_ function.
  std::lock_guard<std::mutex> guard(cardsim::SimulatorLock());
  cardsim::CCardSimulator& sim = cardsim::Simulator();
  // Must precede the body, so that a new slip or switch place does not act on movement that was
  // already due.
  sim.CatchUp();
  return body(sim);
}

using Sim = cardsim::CCardSimulator;

}  // namespace

VEXO_CARD_EXPORT void sim_reset() {
  WithSimulator([](Sim& s) { s.Reset(); });
}

VEXO_CARD_EXPORT int sim_set_card_count(int cards) {
  return WithSimulator([&](Sim& s) { return s.SetCardCount(cards); });
}

VEXO_CARD_EXPORT int sim_card_count() {
  return WithSimulator([](Sim& s) { return s.CardCount(); });
}

VEXO_CARD_EXPORT void sim_use_stepped_clock(int on) {
  // Real time that passed before the switch to stepping still counts, because CatchUp has run by
  // then.
  WithSimulator([&](Sim& s) { s.UseSteppedClock(on != 0); });
}

VEXO_CARD_EXPORT void sim_step_clock(double seconds) {
  WithSimulator([&](Sim& s) { s.StepClock(seconds); });
}

VEXO_CARD_EXPORT double sim_clock() {
  return WithSimulator([](Sim& s) { return s.ClockSeconds(); });
}

VEXO_CARD_EXPORT void sim_enable_log(int on) {
  WithSimulator([&](Sim& s) { s.EnableLog(on != 0); });
}

VEXO_CARD_EXPORT const char* sim_take_log() {
  // The lock is already released when KeepTakenText runs; TakeLog returned a string of its own,
  // which later logging cannot change.
  return cardsim::KeepTakenText(WithSimulator([](Sim& s) { return s.TakeLog(); }));
}

VEXO_CARD_EXPORT int sim_set_encoder_slip(int axis, double slip) {
  return WithSimulator([&](Sim& s) { return s.SetEncoderSlip(axis, slip); });
}

VEXO_CARD_EXPORT int sim_shift_encoder(int axis, int counts) {
  return WithSimulator([&](Sim& s) { return s.ShiftEncoder(axis, counts); });
}

VEXO_CARD_EXPORT int sim_place_switches(int axis, double negLimit, double posLimit,
                                        double originLow, double originHigh) {
  return WithSimulator(
      [&](Sim& s) { return s.PlaceSwitches(axis, negLimit, posLimit, originLow, originHigh); });
}

VEXO_CARD_EXPORT int sim_set_axis_input(int axis, int input, int actuated) {
  return WithSimulator([&](Sim& s) { return s.SetAxisInput(axis, input, actuated); });
}

VEXO_CARD_EXPORT int sim_set_input(int card, int bit, int level) {
  return WithSimulator([&](Sim& s) { return s.SetInput(card, bit, level); });
}

VEXO_CARD_EXPORT int sim_get_output(int card, int bit) {
  return WithSimulator([&](Sim& s) { return s.Output(card, bit); });
}

VEXO_CARD_EXPORT double sim_stage_position(int axis) {
  return WithSimulator([&](Sim& s) { return s.StagePosition(axis); });
}

// Each definition has the type that SimControl.h gives its users.
#define SIM_CONTROL_CHECK_TYPE(result, name, params) \
  static_assert(std::is_same_v<decltype(&::name), simctl::name>, #name);
// Callers cast an address found by name, so a differing parameter type would otherwise show only
// at the call.
SIM_CONTROL_FUNCTIONS(SIM_CONTROL_CHECK_TYPE)
#undef SIM_CONTROL_CHECK_TYPE
