// The card functions over the library's simulator, for one model: Dist is the model's distance
// type (int pulses for ZRV31 and ZRV32, double for ZRV4410). A model's exports file defines each
// exported name with DEFINE_CARD_LIBRARY_EXPORTS below; every call then takes the simulator's
// lock, brings the motion up to the clock, logs the call when logging is on, and runs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>

#include "platform/cards/CardFunctions.h"
#include "platform/cards/CardSimulator.h"

// The C linkage keeps the exported name unmangled, and the attribute keeps it visible even when
// the library is built with hidden visibility as the default.
#define VEXO_CARD_EXPORT extern "C" __attribute__((visibility("default")))

namespace cardsim {

// One argument of a logged call: integers as they are, doubles with "%.17g" and ".0" when whole,
// pointers as "p".
inline void AppendArgument(std::string& line, int v) {
  // The longest int, -2147483648, takes 11 characters and the terminator, so it fits.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", v);
  line += buf;
}
// Seventeen significant digits are enough to read back the same double. The added ".0" keeps a
// whole double apart from an int in the log: 3 gives "3.0", 2.5 stays "2.5". Infinities and NaN
// get no suffix.
inline void AppendArgument(std::string& line, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  line += buf;
  if (std::isfinite(v) && v == std::floor(v)) line += ".0";
}
// Neither the address nor what it points to is written, so the line for a call does not change
// from run to run with the caller's buffers.
template <typename T>
void AppendArgument(std::string& line, T*) {
  line += "p";
}

// Calls fn(simulator, args...) as the card function name, under the simulator's lock.
template <typename Result, typename... Params>
auto CardCall(const char* name, Result (*fn)(CCardSimulator&, Params...)) {
  // The parameter types are deduced from fn, less the leading simulator, so the returned callable
  // takes just what the exported function takes. It keeps the name pointer, which must outlive it;
  // the macros below pass string literals.
  return [name, fn](Params... args) -> Result {
    // Held until fn returns, so calls from several threads run one after another. The mutex is not
    // recursive: a function run from here must not call an exported card function, or it would
    // wait for itself.
    std::lock_guard<std::mutex> guard(SimulatorLock());
    CCardSimulator& sim = Simulator();
    // Comes before fn, so that a query answers for the present moment and a new move starts from
    // where the axes are now.
    sim.CatchUp();
    // The line is written before fn runs, so a call that ends in an error is logged as well; the
    // result is not part of it.
    if (sim.Logging()) {
      std::string line = std::string(name) + "(";
      // Suppresses the comma before the first argument; the fold then runs left to right.
      // fast_pmove2 on axes 1 and 2 logs "fast_pmove2(1,100,2,200)" with int distances and
      // "fast_pmove2(1,100.0,2,200.0)" with double ones; without arguments the line is
      // "open_list()".
      bool first = true;
      ((line += first ? "" : ",", first = false, AppendArgument(line, args)), ...);
      sim.AppendLog(line + ")\n");
    }
    return fn(sim, args...);
  };
}

// A function that the program binds but never calls: it does nothing.
inline int Uncalled(CCardSimulator&) { return 0; }

// The library's version numbers for its model (0 ZRV31, 1 ZRV32, 2 ZRV4410).
struct Versions {
  // The library and system versions have three parts; card has the card type first and its three
  // version parts after it.
  int lib[3], sys[3], card[4];
};
// Indexed by the Model parameter of CardCalls, so the order of the rows must follow the model
// codes.
constexpr Versions kVersions[3] = {
    {{1, 3, 1}, {1, 0, 0}, {31, 1, 0, 0}},
    {{1, 3, 2}, {1, 0, 0}, {32, 1, 0, 0}},
    {{4, 4, 10}, {1, 0, 0}, {4410, 1, 0, 0}},
};

// The called card functions for a model with distances of type Dist.
template <typename Dist, int Model>
struct CardCalls {
  using Sim = CCardSimulator;

  // N is deduced from both braced lists, so a call with two axes and three values does not
  // compile. Axis k goes with value k. The simulator takes doubles for every model, and an int
  // distance converts to double without loss.
  template <std::size_t N>
  static int Moves(Sim& s, MoveKind kind, bool fast, const int (&axes)[N],
                   const Dist (&values)[N]) {
    double v[N];
    for (std::size_t k = 0; k < N; ++k) v[k] = static_cast<double>(values[k]);
    return s.Move(kind, fast, axes, v, static_cast<int>(N));
  }
  // As Moves, for the kinds that take a direction instead of a distance: the direction goes
  // unchanged into the value slot of its axis.
  template <std::size_t N>
  static int Dirs(Sim& s, MoveKind kind, bool fast, const int (&axes)[N], const int (&dirs)[N]) {
    double v[N];
    for (std::size_t k = 0; k < N; ++k) v[k] = dirs[k];
    return s.Move(kind, fast, axes, v, static_cast<int>(N));
  }
  // All three pointers are checked before the first write, so a null one leaves the others'
  // targets untouched.
  static int Version(const int (&from)[3], int* a, int* b, int* c) {
    if (a == nullptr || b == nullptr || c == nullptr) return Sim::kError;
    *a = from[0];
    *b = from[1];
    *c = from[2];
    return 0;
  }

  static int auto_set(Sim& s) { return s.AutoSet(); }
  static int init_board(Sim& s) { return s.InitBoard(); }
  static int set_maxspeed(Sim& s, int axis, double v) { return s.SetMaxSpeed(axis, v); }
  static int set_conspeed(Sim& s, int axis, double v) { return s.SetConSpeed(axis, v); }
  static int set_profile(Sim& s, int axis, double start, double max, double acc) {
    return s.SetProfile(axis, start, max, acc);
  }
  static int set_vector_conspeed(Sim& s, double v) { return s.SetVectorConSpeed(v); }
  static int set_vector_profile(Sim& s, double start, double max, double acc) {
    return s.SetVectorProfile(start, max, acc);
  }
  // ZRV4410 has no reset_enc_pos: its reset_pos zeroes the encoder count too.
  static int reset_pos(Sim& s, int axis) {
    // Compiled in only for model code 2. The result of this call is dropped; the caller gets that
    // of the position reset.
    if constexpr (Model == 2) s.ResetEncoder(axis);
    return s.ResetPosition(axis);
  }
  static int reset_enc_pos(Sim& s, int axis) { return s.ResetEncoder(axis); }
  // Modes are accepted for a present axis and change nothing in the simulation.
  static int set_encoder_mode(Sim& s, int axis, int, int, int) { return s.CheckAxis(axis); }
  static int set_outmode(Sim& s, int axis, int, int) { return s.CheckAxis(axis); }
  static int set_home_mode(Sim& s, int axis, int) { return s.CheckAxis(axis); }
  static int set_getpos_mode(Sim& s, int axis, int) { return s.CheckAxis(axis); }
  // The input constants used by these four must match those of the logic setters and the check
  // functions below, or a caller would enable one signal and read another.
  static int enable_sd(Sim& s, int axis, int flag) { return s.Enable(axis, kSlowDown, flag); }
  static int enable_el(Sim& s, int axis, int flag) { return s.Enable(axis, kLimit, flag); }
  static int enable_org(Sim& s, int axis, int flag) { return s.Enable(axis, kOrigin, flag); }
  static int enable_alm(Sim& s, int axis, int flag) { return s.Enable(axis, kAlarm, flag); }
  static int set_sd_logic(Sim& s, int axis, int level) {
    return s.SetLogic(axis, kSlowDown, level);
  }
  static int set_el_logic(Sim& s, int axis, int level) { return s.SetLogic(axis, kLimit, level); }
  static int set_org_logic(Sim& s, int axis, int level) { return s.SetLogic(axis, kOrigin, level); }
  static int set_alm_logic(Sim& s, int axis, int level) { return s.SetLogic(axis, kAlarm, level); }

  // Throughout the moves, con_ passes false for fast and fast_ passes true; the kind and the
  // argument order are otherwise the same.
  static int con_pmove(Sim& s, int a, Dist d) {
    return Moves(s, MoveKind::kPoint, false, {a}, {d});
  }
  static int fast_pmove(Sim& s, int a, Dist d) {
    return Moves(s, MoveKind::kPoint, true, {a}, {d});
  }
  // The signature interleaves axes and distances, while Moves wants them apart: (1, 100, 2, -50)
  // becomes axes {1, 2} and values {100, -50}. Both lists must keep the same order, or a distance
  // goes to the wrong axis.
  static int con_pmove2(Sim& s, int a1, Dist d1, int a2, Dist d2) {
    return Moves(s, MoveKind::kPoint, false, {a1, a2}, {d1, d2});
  }
  static int fast_pmove2(Sim& s, int a1, Dist d1, int a2, Dist d2) {
    return Moves(s, MoveKind::kPoint, true, {a1, a2}, {d1, d2});
  }
  static int con_pmove3(Sim& s, int a1, Dist d1, int a2, Dist d2, int a3, Dist d3) {
    return Moves(s, MoveKind::kPoint, false, {a1, a2, a3}, {d1, d2, d3});
  }
  static int fast_pmove3(Sim& s, int a1, Dist d1, int a2, Dist d2, int a3, Dist d3) {
    return Moves(s, MoveKind::kPoint, true, {a1, a2, a3}, {d1, d2, d3});
  }
  static int con_pmove4(Sim& s, int a1, Dist d1, int a2, Dist d2, int a3, Dist d3, int a4,
                        Dist d4) {
    return Moves(s, MoveKind::kPoint, false, {a1, a2, a3, a4}, {d1, d2, d3, d4});
  }
  static int fast_pmove4(Sim& s, int a1, Dist d1, int a2, Dist d2, int a3, Dist d3, int a4,
                         Dist d4) {
    return Moves(s, MoveKind::kPoint, true, {a1, a2, a3, a4}, {d1, d2, d3, d4});
  }
  // Takes the same arguments as con_pmove2; only the kind tells the simulator that the axes move
  // as one line.
  static int con_line2(Sim& s, int a1, Dist d1, int a2, Dist d2) {
    return Moves(s, MoveKind::kLine, false, {a1, a2}, {d1, d2});
  }
  static int fast_line2(Sim& s, int a1, Dist d1, int a2, Dist d2) {
    return Moves(s, MoveKind::kLine, true, {a1, a2}, {d1, d2});
  }
  static int con_line3(Sim& s, int a1, Dist d1, int a2, Dist d2, int a3, Dist d3) {
    return Moves(s, MoveKind::kLine, false, {a1, a2, a3}, {d1, d2, d3});
  }
  static int fast_line3(Sim& s, int a1, Dist d1, int a2, Dist d2, int a3, Dist d3) {
    return Moves(s, MoveKind::kLine, true, {a1, a2, a3}, {d1, d2, d3});
  }
  static int con_line4(Sim& s, int a1, Dist d1, int a2, Dist d2, int a3, Dist d3, int a4, Dist d4) {
    return Moves(s, MoveKind::kLine, false, {a1, a2, a3, a4}, {d1, d2, d3, d4});
  }
  static int fast_line4(Sim& s, int a1, Dist d1, int a2, Dist d2, int a3, Dist d3, int a4,
                        Dist d4) {
    return Moves(s, MoveKind::kLine, true, {a1, a2, a3, a4}, {d1, d2, d3, d4});
  }
  static int open_list(Sim& s) { return s.OpenList(); }
  static int close_list(Sim& s) { return s.CloseList(); }
  // The arc does not go through Moves: its centre and angle are doubles for every model, whatever
  // Dist is.
  static int arc_center(Sim& s, int a1, int a2, double c1, double c2, double angle) {
    return s.MoveArc(false, a1, a2, c1, c2, angle);
  }
  static int fast_arc_center(Sim& s, int a1, int a2, double c1, double c2, double angle) {
    return s.MoveArc(true, a1, a2, c1, c2, angle);
  }
  static int set_ellipse_ratio(Sim& s, double ratio) { return s.SetEllipseRatio(ratio); }
  // A home move carries a direction, not a distance, so it goes through Dirs.
  static int fast_hmove(Sim& s, int a, int dir) {
    return Dirs(s, MoveKind::kHome, true, {a}, {dir});
  }
  static int fast_hmove4(Sim& s, int a1, int r1, int a2, int r2, int a3, int r3, int a4, int r4) {
    return Dirs(s, MoveKind::kHome, true, {a1, a2, a3, a4}, {r1, r2, r3, r4});
  }
  static int con_vmove(Sim& s, int a, int dir) {
    return Dirs(s, MoveKind::kContinuous, false, {a}, {dir});
  }
  static int fast_vmove(Sim& s, int a, int dir) {
    return Dirs(s, MoveKind::kContinuous, true, {a}, {dir});
  }
  static int con_vmove2(Sim& s, int a1, int r1, int a2, int r2) {
    return Dirs(s, MoveKind::kContinuous, false, {a1, a2}, {r1, r2});
  }
  static int fast_vmove2(Sim& s, int a1, int r1, int a2, int r2) {
    return Dirs(s, MoveKind::kContinuous, true, {a1, a2}, {r1, r2});
  }
  static int con_vmove3(Sim& s, int a1, int r1, int a2, int r2, int a3, int r3) {
    return Dirs(s, MoveKind::kContinuous, false, {a1, a2, a3}, {r1, r2, r3});
  }
  static int fast_vmove3(Sim& s, int a1, int r1, int a2, int r2, int a3, int r3) {
    return Dirs(s, MoveKind::kContinuous, true, {a1, a2, a3}, {r1, r2, r3});
  }
  static int con_vmove4(Sim& s, int a1, int r1, int a2, int r2, int a3, int r3, int a4, int r4) {
    return Dirs(s, MoveKind::kContinuous, false, {a1, a2, a3, a4}, {r1, r2, r3, r4});
  }
  static int fast_vmove4(Sim& s, int a1, int r1, int a2, int r2, int a3, int r3, int a4, int r4) {
    return Dirs(s, MoveKind::kContinuous, true, {a1, a2, a3, a4}, {r1, r2, r3, r4});
  }
  // The flag is true for a sudden stop and false for a decelerating one, here and in the two list
  // stops, which name no axis.
  static int sudden_stop(Sim& s, int axis) { return s.Stop(axis, true); }
  static int decel_stop(Sim& s, int axis) { return s.Stop(axis, false); }
  static int sudden_stop_list(Sim& s) { return s.StopInterpolated(true); }
  static int decel_stop_list(Sim& s) { return s.StopInterpolated(false); }
  // Pausing is not simulated.
  static int move_pause(Sim&, int) { return 0; }
  // Returns 0 for any axis number, even an absent one, unlike the mode setters above, which check
  // the axis.
  static int move_resume(Sim&, int) { return 0; }
  static int outport_bit(Sim& s, int card, int bit, int level) {
    return s.WriteOutput(card, bit, level);
  }
  static int checkin_bit(Sim& s, int card, int bit) { return s.ReadInput(card, bit); }
  // The speed is the return value itself, so CardCall deduces double as its result type here.
  static double get_rate(Sim& s, int axis) { return s.Speed(axis); }
  // Any failure, whether from the simulator or a null pointer, comes back as kError, and *pos is
  // then left as it was.
  static int get_abs_pos(Sim& s, int axis, Dist* pos) {
    double p = 0;
    int result = s.Position(axis, &p);
    if (result != 0 || pos == nullptr) return Sim::kError;
    // Converting a double outside the int range is undefined, so the value is clamped after
    // rounding and before the cast: 3000000000 becomes 2147483647. Rounding takes halves away from
    // zero, so 2.5 gives 3 and -2.5 gives -3. The double model stores the position unrounded.
    if constexpr (std::is_same_v<Dist, int>)
      *pos = static_cast<int>(std::clamp(std::round(p), -2147483648.0, 2147483647.0));
    else
      *pos = p;
    return 0;
  }
  static int get_encoder(Sim& s, int axis, int* count) { return s.EncoderCount(axis, count); }
  static int check_done(Sim& s, int axis) { return s.Done(axis); }
  static int check_limit(Sim& s, int axis) { return s.Limit(axis); }
  static int check_home(Sim& s, int axis) { return s.Input(axis, kOrigin); }
  static int check_SD(Sim& s, int axis) { return s.Input(axis, kSlowDown); }
  static int check_alarm(Sim& s, int axis) { return s.Input(axis, kAlarm); }
  static int get_cur_dir(Sim& s, int axis) { return s.Direction(axis); }
  // Input filters and encoder settings of the model that the simulation does not need.
  static int enable_input_mode(Sim&, int, int) { return 0; }
  static int set_im_deadband(Sim&, int, int, int) { return 0; }
  static int set_steps_pr(Sim&, int, int) { return 0; }
  static int set_enc_thread(Sim&, int, int) { return 0; }
  static int get_lib_ver(Sim&, int* a, int* b, int* c) {
    return Version(kVersions[Model].lib, a, b, c);
  }
  static int get_sys_ver(Sim&, int* a, int* b, int* c) {
    return Version(kVersions[Model].sys, a, b, c);
  }
  static int get_card_ver(Sim& s, int card, int* type, int* a, int* b, int* c) {
    // Cards count from 1: with two cards, 1 and 2 pass while 0 and 3 give kError. The type pointer
    // is checked here because Version looks only at the other three.
    if (card < 1 || card > s.CardCount() || type == nullptr) return Sim::kError;
    // A reference to the whole array, with the card type at index 0.
    const int(&v)[4] = kVersions[Model].card;
    *type = v[0];
    // The braces build a temporary array of the three version parts, which lives until Version has
    // returned.
    return Version({v[1], v[2], v[3]}, a, b, c);
  }
};

}  // namespace cardsim

// Defines the exports of one model's library: every name of LIST (a list of CardFunctions.h)
// and nothing more. FN is the model's pointer types, DIST its distance type, MODEL its code.
// A called name first gets its exported declaration from FN, so that its definition below, made
// from the signatures of CARD_CALLED_FUNCTIONS, must match it exactly; called functions that the
// model lacks are defined too but stay hidden.
#define CARD_EXPORT_DECLARE(name) VEXO_CARD_EXPORT std::remove_pointer_t<CardModelFn::name> name;
// Stands in for the half of a LIST that a pass does not want, since a LIST takes one macro for
// called names and one for uncalled ones.
#define CARD_EXPORT_SKIP(name)
// params and args arrive with their own parentheses, so args directly after CardCall(...) calls
// the returned lambda at once. The definition carries no visibility attribute: an exported name
// has it from the declaration made before.
#define CARD_EXPORT_CALLED(result, name, params, args)                                             \
  extern "C" result name params {                                                                  \
    return cardsim::CardCall(#name, &cardsim::CardCalls<CardModelDist, CardModelCode>::name) args; \
  }
// Goes through CardCall like the rest, so it too takes the lock, advances the motion and is
// logged, as "name()". A C symbol carries no signature, so the program can bind it under whatever
// type it declares.
#define CARD_EXPORT_UNCALLED(name) \
  VEXO_CARD_EXPORT int name() { return cardsim::CardCall(#name, &cardsim::Uncalled)(); }
// Fails the build, with the function's name as the message, when a called export differs from the
// model's pointer type.
#define CARD_EXPORT_CHECK_TYPE(name) \
  static_assert(std::is_same_v<decltype(&::name), CardModelFn::name>, #name);

// Use once per source file, at global scope: it defines fixed names that the macros above rely on,
// and the type check looks the functions up there. The order matters. The aliases come first, then
// the exported declarations, so that the definitions after them inherit visibility and are held to
// the model's signatures; the type check comes last, when every name exists.
#define DEFINE_CARD_LIBRARY_EXPORTS(LIST, FN, DIST, MODEL) \
  using CardModelFn = FN;                                  \
  using CardModelDist = DIST;                              \
  constexpr int CardModelCode = MODEL;                     \
  LIST(CARD_EXPORT_DECLARE, CARD_EXPORT_SKIP)              \
  CARD_CALLED_FUNCTIONS(CARD_EXPORT_CALLED, CardModelDist) \
  LIST(CARD_EXPORT_SKIP, CARD_EXPORT_UNCALLED)             \
  LIST(CARD_EXPORT_CHECK_TYPE, CARD_EXPORT_SKIP)
