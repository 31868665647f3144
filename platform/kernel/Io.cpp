// The I/O system: passing requests down a device stack and completing them back up, cancel, the
// device queue with start-I/O, device objects and stacks, device interfaces, DPCs, the per-device
// I/O timer and the system work queue.
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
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

// What the kernel keeps per device object besides what a driver sees.
struct DEVOBJ_EXTENSION {
  KSPIN_LOCK startIoLock;     // protects the four fields below
  BOOLEAN deferredStartIo;    // set by IoSetStartIoAttributes
  BOOLEAN nonCancelable;
  LONG startIoCount;          // start-I/O routines of this device running now
  BOOLEAN startNextRequested;  // IoStartNextPacket came while one ran (deferred start-I/O)
  BOOLEAN startNextCancelable;
  bool deletePending;  // IoDeleteDevice was called; guarded by g_referenceMutex
  SIZE_T blockBytes;   // the device object's pool block, its extension included
};

namespace {
// The layout behind the opaque device queue and its entries.
struct QueueEntry {
  LIST_ENTRY links;
  BOOLEAN inserted;
};
struct Queue {
  LIST_ENTRY head;
  KSPIN_LOCK lock;  // protects the list, every entry's inserted flag, and busy
  BOOLEAN busy;
};
static_assert(sizeof(QueueEntry) <= sizeof(KDEVICE_QUEUE_ENTRY));
static_assert(sizeof(Queue) <= sizeof(KDEVICE_QUEUE));
Queue* Q(PKDEVICE_QUEUE queue) { return reinterpret_cast<Queue*>(queue); }
QueueEntry* E(PKDEVICE_QUEUE_ENTRY entry) { return reinterpret_cast<QueueEntry*>(entry); }
PKDEVICE_QUEUE_ENTRY EntryOf(PLIST_ENTRY links) {
  return reinterpret_cast<PKDEVICE_QUEUE_ENTRY>(CONTAINING_RECORD(links, QueueEntry, links));
}

// Inserts the entry when the queue is busy (true); else marks it busy (false).
bool InsertDeviceQueue(PKDEVICE_QUEUE queue, PKDEVICE_QUEUE_ENTRY entry) {
  Queue* q = Q(queue);
  KeAcquireSpinLockAtDpcLevel(&q->lock);
  bool inserted = q->busy;
  if (inserted) {
    InsertTailList(&q->head, &E(entry)->links);
    E(entry)->inserted = TRUE;
  } else {
    q->busy = TRUE;
  }
  KeReleaseSpinLockFromDpcLevel(&q->lock);
  return inserted;
}

// The stack depth at which start-I/O routines are entered: the bytes of the thread's stack in
// use, and how many start-I/O routines the thread is inside at once.
thread_local ULONG_PTR t_stackTop = 0;
thread_local int t_startIoNesting = 0;
std::atomic<int> g_deepestStartIoNesting{0};
std::atomic<ULONG_PTR> g_deepestStartIoStack{0};

ULONG_PTR StackTop() {
  if (!t_stackTop) {
    pthread_attr_t attributes;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
      pthread_attr_getstack(&attributes, &low, &size);
      pthread_attr_destroy(&attributes);
    }
    t_stackTop = reinterpret_cast<ULONG_PTR>(low) + size;
  }
  return t_stackTop;
}

template <typename T>
void RaiseTo(std::atomic<T>& deepest, T value) {
  T seen = deepest.load();
  while (value > seen && !deepest.compare_exchange_weak(seen, value)) {
  }
}

// Calls the driver's start-I/O routine for the device's current request. Returns whether the
// routine asked for the next request meanwhile (deferred start-I/O only), and how.
bool RunStartIo(PDEVICE_OBJECT device, PIRP irp, BOOLEAN* cancelable) {
  DEVOBJ_EXTENSION* x = device->DeviceObjectExtension;
  KeAcquireSpinLockAtDpcLevel(&x->startIoLock);
  ++x->startIoCount;
  KeReleaseSpinLockFromDpcLevel(&x->startIoLock);

  auto frame = reinterpret_cast<ULONG_PTR>(__builtin_frame_address(0));
  RaiseTo(g_deepestStartIoStack, StackTop() - frame);
  RaiseTo(g_deepestStartIoNesting, ++t_startIoNesting);
  void* note = kernel::StartIoBegins(irp);
  device->DriverObject->DriverStartIo(device, irp);
  kernel::StartIoReturned(note);
  --t_startIoNesting;

  KeAcquireSpinLockAtDpcLevel(&x->startIoLock);
  --x->startIoCount;
  bool next = x->startNextRequested;
  x->startNextRequested = FALSE;
  *cancelable = x->startNextCancelable;
  KeReleaseSpinLockFromDpcLevel(&x->startIoLock);
  return next;
}

// Takes the next request from the queue as the current one; null when there is none (the queue
// is then idle).
PIRP TakeNextPacket(PDEVICE_OBJECT device, BOOLEAN cancelable) {
  KIRQL cancelIrql = DISPATCH_LEVEL;
  if (cancelable) IoAcquireCancelSpinLock(&cancelIrql);
  device->CurrentIrp = nullptr;
  PKDEVICE_QUEUE_ENTRY entry = KeRemoveDeviceQueue(&device->DeviceQueue);
  PIRP irp = entry ? CONTAINING_RECORD(entry, IRP, Tail.Overlay.DeviceQueueEntry) : nullptr;
  device->CurrentIrp = irp;
  if (cancelable) IoReleaseCancelSpinLock(cancelIrql);
  if (irp && device->DeviceObjectExtension->nonCancelable) IoSetCancelRoutine(irp, nullptr);
  return irp;
}

// Starts queued requests one after the other, for as long as each start-I/O asks for the next
// one while it runs (deferred start-I/O); without deferral a start-I/O that asks starts the next
// itself, one stack level deeper.
void StartPackets(PDEVICE_OBJECT device, PIRP irp, BOOLEAN cancelable) {
  while (irp && RunStartIo(device, irp, &cancelable)) irp = TakeNextPacket(device, cancelable);
}
}  // namespace

VOID KeInitializeDeviceQueue(PKDEVICE_QUEUE queue) {
  Queue* q = Q(queue);
  InitializeListHead(&q->head);
  KeInitializeSpinLock(&q->lock);
  q->busy = FALSE;
}

BOOLEAN KeRemoveEntryDeviceQueue(PKDEVICE_QUEUE queue, PKDEVICE_QUEUE_ENTRY entry) {
  Queue* q = Q(queue);
  KIRQL old;
  KeAcquireSpinLock(&q->lock, &old);
  BOOLEAN removed = E(entry)->inserted;
  if (removed) {
    RemoveEntryList(&E(entry)->links);
    E(entry)->inserted = FALSE;
  }
  KeReleaseSpinLock(&q->lock, old);
  return removed;
}

PKDEVICE_QUEUE_ENTRY KeRemoveDeviceQueue(PKDEVICE_QUEUE queue) {
  Queue* q = Q(queue);
  KIRQL old;
  KeAcquireSpinLock(&q->lock, &old);
  PKDEVICE_QUEUE_ENTRY entry = nullptr;
  if (IsListEmpty(&q->head)) {
    q->busy = FALSE;
  } else {
    entry = EntryOf(RemoveHeadList(&q->head));
    E(entry)->inserted = FALSE;
  }
  KeReleaseSpinLock(&q->lock, old);
  return entry;
}

VOID IoSetStartIoAttributes(PDEVICE_OBJECT device, BOOLEAN deferredStartIo, BOOLEAN nonCancelable) {
  DEVOBJ_EXTENSION* x = device->DeviceObjectExtension;
  KIRQL old;
  KeAcquireSpinLock(&x->startIoLock, &old);
  x->deferredStartIo = deferredStartIo;
  x->nonCancelable = nonCancelable;
  KeReleaseSpinLock(&x->startIoLock, old);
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
    if (device->DeviceObjectExtension->nonCancelable) IoSetCancelRoutine(irp, nullptr);
    StartPackets(device, irp, TRUE);
  }
  KeLowerIrql(old);
}

VOID IoStartNextPacket(PDEVICE_OBJECT device, BOOLEAN cancelable) {
  KIRQL old;
  KeRaiseIrql(DISPATCH_LEVEL, &old);
  DEVOBJ_EXTENSION* x = device->DeviceObjectExtension;
  KeAcquireSpinLockAtDpcLevel(&x->startIoLock);
  bool defer = x->deferredStartIo && x->startIoCount > 0;
  if (defer) {
    // The running start-I/O takes the next request once it has returned.
    x->startNextRequested = TRUE;
    x->startNextCancelable = cancelable;
  }
  KeReleaseSpinLockFromDpcLevel(&x->startIoLock);
  if (!defer) StartPackets(device, TakeNextPacket(device, cancelable), cancelable);
  KeLowerIrql(old);
}

namespace kernel::bench {
void ResetStartIoDepth() {
  g_deepestStartIoNesting = 0;
  g_deepestStartIoStack = 0;
}
int DeepestStartIoNesting() { return g_deepestStartIoNesting.load(); }
ULONG_PTR DeepestStartIoStack() { return g_deepestStartIoStack.load(); }
}  // namespace kernel::bench

// ---- devices -----------------------------------------------------------------------------------

namespace {
std::mutex g_stackMutex;  // protects the device stacks (AttachedDevice, LowerDevice) and lists
}

NTSTATUS IoCreateDevice(PDRIVER_OBJECT driver, ULONG extensionSize, PUNICODE_STRING, ULONG type,
                        ULONG characteristics, BOOLEAN, PDEVICE_OBJECT* device) {
  *device = nullptr;
  SIZE_T head = (sizeof(DEVICE_OBJECT) + 15) & ~SIZE_T(15);
  SIZE_T own = (sizeof(DEVOBJ_EXTENSION) + 15) & ~SIZE_T(15);
  auto* object = static_cast<PDEVICE_OBJECT>(kernel::PoolAllocate(head + own + extensionSize));
  if (!object) return STATUS_INSUFFICIENT_RESOURCES;
  object->Type = 3;
  object->Size = static_cast<USHORT>(sizeof(DEVICE_OBJECT));
  object->DriverObject = driver;
  object->DeviceObjectExtension =
      new (reinterpret_cast<UCHAR*>(object) + head) DEVOBJ_EXTENSION{};
  object->DeviceObjectExtension->blockBytes = head + own + extensionSize;
  object->DeviceExtension = extensionSize ? reinterpret_cast<UCHAR*>(object) + head + own : nullptr;
  object->DeviceType = type;
  object->Characteristics = characteristics;
  object->Flags = DO_DEVICE_INITIALIZING;
  object->StackSize = 1;
  KeInitializeDeviceQueue(&object->DeviceQueue);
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
bool WorkRoutineUses(const void* begin, const void* end);
std::mutex g_referenceMutex;  // protects every device's ReferenceCount and deletePending,
                              // and g_heldDevices
std::condition_variable g_deviceReleased;
// Per driver, its devices deleted while a reference held them: the driver is not unloaded
// before each has been let go.
std::vector<std::pair<PDRIVER_OBJECT, int>> g_heldDevices;

int& HeldDevices(PDRIVER_OBJECT driver) {
  for (auto& held : g_heldDevices)
    if (held.first == driver) return held.second;
  return g_heldDevices.emplace_back(driver, 0).second;
}

// Drops a reference taken for a work item or a file object; the last one frees a device already
// deleted.
void DereferenceDevice(PDEVICE_OBJECT device) {
  bool free;
  {
    std::lock_guard<std::mutex> lock(g_referenceMutex);
    free = --device->ReferenceCount == 0 && device->DeviceObjectExtension->deletePending;
  }
  if (!free) return;
  PDRIVER_OBJECT driver = device->DriverObject;
  kernel::PoolFree(device);
  std::lock_guard<std::mutex> lock(g_referenceMutex);
  --HeldDevices(driver);
  g_deviceReleased.notify_all();
}
}  // namespace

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
  if (!IsListEmpty(&Q(&device->DeviceQueue)->head))
    kernel::RecordFault("IoDeleteDevice with requests in its device queue");
  // A work item queued without a reference on the device (ExQueueWorkItem) whose routine is
  // still to run or still running with the device's memory: on a real system the device's
  // memory and its driver's code could go while that routine still uses them.
  const UCHAR* begin = reinterpret_cast<const UCHAR*>(device);
  if (WorkRoutineUses(begin, begin + device->DeviceObjectExtension->blockBytes))
    kernel::RecordFault("IoDeleteDevice while a work item routine using the device has not returned");
  // Its timer stops ticking at once, even while a reference keeps the object.
  FreeTimer(device);
  bool free;
  {
    std::lock_guard<std::mutex> lock(g_referenceMutex);
    device->DeviceObjectExtension->deletePending = true;
    free = device->ReferenceCount == 0;
    if (!free) ++HeldDevices(device->DriverObject);
  }
  // Held by a work item or a file object: the object goes when the last reference does.
  if (free) kernel::PoolFree(device);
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

struct IO_WORKITEM {
  WORK_QUEUE_ITEM item;  // on the system work queue
  PDEVICE_OBJECT device;
  PIO_WORKITEM_ROUTINE routine;
  PVOID context;
  std::atomic<bool> queued;  // from IoQueueWorkItem until its routine is called
};

namespace {
VOID RunIoWorkItem(PVOID parameter);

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
  void Hold(bool held) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = held;
    changed_.notify_all();
  }
  // Whether an item queued without a device reference, still queued or running, has its
  // parameter in [begin, end).
  bool Uses(const void* begin, const void* end) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto inside = [&](PVOID p) { return p >= begin && p < end; };
    if (running_ && runningUnreferenced_ && inside(runningParameter_)) return true;
    for (PWORK_QUEUE_ITEM item : items_)
      if (item->WorkerRoutine != RunIoWorkItem && inside(item->Parameter)) return true;
    return false;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stop_ || (!items_.empty() && !held_); });
      if (items_.empty()) return;
      PWORK_QUEUE_ITEM item = items_.front();
      items_.pop_front();
      running_ = true;
      PWORKER_THREAD_ROUTINE routine = item->WorkerRoutine;
      PVOID parameter = item->Parameter;
      runningParameter_ = parameter;
      runningUnreferenced_ = routine != RunIoWorkItem;
      lock.unlock();
      t_unreferencedWork = runningUnreferenced_;
      routine(parameter);  // the item may be reused from here on
      t_unreferencedWork = false;
      lock.lock();
      running_ = false;
      changed_.notify_all();
    }
  }
  std::mutex mutex_;  // protects the fields below
  std::condition_variable changed_;
  std::deque<PWORK_QUEUE_ITEM> items_;
  bool running_ = false;
  PVOID runningParameter_ = nullptr;
  bool runningUnreferenced_ = false;
  bool stop_ = false;
  bool held_ = false;  // queued items wait
  std::thread worker_;

 public:
  // Set on the worker thread while it runs an item that holds no device reference.
  static thread_local bool t_unreferencedWork;
};
thread_local bool WorkQueue::t_unreferencedWork = false;
WorkQueue g_workQueue;

bool WorkRoutineUses(const void* begin, const void* end) { return g_workQueue.Uses(begin, end); }

VOID RunIoWorkItem(PVOID parameter) {
  auto* item = static_cast<PIO_WORKITEM>(parameter);
  PDEVICE_OBJECT device = item->device;
  PIO_WORKITEM_ROUTINE routine = item->routine;
  PVOID context = item->context;
  item->queued = false;  // the routine may queue it again, or free it
  routine(device, context);
  DereferenceDevice(device);
}
}  // namespace

VOID ExQueueWorkItem(PWORK_QUEUE_ITEM item, WORK_QUEUE_TYPE) { g_workQueue.Queue(item); }

PIO_WORKITEM IoAllocateWorkItem(PDEVICE_OBJECT device) {
  void* block = kernel::PoolAllocate(sizeof(IO_WORKITEM));
  if (!block) return nullptr;
  auto* item = new (block) IO_WORKITEM{};
  item->device = device;
  return item;
}

VOID IoFreeWorkItem(PIO_WORKITEM item) {
  if (item->queued) {
    kernel::RecordFault("IoFreeWorkItem of a work item still queued");
    return;
  }
  item->~IO_WORKITEM();
  kernel::PoolFree(item);
}

VOID IoQueueWorkItem(PIO_WORKITEM item, PIO_WORKITEM_ROUTINE routine, WORK_QUEUE_TYPE,
                     PVOID context) {
  if (item->queued.exchange(true)) {
    kernel::RecordFault("IoQueueWorkItem of a work item already queued");
    return;
  }
  {
    std::lock_guard<std::mutex> lock(g_referenceMutex);
    ++item->device->ReferenceCount;
  }
  item->routine = routine;
  item->context = context;
  ExInitializeWorkItem(&item->item, RunIoWorkItem, item);
  g_workQueue.Queue(&item->item);
}

namespace kernel {
void ReferenceDeviceObject(PDEVICE_OBJECT device) {
  std::lock_guard<std::mutex> lock(g_referenceMutex);
  ++device->ReferenceCount;
}
void DereferenceDeviceObject(PDEVICE_OBJECT device) { DereferenceDevice(device); }
void DrainWorkQueue() { g_workQueue.Drain(); }
void HoldWorkQueue(bool held) { g_workQueue.Hold(held); }
void WaitForHeldDevices(PDRIVER_OBJECT driver) {
  std::unique_lock<std::mutex> lock(g_referenceMutex);
  g_deviceReleased.wait(lock, [&] { return HeldDevices(driver) == 0; });
}
// A thread that signals from inside a work routine holding no device reference gives the
// processor to whoever it woke, as a readied waiter of equal priority may take it: whatever that
// waiter then does to the device happens before the routine has returned.
void YieldAfterSignal() {
  if (WorkQueue::t_unreferencedWork) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
}  // namespace kernel
