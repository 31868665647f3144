// The card dispatcher: the one way to the cards. g_CardDispatcher holds the card model code and
// one library wrapper per model, and offers one operation per card function that Vexo calls,
// named as the library function. Each operation calls the configured model's function and returns
// its result unchanged.
//
// A value that the cards cannot take never reaches them: an operation whose double argument is
// not finite or lies beyond the 32-bit pulse range, or whose speed (the speed of set_maxspeed,
// set_conspeed and set_vector_conspeed, the start-up and maximum speeds of set_profile and
// set_vector_profile) is below 0 or above the pulse limit, calls nothing and returns
// kRefusedValue.
//
// Results: kNoFunction (-100; get_rate -100.0) for a model that lacks the function or whose
// library did not bind it; checkin_bit gives -1 for an unknown model code; get_encoder gives 0
// where it calls nothing. Distances are doubles here; ZRV31 and ZRV32 receive them rounded to
// whole pulses, halves away from zero. Called from the GUI thread and the motion tick without a
// lock: the wrappers do not change after construction and m_nCardType is atomic.
#pragma once

#include <atomic>

#include "core/CardLibraries.h"
#include "platform/cards/CardFunctions.h"

class CCardDispatcher {
 public:
  static constexpr int kNoFunction = -100;
  // The result of an operation refused for its values: nothing was called.
  static constexpr int kRefusedValue = -101;

  // Builds the wrappers in the order ZRV31, ZRV32, ZRV4410 (each loads its library); model 1.
  CCardDispatcher();
  virtual ~CCardDispatcher();
  CCardDispatcher(const CCardDispatcher&) = delete;
  CCardDispatcher& operator=(const CCardDispatcher&) = delete;

#define CARD_DISPATCHER_DECLARE(result, name, params, args) result name params;
  CARD_CALLED_FUNCTIONS(CARD_DISPATCHER_DECLARE, double)
#undef CARD_DISPATCHER_DECLARE

  // A distance in pulses as ZRV31 and ZRV32 take it: rounded half away from zero, held to the
  // 32-bit range (the operations refuse any value beyond it before it comes here).
  static int RoundDistance(double x);

  // Card model code: 0 ZRV31, 1 ZRV32, 2 ZRV4410, any other value unknown. Written only by card
  // initialisation.
  std::atomic<int> m_nCardType{1};
  CZrv31Lib m_Zrv31Lib;
  CZrv32Lib m_Zrv32Lib;
  CZrv4410Lib m_Zrv4410Lib;

 private:
  template <typename Result, typename Body>
  Result Dispatch(Body body);
};

extern CCardDispatcher g_CardDispatcher;
