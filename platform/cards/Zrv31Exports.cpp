// The card library ZRV31: every name of its list, over the library's card simulator.
#include "platform/cards/CardCalls.h"

DEFINE_CARD_LIBRARY_EXPORTS(ZRV31_FUNCTIONS, cardfn::pulses, int, 0)
