// The kernel interface of the driver: the system's own driver-model header when built for
// Windows, the user-space kernel of platform/kernel otherwise. Driver sources include this and
// nothing else of the system.
#pragma once

#ifdef _WIN32
// The compiler's intrinsics header defines these two itself; keep the kernel header's copies out.
#define __INTRINSIC_DEFINED_InterlockedBitTestAndSet
#define __INTRINSIC_DEFINED_InterlockedBitTestAndReset
#include <wdm.h>
#if defined(_M_AMD64) || defined(__x86_64__)
// The kernel header declares the full fence for 32-bit builds only.
#ifndef KeMemoryBarrier
#define KeMemoryBarrier() __atomic_thread_fence(__ATOMIC_SEQ_CST)
#endif
#endif
#else
#include "platform/kernel/Wdm.h"
#endif

#include <stdarg.h>
#include <stdint.h>

#define DRAVO_POOL_TAG 0x6f766144  // pool tag of the driver's blocks
