// The card library ZRV32: every name of its list, over the library's card simulator.
#include "platform/cards/CardCalls.h"

DEFINE_CARD_LIBRARY_EXPORTS(ZRV32_FUNCTIONS, cardfn::pulses, int, 1)
