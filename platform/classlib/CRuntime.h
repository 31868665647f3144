// The C run-time's pseudo-random generator as the program's windows rely on it: values from 0
// to 32767, the same sequence for the same seed, seed 1 until srand is called. Each thread has
// its own sequence.
#pragma once

namespace crt {
inline constexpr int kRandMax = 32767;
int rand();
void srand(unsigned seed);
}  // namespace crt
