// The I/O system: passing requests down a device stack and completing them back up, cancel, the
// device queue with start-I/O, device objects and stacks, device interfaces, DPCs, the per-device
// I/O timer and the system work queue.
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/Bench.h"
#include "platform/kernel/KernelInternal.h"

// ---- requests ----------------------------------------------------------------------------------

namespace {
KSPIN_LOCK g_cancelLock = 0;  // the cancel spin lock
}

NTSTATUS IoCallDriver(PDEVICE_OBJECT device, PIRP irp) {
  if (!device) {
    kernel::RecordFault("IoCallDriver with no device");
    irp->IoStatus.Status = STATUS_NO_SUCH_DEVICE;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return STATUS_NO_SUCH_DEVICE;
  }
  IoSetNextIrpStackLocation(irp);
  if (irp->CurrentLocation <= 0) {
    kernel::RecordFault("IoCallDriver beyond the request's last stack location");
    std::abort();
  }
  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
  stack->DeviceObject = device;
  return device->DriverObject->MajorFunction[stack->MajorFunction](device, irp);
}

NTSTATUS PoCallDriver(PDEVICE_OBJECT device, PIRP irp) { return IoCallDriver(device, irp); }
VOID PoStartNextPowerIrp(PIRP) {}

VOID IoCompleteRequest(PIRP irp, CCHAR) {
  kernel::CheckIrqlAtMost("IoCompleteRequest", DISPATCH_LEVEL);
  if (irp->IoStatus.Status == STATUS_PENDING) kernel::RecordFault("request completed as pending");
  if (__atomic_load_n(&irp->CancelRoutine, __ATOMIC_SEQ_CST))
    kernel::RecordFault("request completed with its cancel routine set");
  while (irp->CurrentLocation <= irp->StackCount) {
    PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
    irp->CurrentLocation++;
    irp->Tail.Overlay.CurrentStackLocation++;
    irp->PendingReturned = (stack->Control & SL_PENDING_RETURNED) != 0;
    PIO_COMPLETION_ROUTINE routine = stack->CompletionRoutine;
    PVOID context = stack->Context;
    UCHAR control = stack->Control;
    stack->CompletionRoutine = nullptr;
    stack->Context = nullptr;
    stack->Control = 0;
    bool ok = NT_SUCCESS(irp->IoStatus.Status);
    bool invoke = routine && ((ok && (control & SL_INVOKE_ON_SUCCESS)) ||
                              (!ok && (control & SL_INVOKE_ON_ERROR)) ||
                              (irp->Cancel && (control & SL_INVOKE_ON_CANCEL)));
    bool above = irp->CurrentLocation <= irp->StackCount;
    if (invoke) {
      PDEVICE_OBJECT device = above ? IoGetCurrentIrpStackLocation(irp)->DeviceObject : nullptr;
      if (routine(device, irp, context) == STATUS_MORE_PROCESSING_REQUIRED) return;
    } else if (irp->PendingReturned && above) {
      IoMarkIrpPending(irp);
    }
  }
  // Every request the bench sends stops at its own completion routine above the top device.
  kernel::RecordFault("request completed past its originator (completed twice?)");
}

PDRIVER_CANCEL IoSetCancelRoutine(PIRP irp, PDRIVER_CANCEL routine) {
  return __atomic_exchange_n(&irp->CancelRoutine, routine, __ATOMIC_SEQ_CST);
}

VOID IoAcquireCancelSpinLock(PKIRQL irql) { KeAcquireSpinLock(&g_cancelLock, irql); }
VOID IoReleaseCancelSpinLock(KIRQL irql) { KeReleaseSpinLock(&g_cancelLock, irql); }

BOOLEAN IoCancelIrp(PIRP irp) {
  KIRQL irql;
  IoAcquireCancelSpinLock(&irql);
  __atomic_store_n(&irp->Cancel, TRUE, __ATOMIC_SEQ_CST);
  PDRIVER_CANCEL routine = IoSetCancelRoutine(irp, nullptr);
  if (!routine) {
    IoReleaseCancelSpinLock(irql);
    return FALSE;
  }
  irp->CancelIrql = irql;
  PDEVICE_OBJECT device = IoGetCurrentIrpStackLocation(irp)->DeviceObject;
  routine(device, irp);  // releases the cancel spin lock
  return TRUE;
}

// ---- device queue and start-I/O ----------------------------------------------------------------

namespace {
// Inserts the entry when the queue is busy (true); else marks it busy (false).
bool InsertDeviceQueue(PKDEVICE_QUEUE queue, PKDEVICE_QUEUE_ENTRY entry) {
  KeAcquireSpinLockAtDpcLevel(&queue->Lock);
  bool inserted = queue->Busy;
  if (inserted) {
    InsertTailList(&queue->DeviceListHead, &entry->DeviceListEntry);
    entry->Inserted = TRUE;
  } else {
    queue->Busy = TRUE;
  }
  KeReleaseSpinLockFromDpcLevel(&queue->Lock);
  return inserted;
}

VOID RunStartIo(PDEVICE_OBJECT device, PIRP irp) {
  void* note = kernel::StartIoBegins(irp);
  device->DriverObject->DriverStartIo(device, irp);
  kernel::StartIoReturned(note);
}
}  // namespace

BOOLEAN KeRemoveEntryDeviceQueue(PKDEVICE_QUEUE queue, PKDEVICE_QUEUE_ENTRY entry) {
  KIRQL old;
  KeAcquireSpinLock(&queue->Lock, &old);
  BOOLEAN removed = entry->Inserted;
  if (removed) {
    RemoveEntryList(&entry->DeviceListEntry);
    entry->Inserted = FALSE;
  }
  KeReleaseSpinLock(&queue->Lock, old);
  return removed;
}

PKDEVICE_QUEUE_ENTRY KeRemoveDeviceQueue(PKDEVICE_QUEUE queue) {
  KIRQL old;
  KeAcquireSpinLock(&queue->Lock, &old);
  PKDEVICE_QUEUE_ENTRY entry = nullptr;
  if (IsListEmpty(&queue->DeviceListHead)) {
    queue->Busy = FALSE;
  } else {
    entry = CONTAINING_RECORD(RemoveHeadList(&queue->DeviceListHead), KDEVICE_QUEUE_ENTRY,
                              DeviceListEntry);
    entry->Inserted = FALSE;
  }
  KeReleaseSpinLock(&queue->Lock, old);
  return entry;
}

VOID IoStartPacket(PDEVICE_OBJECT device, PIRP irp, PULONG, PDRIVER_CANCEL cancelFunction) {
  KIRQL old;
  KeRaiseIrql(DISPATCH_LEVEL, &old);
  KIRQL cancelIrql;
  IoAcquireCancelSpinLock(&cancelIrql);
  if (cancelFunction) IoSetCancelRoutine(irp, cancelFunction);
  if (InsertDeviceQueue(&device->DeviceQueue, &irp->Tail.Overlay.DeviceQueueEntry)) {
    // Queued; a cancel that came before the routine was set is served now.
    if (__atomic_load_n(&irp->Cancel, __ATOMIC_SEQ_CST) && cancelFunction &&
        IoSetCancelRoutine(irp, nullptr)) {
      irp->CancelIrql = cancelIrql;
      cancelFunction(device, irp);
    } else {
      IoReleaseCancelSpinLock(cancelIrql);
    }
  } else {
    device->CurrentIrp = irp;
    IoReleaseCancelSpinLock(cancelIrql);
    RunStartIo(device, irp);
  }
  KeLowerIrql(old);
}

VOID IoStartNextPacket(PDEVICE_OBJECT device, BOOLEAN cancelable) {
  KIRQL old;
  KeRaiseIrql(DISPATCH_LEVEL, &old);
  KIRQL cancelIrql = DISPATCH_LEVEL;
  if (cancelable) IoAcquireCancelSpinLock(&cancelIrql);
  device->CurrentIrp = nullptr;
  PKDEVICE_QUEUE_ENTRY entry = KeRemoveDeviceQueue(&device->DeviceQueue);
  PIRP irp = entry ? CONTAINING_RECORD(entry, IRP, Tail.Overlay.DeviceQueueEntry) : nullptr;
  device->CurrentIrp = irp;
  if (cancelable) IoReleaseCancelSpinLock(cancelIrql);
  if (irp) RunStartIo(device, irp);
  KeLowerIrql(old);
}

// ---- devices -----------------------------------------------------------------------------------

namespace {
std::mutex g_stackMutex;  // protects the device stacks (AttachedDevice, LowerDevice) and lists
}

NTSTATUS IoCreateDevice(PDRIVER_OBJECT driver, ULONG extensionSize, PUNICODE_STRING, ULONG type,
                        ULONG characteristics, BOOLEAN, PDEVICE_OBJECT* device) {
  *device = nullptr;
  SIZE_T head = (sizeof(DEVICE_OBJECT) + 15) & ~SIZE_T(15);
  auto* object = static_cast<PDEVICE_OBJECT>(kernel::PoolAllocate(head + extensionSize));
  if (!object) return STATUS_INSUFFICIENT_RESOURCES;
  object->Type = 3;
  object->Size = static_cast<USHORT>(sizeof(DEVICE_OBJECT));
  object->DriverObject = driver;
  object->DeviceExtension = extensionSize ? reinterpret_cast<UCHAR*>(object) + head : nullptr;
  object->DeviceType = type;
  object->Characteristics = characteristics;
  object->Flags = DO_DEVICE_INITIALIZING;
  object->StackSize = 1;
  InitializeListHead(&object->DeviceQueue.DeviceListHead);
  KeInitializeSpinLock(&object->DeviceQueue.Lock);
  {
    std::lock_guard<std::mutex> lock(g_stackMutex);
    object->NextDevice = driver->DeviceObject;
    driver->DeviceObject = object;
  }
  *device = object;
  return STATUS_SUCCESS;
}

namespace {
void FreeTimer(PDEVICE_OBJECT device);
}

VOID IoDeleteDevice(PDEVICE_OBJECT device) {
  {
    std::lock_guard<std::mutex> lock(g_stackMutex);
    if (device->AttachedDevice) kernel::RecordFault("IoDeleteDevice of a device still attached to");
    if (device->LowerDevice) kernel::RecordFault("IoDeleteDevice of a device not detached");
    for (PDEVICE_OBJECT* link = &device->DriverObject->DeviceObject; *link;
         link = &(*link)->NextDevice) {
      if (*link == device) {
        *link = device->NextDevice;
        break;
      }
    }
  }
  if (!IsListEmpty(&device->DeviceQueue.DeviceListHead))
    kernel::RecordFault("IoDeleteDevice with requests in its device queue");
  FreeTimer(device);
  kernel::PoolFree(device);
}

PDEVICE_OBJECT IoAttachDeviceToDeviceStack(PDEVICE_OBJECT source, PDEVICE_OBJECT target) {
  std::lock_guard<std::mutex> lock(g_stackMutex);
  PDEVICE_OBJECT top = target;
  while (top->AttachedDevice) top = top->AttachedDevice;
  top->AttachedDevice = source;
  source->LowerDevice = top;
  source->StackSize = static_cast<CCHAR>(top->StackSize + 1);
  return top;
}

VOID IoDetachDevice(PDEVICE_OBJECT target) {
  std::lock_guard<std::mutex> lock(g_stackMutex);
  PDEVICE_OBJECT above = target->AttachedDevice;
  if (!above) {
    kernel::RecordFault("IoDetachDevice of a device with nothing attached");
    return;
  }
  above->LowerDevice = nullptr;
  target->AttachedDevice = nullptr;
}

namespace kernel {
PDEVICE_OBJECT TopOfStack(PDEVICE_OBJECT device) {
  std::lock_guard<std::mutex> lock(g_stackMutex);
  while (device->AttachedDevice) device = device->AttachedDevice;
  return device;
}
}  // namespace kernel

// ---- device interfaces -------------------------------------------------------------------------

namespace {
struct Interface {
  PDEVICE_OBJECT pdo;
  GUID guid;
  std::u16string link;
  bool enabled;
};
std::mutex g_interfaceMutex;  // protects g_interfaces
std::vector<Interface> g_interfaces;
unsigned g_interfaceSerial = 0;  // guarded by g_interfaceMutex

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

std::u16string GuidText(const GUID& g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return std::u16string(text, text + std::strlen(text));
}

std::u16string LinkOf(PCUNICODE_STRING name) {
  return std::u16string(name->Buffer, name->Length / sizeof(WCHAR));
}
}  // namespace

NTSTATUS IoRegisterDeviceInterface(PDEVICE_OBJECT pdo, const GUID* interfaceClass,
                                   PUNICODE_STRING, PUNICODE_STRING link) {
  std::lock_guard<std::mutex> lock(g_interfaceMutex);
  std::u16string text;
  for (const Interface& i : g_interfaces)
    if (i.pdo == pdo && SameGuid(i.guid, *interfaceClass)) text = i.link;
  if (text.empty()) {
    std::string prefix = "\\??\\PCI#CARD#" + std::to_string(++g_interfaceSerial) + "#";
    text = std::u16string(prefix.begin(), prefix.end()) + GuidText(*interfaceClass);
  }
  SIZE_T bytes = (text.size() + 1) * sizeof(WCHAR);
  auto* buffer = static_cast<PWSTR>(kernel::PoolAllocate(bytes));
  if (!buffer) return STATUS_INSUFFICIENT_RESOURCES;
  std::memcpy(buffer, text.c_str(), bytes);
  link->Buffer = buffer;
  link->Length = static_cast<USHORT>(text.size() * sizeof(WCHAR));
  link->MaximumLength = static_cast<USHORT>(bytes);
  bool known = false;
  for (const Interface& i : g_interfaces) known = known || i.link == text;
  if (!known) g_interfaces.push_back({pdo, *interfaceClass, text, false});
  return STATUS_SUCCESS;
}

NTSTATUS IoSetDeviceInterfaceState(PUNICODE_STRING link, BOOLEAN enable) {
  if (!link || !link->Buffer) return STATUS_INVALID_PARAMETER;
  std::lock_guard<std::mutex> lock(g_interfaceMutex);
  for (Interface& i : g_interfaces) {
    if (i.link == LinkOf(link)) {
      bool was = i.enabled;
      i.enabled = enable != 0;
      return was == i.enabled ? STATUS_OBJECT_NAME_EXISTS : STATUS_SUCCESS;
    }
  }
  return STATUS_OBJECT_NAME_NOT_FOUND;
}

namespace kernel {
void DropInterfacesOf(PDEVICE_OBJECT pdo) {
  std::lock_guard<std::mutex> lock(g_interfaceMutex);
  std::erase_if(g_interfaces, [&](const Interface& i) { return i.pdo == pdo; });
}
std::vector<std::pair<std::u16string, PDEVICE_OBJECT>> EnabledInterfaces(const GUID& guid) {
  std::lock_guard<std::mutex> lock(g_interfaceMutex);
  std::vector<std::pair<std::u16string, PDEVICE_OBJECT>> found;
  for (const Interface& i : g_interfaces)
    if (i.enabled && SameGuid(i.guid, guid)) found.emplace_back(i.link, i.pdo);
  return found;
}
}  // namespace kernel

// ---- DPCs ----------------------------------------------------------------------------------------

VOID KeInitializeDpc(PRKDPC dpc, PKDEFERRED_ROUTINE routine, PVOID context) {
  dpc->DeferredRoutine = routine;
  dpc->DeferredContext = context;
  dpc->DeviceRoutine = nullptr;
}
VOID IoInitializeDpcRequest(PDEVICE_OBJECT device, PIO_DPC_ROUTINE routine) {
  KeInitializeDpc(&device->Dpc, nullptr, device);
  device->Dpc.DeviceRoutine = routine;
}
VOID IoRequestDpc(PDEVICE_OBJECT device, PIRP irp, PVOID context) {
  KIRQL old;
  KeRaiseIrql(DISPATCH_LEVEL, &old);
  if (device->Dpc.DeviceRoutine) device->Dpc.DeviceRoutine(&device->Dpc, device, irp, context);
  KeLowerIrql(old);
}

// ---- I/O timers ----------------------------------------------------------------------------------

struct IO_TIMER {
  PDEVICE_OBJECT device;
  PIO_TIMER_ROUTINE routine;
  PVOID context;
  bool started;
};

namespace {
std::recursive_mutex g_timerMutex;  // protects g_timers and every IO_TIMER; held during a tick
std::vector<IO_TIMER*> g_timers;

void FreeTimer(PDEVICE_OBJECT device) {
  std::lock_guard<std::recursive_mutex> lock(g_timerMutex);
  if (!device->Timer) return;
  std::erase(g_timers, device->Timer);
  kernel::PoolFree(device->Timer);
  device->Timer = nullptr;
}
}  // namespace

NTSTATUS IoInitializeTimer(PDEVICE_OBJECT device, PIO_TIMER_ROUTINE routine, PVOID context) {
  std::lock_guard<std::recursive_mutex> lock(g_timerMutex);
  if (!device->Timer) {
    auto* timer = static_cast<IO_TIMER*>(kernel::PoolAllocate(sizeof(IO_TIMER)));
    if (!timer) return STATUS_INSUFFICIENT_RESOURCES;
    timer->device = device;
    device->Timer = timer;
    g_timers.push_back(timer);
  }
  device->Timer->routine = routine;
  device->Timer->context = context;
  return STATUS_SUCCESS;
}
VOID IoStartTimer(PDEVICE_OBJECT device) {
  std::lock_guard<std::recursive_mutex> lock(g_timerMutex);
  if (device->Timer) device->Timer->started = true;
  else kernel::RecordFault("IoStartTimer without IoInitializeTimer");
}
VOID IoStopTimer(PDEVICE_OBJECT device) {
  std::lock_guard<std::recursive_mutex> lock(g_timerMutex);
  if (device->Timer) device->Timer->started = false;
}

namespace kernel {
void TickIoTimers() {
  std::lock_guard<std::recursive_mutex> lock(g_timerMutex);
  std::vector<IO_TIMER*> timers = g_timers;
  for (IO_TIMER* timer : timers) {
    if (std::find(g_timers.begin(), g_timers.end(), timer) == g_timers.end()) continue;
    if (!timer->started) continue;
    KIRQL old;
    KeRaiseIrql(DISPATCH_LEVEL, &old);
    timer->routine(timer->device, timer->context);
    KeLowerIrql(old);
  }
}
}  // namespace kernel

// ---- system work queue ---------------------------------------------------------------------------

namespace {
// The one system worker thread runs queued items in order.
class WorkQueue {
 public:
  ~WorkQueue() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
  }
  void Queue(PWORK_QUEUE_ITEM item) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    items_.push_back(item);
    changed_.notify_all();
  }
  void Drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return items_.empty() && !running_; });
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stop_ || !items_.empty(); });
      if (items_.empty()) return;
      PWORK_QUEUE_ITEM item = items_.front();
      items_.pop_front();
      running_ = true;
      PWORKER_THREAD_ROUTINE routine = item->WorkerRoutine;
      PVOID parameter = item->Parameter;
      lock.unlock();
      routine(parameter);  // the item may be reused from here on
      lock.lock();
      running_ = false;
      changed_.notify_all();
    }
  }
  std::mutex mutex_;  // protects the fields below
  std::condition_variable changed_;
  std::deque<PWORK_QUEUE_ITEM> items_;
  bool running_ = false;
  bool stop_ = false;
  std::thread worker_;
};
WorkQueue g_workQueue;
}  // namespace

VOID ExQueueWorkItem(PWORK_QUEUE_ITEM item, WORK_QUEUE_TYPE) { g_workQueue.Queue(item); }

namespace kernel {
void DrainWorkQueue() { g_workQueue.Drain(); }
}  // namespace kernel
