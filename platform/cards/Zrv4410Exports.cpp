// The card library ZRV4410: every name of its list, over the library's card simulator.
#include "platform/cards/CardCalls.h"

DEFINE_CARD_LIBRARY_EXPORTS(ZRV4410_FUNCTIONS, cardfn::real, double, 2)
