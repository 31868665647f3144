// Non-paged pool over the process heap, with fault injection: the n-th allocation from a chosen
// moment fails, so that a test can fail every allocation site of a driver in turn.
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/kernel/Bench.h"
#include "platform/kernel/KernelInternal.h"

namespace {
std::atomic<unsigned> g_allocations{0};  // attempted since the last reset
std::atomic<unsigned> g_failAt{0};       // 1-based allocation to fail; 0 none
std::atomic<bool> g_failed{false};
std::atomic<long> g_live{0};

std::mutex g_faultMutex;  // protects g_faults
std::vector<std::string> g_faults;

// Every block carries its size in front, so that frees can be checked.
struct BlockHeader {
  SIZE_T bytes;
  ULONG magic;
  ULONG pad;
};
constexpr ULONG kMagic = 0x6c6f6f50;
constexpr ULONG kFreed = 0x65657246;
}  // namespace

namespace kernel {

void* PoolAllocate(SIZE_T bytes) {
  unsigned n = g_allocations.fetch_add(1) + 1;
  if (n == g_failAt.load()) {
    g_failed = true;
    return nullptr;
  }
  auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + bytes));
  if (!header) return nullptr;
  header->bytes = bytes;
  header->magic = kMagic;
  g_live.fetch_add(1);
  return header + 1;
}

void PoolFree(void* block) {
  if (!block) {
    RecordFault("pool: free of a null block");
    return;
  }
  BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
  if (header->magic != kMagic) {
    RecordFault("pool: free of a block that is not allocated");
    return;
  }
  header->magic = kFreed;
  g_live.fetch_sub(1);
  std::free(header);
}

void RecordFault(const std::string& text) {
  std::lock_guard<std::mutex> lock(g_faultMutex);
  g_faults.push_back(text);
}

}  // namespace kernel

namespace kernel::bench {
void ResetPoolFailures() {
  g_failAt = 0;
  g_failed = false;
  g_allocations = 0;
}
void FailNthAllocation(unsigned n) {
  g_allocations = 0;
  g_failed = false;
  g_failAt = n;
}
unsigned AllocationCount() { return g_allocations.load(); }
bool PlannedFailureHappened() { return g_failed.load(); }
long LiveAllocations() { return g_live.load(); }
std::vector<std::string> KernelFaults() {
  std::lock_guard<std::mutex> lock(g_faultMutex);
  return g_faults;
}
void ClearKernelFaults() {
  std::lock_guard<std::mutex> lock(g_faultMutex);
  g_faults.clear();
}
}  // namespace kernel::bench

// Non-paged pool is for callers at dispatch level or below, paged pool below dispatch level.
PVOID ExAllocatePoolWithTag(POOL_TYPE type, SIZE_T bytes, ULONG) {
  kernel::CheckIrqlAtMost("ExAllocatePoolWithTag", type == PagedPool ? APC_LEVEL : DISPATCH_LEVEL);
  return kernel::PoolAllocate(bytes);
}
PVOID ExAllocatePool(POOL_TYPE type, SIZE_T bytes) {
  kernel::CheckIrqlAtMost("ExAllocatePool", type == PagedPool ? APC_LEVEL : DISPATCH_LEVEL);
  return kernel::PoolAllocate(bytes);
}
VOID ExFreePool(PVOID block) {
  kernel::CheckIrqlAtMost("ExFreePool", DISPATCH_LEVEL);
  kernel::PoolFree(block);
}
VOID ExFreePoolWithTag(PVOID block, ULONG) {
  kernel::CheckIrqlAtMost("ExFreePoolWithTag", DISPATCH_LEVEL);
  kernel::PoolFree(block);
}

VOID RtlInitUnicodeString(PUNICODE_STRING destination, PCWSTR source) {
  SIZE_T length = 0;
  if (source)
    while (source[length]) ++length;
  destination->Buffer = const_cast<PWSTR>(source);
  destination->Length = static_cast<USHORT>(length * sizeof(WCHAR));
  destination->MaximumLength = static_cast<USHORT>(source ? (length + 1) * sizeof(WCHAR) : 0);
}

VOID RtlFreeUnicodeString(PUNICODE_STRING string) {
  if (string->Buffer) kernel::PoolFree(string->Buffer);
  string->Buffer = nullptr;
  string->Length = 0;
  string->MaximumLength = 0;
}
