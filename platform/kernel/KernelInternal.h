// What the parts of the kernel stand-in share among themselves and with the bench; not for
// drivers.
#pragma once

#include <string>

#include "platform/kernel/Wdm.h"

namespace kernel::bench {
class RegisterSpace;
class PortSpace;
class Card;
}  // namespace kernel::bench

namespace kernel {

// A counted pool allocation (may be made to fail), zeroed; and its release.
void* PoolAllocate(SIZE_T bytes);
void PoolFree(void* block);

// Notes a fault of the driver under test.
void RecordFault(const std::string& text);

// Notes a fault when a kernel call comes at an interrupt request level it may not be called at:
// above the highest one allowed, or at any but the one it needs.
void CheckIrqlAtMost(const char* call, KIRQL highest);
void CheckIrqlIs(const char* call, KIRQL level);
// A spin lock without those checks, for the kernel's own locks, which it takes at any level.
void SpinAcquire(PKSPIN_LOCK lock);
void SpinRelease(PKSPIN_LOCK lock);

// The memory range a card decodes, with its register space; ports likewise.
void AddIoSpace(ULONGLONG physical, ULONG length, bench::RegisterSpace* space, bool failMapping);
void RemoveIoSpace(bench::RegisterSpace* space);
void AddPortRange(ULONG base, ULONG length, bench::PortSpace* space);
void RemovePortRange(bench::PortSpace* space);
// The card's interrupt line.
void AddInterruptLine(ULONG vector, bool failConnect);
void RemoveInterruptLine(ULONG vector);
// Runs the service routine connected to the line; false when none is connected.
bool RaiseInterruptLine(ULONG vector);

// Interfaces registered for a bus device are dropped when it goes away.
void DropInterfacesOf(PDEVICE_OBJECT physicalDevice);

// The bench's notes around a start-I/O call for a request it sent: the first (before the call,
// while the request is surely alive) returns what the second needs once the routine returned.
void* StartIoBegins(PIRP irp);
void StartIoReturned(void* note);

// A reference on a device object, as a file object opened on it holds: a device deleted meanwhile
// is freed (and its driver may be unloaded) only when the last reference goes.
void ReferenceDeviceObject(PDEVICE_OBJECT device);
void DereferenceDeviceObject(PDEVICE_OBJECT device);

// Runs the started I/O timers once; waits for the work queue to empty.
void TickIoTimers();
void DrainWorkQueue();
void HoldWorkQueue(bool held);
// Returns once every device of the driver that was deleted while a reference held it (a queued or
// running I/O work item) has been let go: only then may the driver's code be unloaded.
void WaitForHeldDevices(PDRIVER_OBJECT driver);

// Called after an event is signalled: a work routine without a device reference then yields to
// the thread it woke (see Io.cpp). Declared where the signal is made, it acts at scope exit.
void YieldAfterSignal();
struct YieldAfterSignalScope {
  ~YieldAfterSignalScope() { YieldAfterSignal(); }
};

}  // namespace kernel

#include <utility>
#include <vector>
namespace kernel {
// The top of the device stack a device belongs to.
PDEVICE_OBJECT TopOfStack(PDEVICE_OBJECT device);
// Enabled interfaces of a class: link name and bus device.
std::vector<std::pair<std::u16string, PDEVICE_OBJECT>> EnabledInterfaces(const GUID& guid);
}  // namespace kernel
