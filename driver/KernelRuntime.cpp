// What the compiler's output needs of a runtime in the kernel: allocation over the non-paged pool.
// The user-space build takes these from the standard library.
#ifdef _WIN32
#include "driver/Kernel.h"

void* operator new(size_t bytes) { return ExAllocatePoolWithTag(NonPagedPool, bytes, DRAVO_POOL_TAG); }
void* operator new[](size_t bytes) {
  return ExAllocatePoolWithTag(NonPagedPool, bytes, DRAVO_POOL_TAG);
}
void operator delete(void* block) noexcept {
  if (block) ExFreePool(block);
}
void operator delete[](void* block) noexcept {
  if (block) ExFreePool(block);
}
void operator delete(void* block, size_t) noexcept {
  if (block) ExFreePool(block);
}
void operator delete[](void* block, size_t) noexcept {
  if (block) ExFreePool(block);
}
#endif
