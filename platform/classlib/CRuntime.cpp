// The run-time's pseudo-random generator: the linear congruential recurrence of the C language's
// own reference example, 15 bits a value.
#include "platform/classlib/CRuntime.h"

#include <cstdint>

namespace {
thread_local std::uint32_t t_next = 1;  // per thread, like the run-time's own state
}

namespace crt {

int rand() {
  t_next = t_next * 1103515245u + 12345u;
  return static_cast<int>((t_next / 65536u) % 32768u);
}

void srand(unsigned seed) { t_next = seed; }

}  // namespace crt
