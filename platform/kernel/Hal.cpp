// The hardware layer: mapping a card's register memory, register and port access over the
// simulated cards of the bench, and interrupts with their locks. An access outside every mapped
// range or port range is noted as a fault of the driver and reads as all ones.
#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "platform/kernel/Bench.h"
#include "platform/kernel/KernelInternal.h"

namespace {
// Ties the addresses, port numbers and interrupt vectors a driver uses to the simulated cards
// through tables filled from the bus side. A mapping hands out a pointer into the space's own
// bytes, and each register access turns that pointer back into a space and offset, so a card
// model's overrides see it. An interrupt needs its line added before it can be connected, and must
// be connected before raising it has an effect. Where both locks are needed, g_serviceMutex comes
// before g_halMutex, and g_halMutex is released before a card model or service routine is called,
// so these may call back into this layer.
struct IoSpace {
  ULONGLONG physical;
  ULONG length;
  kernel::bench::RegisterSpace* space;
  bool failMapping;
};
struct Mapping {
  UCHAR* base;
  SIZE_T bytes;
  kernel::bench::RegisterSpace* space;
  ULONG offset;  // of base within the space
};
struct PortRange {
  ULONG base;
  ULONG length;
  kernel::bench::PortSpace* space;
};

std::mutex g_halMutex;  // protects the four tables below
std::vector<IoSpace> g_spaces;
std::vector<Mapping> g_mappings;
std::vector<PortRange> g_ports;
struct Line {
  ULONG vector;
  bool failConnect;
};
std::vector<Line> g_lines;
}  // namespace

// The lock field points either to the driver's own spin lock or to ownLock, so users of the object
// go through lock and need not know which.
struct KINTERRUPT {
  PKSERVICE_ROUTINE service;
  PVOID context;
  PKSPIN_LOCK lock;
  KSPIN_LOCK ownLock;
  KIRQL syncIrql;
  ULONG vector;
};

namespace {
std::vector<PKINTERRUPT> g_interrupts;  // connected; guarded by g_halMutex
// Held shared while a service routine runs, exclusively while an interrupt is disconnected:
// a disconnect waits for a service routine running on another processor, as the kernel's does.
std::shared_mutex g_serviceMutex;

// The register space and offset of a mapped address, or null.
kernel::bench::RegisterSpace* Find(const volatile void* address, SIZE_T width, ULONG* offset) {
  auto* p = reinterpret_cast<const UCHAR*>(const_cast<const void*>(address));
  std::lock_guard<std::mutex> lock(g_halMutex);
  for (const Mapping& m : g_mappings) {
    // The whole access must fit in one mapping: with 0x200 bytes mapped, a 4-byte access at 0x1FE
    // is refused. The offset counts from the start of the space, so base + 4 in a mapping made at
    // offset 0x40 gives 0x44.
    if (p >= m.base && p + width <= m.base + m.bytes) {
      *offset = m.offset + static_cast<ULONG>(p - m.base);
      return m.space;
    }
  }
  return nullptr;
}

kernel::bench::PortSpace* FindPort(PUCHAR port, ULONG* offset) {
  // A port is a plain number carried in a pointer type and is not dereferenced. With base 0xD000
  // and length 16, port 0xD00F gives offset 15 and 0xD010 lies outside.
  auto address = static_cast<ULONG>(reinterpret_cast<ULONG_PTR>(port));
  std::lock_guard<std::mutex> lock(g_halMutex);
  for (const PortRange& r : g_ports) {
    if (address >= r.base && address < r.base + r.length) {
      *offset = address - r.base;
      return r.space;
    }
  }
  return nullptr;
}
}  // namespace

namespace kernel {
void AddIoSpace(ULONGLONG physical, ULONG length, bench::RegisterSpace* space, bool failMapping) {
  std::lock_guard<std::mutex> lock(g_halMutex);
  g_spaces.push_back({physical, length, space, failMapping});
}
void RemoveIoSpace(bench::RegisterSpace* space) {
  std::lock_guard<std::mutex> lock(g_halMutex);
  std::erase_if(g_spaces, [&](const IoSpace& s) { return s.space == space; });
  // Mappings go with their space, so a later access or unmap through an old address is noted as a
  // fault instead of reaching a space that may be gone.
  std::erase_if(g_mappings, [&](const Mapping& m) { return m.space == space; });
}
void AddPortRange(ULONG base, ULONG length, bench::PortSpace* space) {
  std::lock_guard<std::mutex> lock(g_halMutex);
  g_ports.push_back({base, length, space});
}
void RemovePortRange(bench::PortSpace* space) {
  std::lock_guard<std::mutex> lock(g_halMutex);
  std::erase_if(g_ports, [&](const PortRange& r) { return r.space == space; });
}
void AddInterruptLine(ULONG vector, bool failConnect) {
  std::lock_guard<std::mutex> lock(g_halMutex);
  g_lines.push_back({vector, failConnect});
}
void RemoveInterruptLine(ULONG vector) {
  std::lock_guard<std::mutex> lock(g_halMutex);
  // Connected interrupts stay in g_interrupts, and count in LiveInterrupts, until the driver
  // disconnects them.
  std::erase_if(g_lines, [&](const Line& l) { return l.vector == vector; });
}
bool RaiseInterruptLine(ULONG vector) {
  // Held until the service routine has returned, which keeps the interrupt object from being freed
  // meanwhile. A service routine must therefore not disconnect an interrupt itself: it would wait
  // for its own shared hold.
  std::shared_lock<std::shared_mutex> service(g_serviceMutex);
  PKINTERRUPT interrupt = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_halMutex);
    for (PKINTERRUPT i : g_interrupts)
      if (i->vector == vector) interrupt = i;
  }
  if (!interrupt) return false;
  KIRQL old;
  // The IRQL goes up before the lock is taken and down after it is released, so the lock is held
  // at the interrupt's synchronization level throughout.
  KeRaiseIrql(interrupt->syncIrql, &old);
  kernel::SpinAcquire(interrupt->lock);
  BOOLEAN claimed = interrupt->service(interrupt, interrupt->context);
  kernel::SpinRelease(interrupt->lock);
  KeLowerIrql(old);
  return claimed != 0;
}
}  // namespace kernel

namespace kernel::bench {
int LiveMappings() {
  std::lock_guard<std::mutex> lock(g_halMutex);
  return static_cast<int>(g_mappings.size());
}
int LiveInterrupts() {
  std::lock_guard<std::mutex> lock(g_halMutex);
  return static_cast<int>(g_interrupts.size());
}
}  // namespace kernel::bench

PVOID MmMapIoSpace(PHYSICAL_ADDRESS physical, SIZE_T bytes, MEMORY_CACHING_TYPE) {
  std::lock_guard<std::mutex> lock(g_halMutex);
  auto start = static_cast<ULONGLONG>(physical.QuadPart);
  for (const IoSpace& s : g_spaces) {
    // The range must lie wholly inside one space: for 0x200 bytes at 0xE0000000, mapping 0x100
    // bytes from 0xE0000100 works with offset 0x100, but 0x101 bytes from there gives null.
    if (start >= s.physical && start + bytes <= s.physical + s.length && bytes > 0) {
      if (s.failMapping) return nullptr;
      auto offset = static_cast<ULONG>(start - s.physical);
      UCHAR* base = s.space->Base() + offset;
      g_mappings.push_back({base, bytes, s.space, offset});
      return base;
    }
  }
  return nullptr;
}

VOID MmUnmapIoSpace(PVOID base, SIZE_T bytes) {
  std::lock_guard<std::mutex> lock(g_halMutex);
  for (auto m = g_mappings.begin(); m != g_mappings.end(); ++m) {
    // Base and length must both match the mapping call; another length is noted as a fault and
    // leaves the mapping live. One entry goes per call, so a range mapped twice needs two unmaps.
    if (m->base == base && m->bytes == bytes) {
      g_mappings.erase(m);
      return;
    }
  }
  kernel::RecordFault("MmUnmapIoSpace of a range that is not mapped");
}

UCHAR READ_REGISTER_UCHAR(volatile UCHAR* reg) {
  ULONG offset;
  if (auto* space = Find(reg, 1, &offset)) return space->Read8(offset);
  kernel::RecordFault("register read outside mapped memory");
  return 0xFF;
}
USHORT READ_REGISTER_USHORT(volatile USHORT* reg) {
  ULONG offset;
  // Built from two byte reads, low byte at the lower address: 0x34 then 0x12 gives 0x1234. The
  // card model sees two separate accesses, between which another thread may change the register.
  if (auto* space = Find(reg, 2, &offset))
    return static_cast<USHORT>(space->Read8(offset) | space->Read8(offset + 1) << 8);
  kernel::RecordFault("register read outside mapped memory");
  return 0xFFFF;
}
ULONG READ_REGISTER_ULONG(volatile ULONG* reg) {
  ULONG offset;
  if (auto* space = Find(reg, 4, &offset)) return space->Read32(offset);
  kernel::RecordFault("register read outside mapped memory");
  return 0xFFFFFFFF;
}
VOID WRITE_REGISTER_UCHAR(volatile UCHAR* reg, UCHAR value) {
  ULONG offset;
  if (auto* space = Find(reg, 1, &offset)) space->Write8(offset, value);
  else kernel::RecordFault("register write outside mapped memory");
}
VOID WRITE_REGISTER_USHORT(volatile USHORT* reg, USHORT value) {
  ULONG offset;
  if (auto* space = Find(reg, 2, &offset)) {
    // The low byte goes first, as two accesses, so a model that logs or reacts to writes does so
    // twice, the first time with half of the value in place.
    space->Write8(offset, static_cast<UCHAR>(value));
    space->Write8(offset + 1, static_cast<UCHAR>(value >> 8));
  } else {
    kernel::RecordFault("register write outside mapped memory");
  }
}
VOID WRITE_REGISTER_ULONG(volatile ULONG* reg, ULONG value) {
  ULONG offset;
  if (auto* space = Find(reg, 4, &offset)) space->Write32(offset, value);
  else kernel::RecordFault("register write outside mapped memory");
}

UCHAR READ_PORT_UCHAR(PUCHAR port) {
  ULONG offset;
  if (auto* space = FindPort(port, &offset)) return space->Read(offset);
  kernel::RecordFault("port read outside every card's ports");
  return 0xFF;
}
VOID WRITE_PORT_UCHAR(PUCHAR port, UCHAR value) {
  ULONG offset;
  if (auto* space = FindPort(port, &offset)) space->Write(offset, value);
  else kernel::RecordFault("port write outside every card's ports");
}

NTSTATUS IoConnectInterrupt(PKINTERRUPT* interrupt, PKSERVICE_ROUTINE service, PVOID context,
                            PKSPIN_LOCK spinLock, ULONG vector, KIRQL, KIRQL syncIrql,
                            KINTERRUPT_MODE, BOOLEAN, KAFFINITY, BOOLEAN) {
  kernel::CheckIrqlIs("IoConnectInterrupt", PASSIVE_LEVEL);
  *interrupt = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_halMutex);
    const Line* line = nullptr;
    for (const Line& l : g_lines)
      if (l.vector == vector) line = &l;
    // An unknown vector and a line set to fail give different statuses; in both cases the caller's
    // pointer is already null and nothing has been allocated.
    if (!line) return STATUS_INVALID_PARAMETER;
    if (line->failConnect) return STATUS_INSUFFICIENT_RESOURCES;
    for (PKINTERRUPT i : g_interrupts)
      if (i->vector == vector) kernel::RecordFault("IoConnectInterrupt of a line already connected");
  }
  auto* object = static_cast<PKINTERRUPT>(kernel::PoolAllocate(sizeof(KINTERRUPT)));
  if (!object) return STATUS_INSUFFICIENT_RESOURCES;
  object->service = service;
  object->context = context;
  KeInitializeSpinLock(&object->ownLock);
  // A lock passed by the driver can be shared by several interrupts, whose service routines then
  // exclude each other; without one, the interrupt uses its own.
  object->lock = spinLock ? spinLock : &object->ownLock;
  object->syncIrql = syncIrql;
  object->vector = vector;
  {
    std::lock_guard<std::mutex> lock(g_halMutex);
    // Published after its fields are filled, because the service routine can run from here on,
    // even before the caller's pointer is set.
    g_interrupts.push_back(object);
  }
  *interrupt = object;
  return STATUS_SUCCESS;
}

VOID IoDisconnectInterrupt(PKINTERRUPT interrupt) {
  kernel::CheckIrqlIs("IoDisconnectInterrupt", PASSIVE_LEVEL);
  // Waits for running service routines to return and keeps new ones from starting, so the object
  // can be freed below.
  std::unique_lock<std::shared_mutex> service(g_serviceMutex);
  {
    std::lock_guard<std::mutex> lock(g_halMutex);
    // Looks the pointer up without reading through it, so an object missing from the table is
    // reported and not freed.
    auto found = std::find(g_interrupts.begin(), g_interrupts.end(), interrupt);
    if (found == g_interrupts.end()) {
      kernel::RecordFault("IoDisconnectInterrupt of an interrupt not connected");
      return;
    }
    g_interrupts.erase(found);
  }
  kernel::PoolFree(interrupt);
}

BOOLEAN KeSynchronizeExecution(PKINTERRUPT interrupt, PKSYNCHRONIZE_ROUTINE routine,
                               PVOID context) {
  KIRQL old;
  // Takes the higher of the two levels, because KeRaiseIrql must not be asked to lower the current
  // one.
  KeRaiseIrql(interrupt->syncIrql > KeGetCurrentIrql() ? interrupt->syncIrql : KeGetCurrentIrql(),
              &old);
  // This is the lock RaiseInterruptLine holds around the service routine, so the two exclude each
  // other. It is not recursive, so the service routine must not call this for its own interrupt.
  // No hold on g_serviceMutex is taken, so the caller must keep the interrupt connected until this
  // returns.
  kernel::SpinAcquire(interrupt->lock);
  BOOLEAN result = routine(context);
  kernel::SpinRelease(interrupt->lock);
  KeLowerIrql(old);
  return result;
}
