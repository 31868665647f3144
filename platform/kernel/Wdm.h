// The kernel interface that the card driver is written against, in user space. It declares the
// names and shapes of the driver model that the driver calls (requests and their stack locations,
// driver and device objects, the device queue, locks, events, pool, work items, the I/O timer,
// system threads, interrupts, register and port access, system time) and nothing more. The
// behaviour behind them lives in this folder; platform/kernel/Bench.h drives a driver through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// ---- basic types -------------------------------------------------------------------------------

#define IN
#define OUT
#define OPTIONAL
#define NTAPI
#define DDKAPI
#define VOID void

using CHAR = char;
using UCHAR = std::uint8_t;
using CCHAR = char;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CSHORT = std::int16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using BOOLEAN = UCHAR;
using WCHAR = char16_t;
using NTSTATUS = LONG;
using KIRQL = UCHAR;
using KPRIORITY = LONG;
using KAFFINITY = ULONG_PTR;
using ACCESS_MASK = ULONG;
using PVOID = void*;
using HANDLE = void*;
using PHANDLE = HANDLE*;
using PCHAR = CHAR*;
using PUCHAR = UCHAR*;
using PUSHORT = USHORT*;
using PULONG = ULONG*;
using PLONG = LONG*;
using PWCHAR = WCHAR*;
using PWSTR = WCHAR*;
using PCWSTR = const WCHAR*;
using PCSTR = const CHAR*;
using PKIRQL = KIRQL*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The two halves and QuadPart share the same 8 bytes. As a relative time-out of one second,
// QuadPart is -10000000.
union LARGE_INTEGER {
  struct {
    ULONG LowPart;
    LONG HighPart;
  } u;
  // Lets code write LowPart directly as well as u.LowPart. Unnamed structs are a compiler
  // extension in C++, and the keyword keeps pedantic builds quiet about it.
  __extension__ struct {
    ULONG LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
};
using PLARGE_INTEGER = LARGE_INTEGER*;
using PHYSICAL_ADDRESS = LARGE_INTEGER;
using PPHYSICAL_ADDRESS = PHYSICAL_ADDRESS*;

struct GUID {
  ULONG Data1;
  USHORT Data2;
  USHORT Data3;
  UCHAR Data4[8];
};
using LPGUID = GUID*;
using LPCGUID = const GUID*;

// Lengths are in bytes: for a three-letter text RtlInitUnicodeString sets Length 6 and
// MaximumLength 8. Readers must stop at Length, since a terminator is not guaranteed.
struct UNICODE_STRING {
  USHORT Length;  // bytes, without a terminating NUL
  USHORT MaximumLength;
  // RtlInitUnicodeString points this at the caller's text, while RtlFreeUnicodeString gives it
  // back to the pool, so that call is for strings whose buffer came from the pool.
  PWSTR Buffer;
};
using PUNICODE_STRING = UNICODE_STRING*;
using PCUNICODE_STRING = const UNICODE_STRING*;

// Embedded in the structure to be listed. The list is a ring through its head, so an empty head
// points to itself and the end is reached when a link leads back to the head, not at null.
struct LIST_ENTRY {
  LIST_ENTRY* Flink;
  LIST_ENTRY* Blink;
};
using PLIST_ENTRY = LIST_ENTRY*;

// Goes from an embedded field back to its structure: with the field at offset 16, address 0x1010
// gives 0x1000. Null is not handled, so test the pointer first.
#define CONTAINING_RECORD(address, type, field) \
  ((type*)((PCHAR)(address) - offsetof(type, field)))

// ---- status codes ------------------------------------------------------------------------------

#define STATUS_SUCCESS ((NTSTATUS)0x00000000L)
#define STATUS_WAIT_0 ((NTSTATUS)0x00000000L)
// Not negative, so NT_SUCCESS accepts it: a caller that must tell a time-out from a signal has to
// compare with this value.
#define STATUS_TIMEOUT ((NTSTATUS)0x00000102L)
// Passes NT_SUCCESS as well, though the request is not finished; its final status comes later in
// the request's IoStatus.
#define STATUS_PENDING ((NTSTATUS)0x00000103L)
#define STATUS_OBJECT_NAME_EXISTS ((NTSTATUS)0x40000000L)
#define STATUS_UNSUCCESSFUL ((NTSTATUS)0xC0000001L)
#define STATUS_NOT_IMPLEMENTED ((NTSTATUS)0xC0000002L)
#define STATUS_INVALID_HANDLE ((NTSTATUS)0xC0000008L)
#define STATUS_INVALID_PARAMETER ((NTSTATUS)0xC000000DL)
#define STATUS_NO_SUCH_DEVICE ((NTSTATUS)0xC000000EL)
#define STATUS_INVALID_DEVICE_REQUEST ((NTSTATUS)0xC0000010L)
#define STATUS_NO_MEDIA_IN_DEVICE ((NTSTATUS)0xC0000013L)
#define STATUS_NO_MEMORY ((NTSTATUS)0xC0000017L)
// Returned by a completion routine to stop the completion at its level; the driver then owns the
// request again and must complete it later.
#define STATUS_MORE_PROCESSING_REQUIRED ((NTSTATUS)0xC0000016L)
#define STATUS_ACCESS_DENIED ((NTSTATUS)0xC0000022L)
#define STATUS_BUFFER_TOO_SMALL ((NTSTATUS)0xC0000023L)
#define STATUS_OBJECT_NAME_NOT_FOUND ((NTSTATUS)0xC0000034L)
#define STATUS_DELETE_PENDING ((NTSTATUS)0xC0000056L)
#define STATUS_INSUFFICIENT_RESOURCES ((NTSTATUS)0xC000009AL)
#define STATUS_NOT_SUPPORTED ((NTSTATUS)0xC00000BBL)
#define STATUS_CANCELLED ((NTSTATUS)0xC0000120L)
#define STATUS_DEVICE_CONFIGURATION_ERROR ((NTSTATUS)0xC0000182L)
#define STATUS_DEVICE_NOT_CONNECTED ((NTSTATUS)0xC000009DL)

// Tests the sign bit: 0x00000102 counts as success, 0xC0000001 is negative and does not.
#define NT_SUCCESS(status) (((NTSTATUS)(status)) >= 0)
// Looks at the top two bits: 0xC0000034 gives 3. A warning such as 0x80000000 gives 2, so it is
// neither a success nor an error.
#define NT_ERROR(status) ((((ULONG)(status)) >> 30) == 3)

// ---- interrupt request levels and processor modes ----------------------------------------------

#define PASSIVE_LEVEL 0
// The highest level at which a wait with a non-zero time-out is accepted; a thread holding a fast
// mutex runs here.
#define APC_LEVEL 1
// Spin locks are held at this level, so code that holds one must not wait.
#define DISPATCH_LEVEL 2
#define HIGH_LEVEL 15

// The one-byte base type keeps RequestorMode in the request to a single byte.
enum KPROCESSOR_MODE : CCHAR { KernelMode, UserMode };
enum KWAIT_REASON { Executive = 0 };

KIRQL KeGetCurrentIrql();
// The level found goes to oldIrql; hand it back to KeLowerIrql on the same thread.
VOID KeRaiseIrql(KIRQL newIrql, PKIRQL oldIrql);
VOID KeLowerIrql(KIRQL newIrql);

// ---- interlocked operations and fences ---------------------------------------------------------

LONG InterlockedIncrement(LONG volatile* target);
LONG InterlockedDecrement(LONG volatile* target);
LONG InterlockedExchange(LONG volatile* target, LONG value);
// Returns the value from before the addition, unlike increment: adding 3 to 5 leaves 8 in memory
// and returns 5.
LONG InterlockedExchangeAdd(LONG volatile* target, LONG value);
// The exchange took place exactly when the returned value equals comparand.
LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand);
LONG InterlockedOr(LONG volatile* target, LONG value);
LONG InterlockedAnd(LONG volatile* target, LONG value);
PVOID InterlockedExchangePointer(PVOID volatile* target, PVOID value);
PVOID InterlockedCompareExchangePointer(PVOID volatile* target, PVOID exchange, PVOID comparand);
// A full memory fence.
VOID KeMemoryBarrier();

// ---- spin locks, fast mutex, events, waits -----------------------------------------------------

using KSPIN_LOCK = ULONG_PTR;
using PKSPIN_LOCK = KSPIN_LOCK*;

// A free lock is 0 and a held one 1; initialize it before first use and not while someone holds
// it.
VOID KeInitializeSpinLock(PKSPIN_LOCK lock);
VOID KeAcquireSpinLock(PKSPIN_LOCK lock, PKIRQL oldIrql);
// Pass the level that KeAcquireSpinLock stored. With nested locks, release in reverse order, or
// the level falls while the outer lock is still held.
VOID KeReleaseSpinLock(PKSPIN_LOCK lock, KIRQL newIrql);
// For code already at dispatch level, such as a DPC routine; it leaves the level alone, so its
// partner takes no level either.
VOID KeAcquireSpinLockAtDpcLevel(PKSPIN_LOCK lock);
VOID KeReleaseSpinLockFromDpcLevel(PKSPIN_LOCK lock);

// A notification event stays signalled until it is reset and lets every waiter through; a
// synchronization event lets one through and clears itself.
enum EVENT_TYPE { NotificationEvent, SynchronizationEvent };

// The dispatcher state of events, mutexes and threads is guarded by the kernel's one dispatcher
// lock (in Sync.cpp); the fields below are touched only under it.
struct DISPATCHER_HEADER {
  UCHAR Type;
  UCHAR Inserted;
  // Above 0 means signalled.
  LONG SignalState;
  // Threads now inside KeWaitForSingleObject for this object; the bench reads it to learn that a
  // thread is waiting.
  LONG WaiterCount;
};

struct KEVENT {
  // First member, so the address of an event is also the address of its header, which the wait
  // relies on.
  DISPATCHER_HEADER Header;
};
using PKEVENT = KEVENT*;
using PRKEVENT = KEVENT*;

struct FAST_MUTEX {
  LONG Count;  // 1 free, 0 owned
  PVOID Owner;
  KEVENT Event;
  // The level the owner returns to on release; it has a meaning only while the mutex is owned.
  ULONG OldIrql;
};
using PFAST_MUTEX = FAST_MUTEX*;

VOID KeInitializeEvent(PRKEVENT event, EVENT_TYPE type, BOOLEAN state);
// Returns the state from before the call, so 0 means that this call made the event signalled.
LONG KeSetEvent(PRKEVENT event, KPRIORITY increment, BOOLEAN wait);
LONG KeResetEvent(PRKEVENT event);
VOID KeClearEvent(PRKEVENT event);
LONG KeReadStateEvent(PRKEVENT event);
// Waits for an event or a thread object. timeout: null waits for ever; negative is relative in
// 100 ns units; positive is an absolute system time. STATUS_SUCCESS or STATUS_TIMEOUT.
NTSTATUS KeWaitForSingleObject(PVOID object, KWAIT_REASON reason, KPROCESSOR_MODE mode,
                               BOOLEAN alertable, PLARGE_INTEGER timeout);
// The interval follows the time-out rules above, but must not be null.
NTSTATUS KeDelayExecutionThread(KPROCESSOR_MODE mode, BOOLEAN alertable, PLARGE_INTEGER interval);
// Keeps the processor busy for the whole time, so it suits short delays; KeDelayExecutionThread
// sleeps instead.
VOID KeStallExecutionProcessor(ULONG microseconds);

// Needed before first use: a mutex that is merely zeroed has Count 0, which means owned, and
// acquiring it would wait for ever.
VOID ExInitializeFastMutex(PFAST_MUTEX mutex);
VOID ExAcquireFastMutex(PFAST_MUTEX mutex);
// Restores the level saved at acquisition, so acquire and release belong on the same thread.
VOID ExReleaseFastMutex(PFAST_MUTEX mutex);

// ---- lists with interlocked access --------------------------------------------------------------

VOID InitializeListHead(PLIST_ENTRY head);
BOOLEAN IsListEmpty(const LIST_ENTRY* head);
VOID InsertTailList(PLIST_ENTRY head, PLIST_ENTRY entry);
PLIST_ENTRY RemoveHeadList(PLIST_ENTRY head);
BOOLEAN RemoveEntryList(PLIST_ENTRY entry);
// These two take the lock themselves, and the plain list calls above take none: mixing them on one
// list is right only if the plain calls run under the same lock.
PLIST_ENTRY ExInterlockedInsertTailList(PLIST_ENTRY head, PLIST_ENTRY entry, PKSPIN_LOCK lock);
PLIST_ENTRY ExInterlockedRemoveHeadList(PLIST_ENTRY head, PKSPIN_LOCK lock);

// ---- pool -----------------------------------------------------------------------------------------

enum POOL_TYPE { NonPagedPool, PagedPool, NonPagedPoolNx = 512 };

// Null when the pool is exhausted (see kernel::bench pool failure).
PVOID ExAllocatePoolWithTag(POOL_TYPE type, SIZE_T bytes, ULONG tag);
PVOID ExAllocatePool(POOL_TYPE type, SIZE_T bytes);
// Expects a block from the allocation calls above; freeing null is recorded as a fault, so test
// for it first.
VOID ExFreePool(PVOID block);
VOID ExFreePoolWithTag(PVOID block, ULONG tag);

// The two ranges must not overlap; use RtlMoveMemory when they may.
#define RtlCopyMemory(destination, source, length) std::memcpy((destination), (source), (length))
#define RtlMoveMemory(destination, source, length) std::memmove((destination), (source), (length))
#define RtlZeroMemory(destination, length) std::memset((destination), 0, (length))
// Length comes before the fill value, the reverse of the order in memset.
#define RtlFillMemory(destination, length, fill) std::memset((destination), (fill), (length))

// Copies no text: the source must live as long as the string is used. A null source gives an empty
// string with a null buffer.
VOID RtlInitUnicodeString(PUNICODE_STRING destination, PCWSTR source);
VOID RtlFreeUnicodeString(PUNICODE_STRING string);

// ---- time ------------------------------------------------------------------------------------

struct TIME_FIELDS {
  CSHORT Year;
  CSHORT Month;
  CSHORT Day;
  CSHORT Hour;
  CSHORT Minute;
  CSHORT Second;
  CSHORT Milliseconds;
  CSHORT Weekday;
};
using PTIME_FIELDS = TIME_FIELDS*;

// 100 ns units since 1601-01-01, UTC.
VOID KeQuerySystemTime(PLARGE_INTEGER currentTime);
VOID RtlTimeToTimeFields(PLARGE_INTEGER time, PTIME_FIELDS timeFields);

// ---- resources ---------------------------------------------------------------------------------

#define CmResourceTypeNull 0
// The resource types tell which member of a descriptor's union is valid: Port, Interrupt or
// Memory.
#define CmResourceTypePort 1
#define CmResourceTypeInterrupt 2
#define CmResourceTypeMemory 3
#define CmResourceTypeDma 4

// The same flag value means different things by type: 0x0001 is a latched interrupt, but I/O space
// on a port, so read Flags together with Type.
#define CM_RESOURCE_INTERRUPT_LEVEL_SENSITIVE 0x0000
#define CM_RESOURCE_INTERRUPT_LATCHED 0x0001
#define CM_RESOURCE_PORT_MEMORY 0x0000
#define CM_RESOURCE_PORT_IO 0x0001

enum INTERFACE_TYPE { InterfaceTypeUndefined = -1, Internal = 0, PCIBus = 5 };
enum KINTERRUPT_MODE { LevelSensitive, Latched };
enum CM_SHARE_DISPOSITION {
  CmResourceShareUndetermined,
  CmResourceShareDeviceExclusive,
  CmResourceShareDriverExclusive,
  CmResourceShareShared
};

#pragma pack(push, 4)
// Packed to 4 bytes, the union starts at offset 4 right after Flags. With 8-byte pointers a
// descriptor takes 20 bytes, where normal alignment would make it 24.
struct CM_PARTIAL_RESOURCE_DESCRIPTOR {
  UCHAR Type;
  UCHAR ShareDisposition;
  USHORT Flags;
  union {
    struct {
      PHYSICAL_ADDRESS Start;
      ULONG Length;
    } Port;
    struct {
      ULONG Level;
      ULONG Vector;
      KAFFINITY Affinity;
    } Interrupt;
    struct {
      PHYSICAL_ADDRESS Start;
      ULONG Length;
    } Memory;
  } u;
};
#pragma pack(pop)
using PCM_PARTIAL_RESOURCE_DESCRIPTOR = CM_PARTIAL_RESOURCE_DESCRIPTOR*;

struct CM_PARTIAL_RESOURCE_LIST {
  USHORT Version;
  USHORT Revision;
  ULONG Count;
  // Declared with one element, but Count of them follow in memory, so size the block by Count:
  // three descriptors of 20 bytes need 8 + 60 = 68 bytes.
  CM_PARTIAL_RESOURCE_DESCRIPTOR PartialDescriptors[1];
};
using PCM_PARTIAL_RESOURCE_LIST = CM_PARTIAL_RESOURCE_LIST*;

struct CM_FULL_RESOURCE_DESCRIPTOR {
  INTERFACE_TYPE InterfaceType;
  ULONG BusNumber;
  CM_PARTIAL_RESOURCE_LIST PartialResourceList;
};
using PCM_FULL_RESOURCE_DESCRIPTOR = CM_FULL_RESOURCE_DESCRIPTOR*;

struct CM_RESOURCE_LIST {
  ULONG Count;
  // The elements differ in size with their partial lists, so List[1] finds the second one only
  // when the first holds exactly one descriptor; otherwise step over the descriptors.
  CM_FULL_RESOURCE_DESCRIPTOR List[1];
};
using PCM_RESOURCE_LIST = CM_RESOURCE_LIST*;

// ---- objects -----------------------------------------------------------------------------------

struct IRP;
struct DEVICE_OBJECT;
struct DRIVER_OBJECT;
struct KDPC;
// KINTERRUPT, IO_WORKITEM and IO_TIMER stay incomplete in this header, so a driver can hold
// pointers to them but cannot look inside.
struct KINTERRUPT;
struct IO_WORKITEM;
struct IO_TIMER;
struct FILE_OBJECT;
using PIRP = IRP*;
using PDEVICE_OBJECT = DEVICE_OBJECT*;
using PDRIVER_OBJECT = DRIVER_OBJECT*;
using PKDPC = KDPC*;
using PRKDPC = KDPC*;
using PKINTERRUPT = KINTERRUPT*;
using PFILE_OBJECT = FILE_OBJECT*;

// An open handle on a device.
struct FILE_OBJECT {
  CSHORT Type;
  CSHORT Size;
  PDEVICE_OBJECT DeviceObject;
  // Free for the driver's own data about this open handle.
  PVOID FsContext;
};

using DRIVER_INITIALIZE = NTSTATUS(PDRIVER_OBJECT, PUNICODE_STRING);
using PDRIVER_ADD_DEVICE = NTSTATUS (*)(PDRIVER_OBJECT, PDEVICE_OBJECT);
using PDRIVER_DISPATCH = NTSTATUS (*)(PDEVICE_OBJECT, PIRP);
using PDRIVER_STARTIO = VOID (*)(PDEVICE_OBJECT, PIRP);
using PDRIVER_UNLOAD = VOID (*)(PDRIVER_OBJECT);
using PDRIVER_CANCEL = VOID (*)(PDEVICE_OBJECT, PIRP);
using PIO_COMPLETION_ROUTINE = NTSTATUS (*)(PDEVICE_OBJECT, PIRP, PVOID);
using PIO_TIMER_ROUTINE = VOID (*)(PDEVICE_OBJECT, PVOID);
using PIO_DPC_ROUTINE = VOID (*)(PKDPC, PDEVICE_OBJECT, PIRP, PVOID);
using PKDEFERRED_ROUTINE = VOID (*)(PKDPC, PVOID, PVOID, PVOID);
using PKSERVICE_ROUTINE = BOOLEAN (*)(PKINTERRUPT, PVOID);
using PKSYNCHRONIZE_ROUTINE = BOOLEAN (*)(PVOID);
using PWORKER_THREAD_ROUTINE = VOID (*)(PVOID);
using PKSTART_ROUTINE = VOID (*)(PVOID);

// Has room for two forms of routine: DeferredRoutine receives three plain pointers, DeviceRoutine
// the device object, a request and a context.
struct KDPC {
  PKDEFERRED_ROUTINE DeferredRoutine;
  PVOID DeferredContext;
  PIO_DPC_ROUTINE DeviceRoutine;  // set by IoInitializeDpcRequest
};

// The device queue and its entries are the kernel's own: their list, busy state and the lock
// that guards them are reached only through the calls below, never by a driver directly.
struct KDEVICE_QUEUE_ENTRY {
  // Opaque room of four pointers, 32 bytes where a pointer has 8. Being part of the request, it
  // lets a request be queued without an allocation that could fail.
  ULONG_PTR Reserved[4];
};
using PKDEVICE_QUEUE_ENTRY = KDEVICE_QUEUE_ENTRY*;

struct KDEVICE_QUEUE {
  ULONG_PTR Reserved[4];
};
using PKDEVICE_QUEUE = KDEVICE_QUEUE*;

VOID KeInitializeDeviceQueue(PKDEVICE_QUEUE queue);
// Takes the entry out of the queue: true when it was queued (it is then the caller's).
BOOLEAN KeRemoveEntryDeviceQueue(PKDEVICE_QUEUE queue, PKDEVICE_QUEUE_ENTRY entry);
// The oldest entry, or null (the queue is then no longer busy).
PKDEVICE_QUEUE_ENTRY KeRemoveDeviceQueue(PKDEVICE_QUEUE queue);

struct IO_STATUS_BLOCK {
  // Both share storage; with 8-byte pointers, writing Status changes only half of Pointer.
  union {
    NTSTATUS Status;
    PVOID Pointer;
  };
  // Depends on the request; for a transfer it is the number of bytes moved, as ZwWriteFile reports
  // it.
  ULONG_PTR Information;
};
using PIO_STATUS_BLOCK = IO_STATUS_BLOCK*;

struct DRIVER_EXTENSION {
  PDRIVER_OBJECT DriverObject;
  PDRIVER_ADD_DEVICE AddDevice;
};

#define IRP_MJ_CREATE 0x00
#define IRP_MJ_CREATE_NAMED_PIPE 0x01
#define IRP_MJ_CLOSE 0x02
#define IRP_MJ_READ 0x03
#define IRP_MJ_WRITE 0x04
#define IRP_MJ_QUERY_INFORMATION 0x05
#define IRP_MJ_SET_INFORMATION 0x06
#define IRP_MJ_FLUSH_BUFFERS 0x09
#define IRP_MJ_DEVICE_CONTROL 0x0e
#define IRP_MJ_INTERNAL_DEVICE_CONTROL 0x0f
#define IRP_MJ_SHUTDOWN 0x10
#define IRP_MJ_CLEANUP 0x12
#define IRP_MJ_POWER 0x16
#define IRP_MJ_SYSTEM_CONTROL 0x17
#define IRP_MJ_PNP 0x1b
// Equal to the highest code, not one past it, so a table indexed by major code needs one entry
// more: 0x1b + 1 = 28.
#define IRP_MJ_MAXIMUM_FUNCTION 0x1b

#define IRP_MN_START_DEVICE 0x00
#define IRP_MN_QUERY_REMOVE_DEVICE 0x01
#define IRP_MN_REMOVE_DEVICE 0x02
#define IRP_MN_CANCEL_REMOVE_DEVICE 0x03
#define IRP_MN_STOP_DEVICE 0x04
#define IRP_MN_QUERY_STOP_DEVICE 0x05
#define IRP_MN_CANCEL_STOP_DEVICE 0x06
#define IRP_MN_QUERY_DEVICE_RELATIONS 0x07
#define IRP_MN_QUERY_CAPABILITIES 0x09
#define IRP_MN_QUERY_ID 0x13
#define IRP_MN_QUERY_PNP_DEVICE_STATE 0x14
#define IRP_MN_SURPRISE_REMOVAL 0x17

// Minor codes have a meaning only together with the major code: 0x02 is a power setting here, but
// device removal under IRP_MJ_PNP.
#define IRP_MN_WAIT_WAKE 0x00
#define IRP_MN_POWER_SEQUENCE 0x01
#define IRP_MN_SET_POWER 0x02
#define IRP_MN_QUERY_POWER 0x03

#define IRP_MN_QUERY_ALL_DATA 0x00

struct DRIVER_OBJECT {
  CSHORT Type;
  CSHORT Size;
  PDEVICE_OBJECT DeviceObject;
  DRIVER_EXTENSION* DriverExtension;
  UNICODE_STRING DriverName;
  PDRIVER_STARTIO DriverStartIo;
  PDRIVER_UNLOAD DriverUnload;
  // Indexed by the MajorFunction of the request's stack location.
  PDRIVER_DISPATCH MajorFunction[IRP_MJ_MAXIMUM_FUNCTION + 1];
};

#define FILE_DEVICE_UNKNOWN 0x00000022

#define DO_BUFFERED_IO 0x00000004
#define DO_DIRECT_IO 0x00000010
// The driver clears this bit at the end of its AddDevice routine, once the device is ready for
// requests.
#define DO_DEVICE_INITIALIZING 0x00000080
#define DO_POWER_PAGABLE 0x00002000

struct DEVOBJ_EXTENSION;  // the kernel's own per-device state (start-I/O, references)

struct DEVICE_OBJECT {
  CSHORT Type;
  USHORT Size;
  LONG ReferenceCount;
  PDRIVER_OBJECT DriverObject;
  // Chains the devices of one driver, beginning at the driver object's DeviceObject.
  PDEVICE_OBJECT NextDevice;
  // Points up the stack to the device attached on top of this one; LowerDevice points the other
  // way.
  PDEVICE_OBJECT AttachedDevice;
  PIRP CurrentIrp;  // the request the start-I/O routine runs; guarded by the cancel spin lock
  IO_TIMER* Timer;
  ULONG Flags;
  ULONG Characteristics;
  // The driver's own data for this device, of the size given to IoCreateDevice.
  PVOID DeviceExtension;
  ULONG DeviceType;
  // Stack locations a request needs to pass from this device to the bottom; a device attached on
  // top needs one more.
  CCHAR StackSize;
  KDEVICE_QUEUE DeviceQueue;
  KDPC Dpc;
  PDEVICE_OBJECT LowerDevice;  // the device this one is attached to
  PVOID BenchNode;             // the bench's record of a device it created (a bus device)
  DEVOBJ_EXTENSION* DeviceObjectExtension;
};

// ---- requests ----------------------------------------------------------------------------------

enum SYSTEM_POWER_STATE {
  PowerSystemUnspecified,
  PowerSystemWorking,
  PowerSystemSleeping1,
  PowerSystemSleeping2,
  PowerSystemSleeping3,
  PowerSystemHibernate,
  PowerSystemShutdown,
  PowerSystemMaximum
};
// The number in a name is not its value: D0 is 1 and D3 is 4. A larger value means less power, so
// compare the names, not literal numbers.
enum DEVICE_POWER_STATE {
  PowerDeviceUnspecified,
  PowerDeviceD0,
  PowerDeviceD1,
  PowerDeviceD2,
  PowerDeviceD3,
  PowerDeviceMaximum
};
enum POWER_STATE_TYPE { SystemPowerState, DevicePowerState };
// Carries no mark of its own; the POWER_STATE_TYPE that comes with it tells which member to read.
union POWER_STATE {
  SYSTEM_POWER_STATE SystemState;
  DEVICE_POWER_STATE DeviceState;
};

// Bits of a stack location's Control byte. The three invoke bits choose the outcomes for which the
// completion routine runs; together they are 0xE0.
#define SL_PENDING_RETURNED 0x01
#define SL_INVOKE_ON_CANCEL 0x20
#define SL_INVOKE_ON_SUCCESS 0x40
#define SL_INVOKE_ON_ERROR 0x80

// One driver's view of a request. The locations form an array that is used from high to low
// addresses as the request goes down the device stack.
struct IO_STACK_LOCATION {
  UCHAR MajorFunction;
  UCHAR MinorFunction;
  UCHAR Flags;
  UCHAR Control;
  // All members share storage, so read only the one that fits MajorFunction: Read.Length and
  // DeviceIoControl.OutputBufferLength are the same bytes.
  union {
    struct {
      ULONG Length;
      ULONG Key;
      LARGE_INTEGER ByteOffset;
    } Read;
    struct {
      ULONG Length;
      ULONG Key;
      LARGE_INTEGER ByteOffset;
    } Write;
    struct {
      ULONG OutputBufferLength;
      ULONG InputBufferLength;
      ULONG IoControlCode;
      PVOID Type3InputBuffer;
    } DeviceIoControl;
    struct {
      PCM_RESOURCE_LIST AllocatedResources;
      PCM_RESOURCE_LIST AllocatedResourcesTranslated;
    } StartDevice;
    struct {
      ULONG SystemContext;
      POWER_STATE_TYPE Type;
      POWER_STATE State;
      ULONG ShutdownType;
    } Power;
    struct {
      PVOID Argument1;
      PVOID Argument2;
      PVOID Argument3;
      PVOID Argument4;
    } Others;
  } Parameters;
  PDEVICE_OBJECT DeviceObject;
  PFILE_OBJECT FileObject;
  // Set by the driver above, for its own use. IoCopyCurrentIrpStackLocationToNext copies up to
  // this member, so a field meant to travel down must stand before it.
  PIO_COMPLETION_ROUTINE CompletionRoutine;
  PVOID Context;
};
using PIO_STACK_LOCATION = IO_STACK_LOCATION*;

struct IRP {
  CSHORT Type;
  USHORT Size;
  PVOID MdlAddress;
  ULONG Flags;
  union {
    PIRP MasterIrp;
    PVOID SystemBuffer;  // buffered I/O: holds the input, then the output
  } AssociatedIrp;
  IO_STATUS_BLOCK IoStatus;
  KPROCESSOR_MODE RequestorMode;
  // Tells a completion routine that the driver below returned pending; a routine that lets
  // completion go on then calls IoMarkIrpPending itself.
  BOOLEAN PendingReturned;
  CCHAR StackCount;
  // The index that goes with CurrentStackLocation; the helpers below move both together.
  CCHAR CurrentLocation;
  BOOLEAN Cancel;  // set under the cancel spin lock
  // The level a cancel routine passes to IoReleaseCancelSpinLock.
  KIRQL CancelIrql;
  PDRIVER_CANCEL CancelRoutine;  // exchanged atomically
  PVOID UserBuffer;
  PKEVENT UserEvent;  // signalled when the request has completed
  PIO_STATUS_BLOCK UserIosb;
  struct {
    struct {
      KDEVICE_QUEUE_ENTRY DeviceQueueEntry;
      // Scratch space for the driver that currently owns the request.
      PVOID DriverContext[4];
      LIST_ENTRY ListEntry;
      PIO_STACK_LOCATION CurrentStackLocation;
      PFILE_OBJECT OriginalFileObject;
    } Overlay;
  } Tail;
  PVOID BenchNode;  // the bench's record of a request it sent
};

#define IO_NO_INCREMENT 0

inline PIO_STACK_LOCATION IoGetCurrentIrpStackLocation(PIRP irp) {
  return irp->Tail.Overlay.CurrentStackLocation;
}
inline PIO_STACK_LOCATION IoGetNextIrpStackLocation(PIRP irp) {
  // Only computes the address, one lower in the array, and does not move the request. The lowest
  // driver has no next location and must not use it.
  return irp->Tail.Overlay.CurrentStackLocation - 1;
}
// Steps back up, so that the step down in IoCallDriver lands on this same location: 3 becomes 4
// and then 3 again. The lower driver thus sees this driver's parameters, and no completion routine
// may be set after it.
inline VOID IoSkipCurrentIrpStackLocation(PIRP irp) {
  irp->CurrentLocation++;
  irp->Tail.Overlay.CurrentStackLocation++;
}
inline VOID IoSetNextIrpStackLocation(PIRP irp) {
  irp->CurrentLocation--;
  irp->Tail.Overlay.CurrentStackLocation--;
}
inline VOID IoCopyCurrentIrpStackLocationToNext(PIRP irp) {
  PIO_STACK_LOCATION current = IoGetCurrentIrpStackLocation(irp);
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  // Leaves out CompletionRoutine and Context: copied along, the routine of the driver above would
  // run twice, the first time too early.
  std::memcpy(next, current, offsetof(IO_STACK_LOCATION, CompletionRoutine));
  // The pending mark and invoke bits describe the current location and must not pass to the next.
  // Since this clears them, copy first and set the completion routine afterwards.
  next->Control = 0;
}
inline VOID IoSetCompletionRoutine(PIRP irp, PIO_COMPLETION_ROUTINE routine, PVOID context,
                                   BOOLEAN onSuccess, BOOLEAN onError, BOOLEAN onCancel) {
  // The routine goes into the lower driver's location, so that location must exist and be filled
  // before the request is sent.
  PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
  next->CompletionRoutine = routine;
  next->Context = context;
  // Drops the bits of an earlier call; success and error without cancel then give 0x40 + 0x80 =
  // 0xC0.
  next->Control = 0;
  if (onSuccess) next->Control |= SL_INVOKE_ON_SUCCESS;
  if (onError) next->Control |= SL_INVOKE_ON_ERROR;
  if (onCancel) next->Control |= SL_INVOKE_ON_CANCEL;
}
inline VOID IoMarkIrpPending(PIRP irp) {
  // Adds the bit and keeps the invoke bits that the driver above stored here. Mark the request
  // before queueing it, as it may be completed at once by another thread, and return
  // STATUS_PENDING afterwards.
  IoGetCurrentIrpStackLocation(irp)->Control |= SL_PENDING_RETURNED;
}
// Returns the routine that was set before. When a driver takes back its routine by setting null
// and gets null in return, cancellation has already claimed the request.
PDRIVER_CANCEL IoSetCancelRoutine(PIRP irp, PDRIVER_CANCEL routine);

// Gives the request away: the driver must not touch it after this call.
VOID IoCompleteRequest(PIRP irp, CCHAR priorityBoost);
NTSTATUS IoCallDriver(PDEVICE_OBJECT device, PIRP irp);
// The level from before is stored through irql and must be given to IoReleaseCancelSpinLock.
VOID IoAcquireCancelSpinLock(PKIRQL irql);
VOID IoReleaseCancelSpinLock(KIRQL irql);
BOOLEAN IoCancelIrp(PIRP irp);

// Runs start-I/O at once on an idle device and queues the request on a busy one; a null key puts
// it at the tail.
VOID IoStartPacket(PDEVICE_OBJECT device, PIRP irp, PULONG key, PDRIVER_CANCEL cancelFunction);
// Pass true for cancelable when requests were started with a cancel function, so that taking the
// next one is guarded against cancellation.
VOID IoStartNextPacket(PDEVICE_OBJECT device, BOOLEAN cancelable);
// deferredStartIo: IoStartNextPacket called while the device's start-I/O routine runs returns at
// once, and the next request starts when that routine has returned, so that start-I/O never
// nests. nonCancelable: a request taken from the queue can no longer be cancelled.
VOID IoSetStartIoAttributes(PDEVICE_OBJECT device, BOOLEAN deferredStartIo, BOOLEAN nonCancelable);

VOID PoStartNextPowerIrp(PIRP irp);
NTSTATUS PoCallDriver(PDEVICE_OBJECT device, PIRP irp);

// ---- devices and interfaces ---------------------------------------------------------------------

NTSTATUS IoCreateDevice(PDRIVER_OBJECT driver, ULONG extensionSize, PUNICODE_STRING name,
                        ULONG deviceType, ULONG characteristics, BOOLEAN exclusive,
                        PDEVICE_OBJECT* device);
VOID IoDeleteDevice(PDEVICE_OBJECT device);
// Returns the device that was on top before, which is where the caller sends requests on; null
// means that the attachment failed.
PDEVICE_OBJECT IoAttachDeviceToDeviceStack(PDEVICE_OBJECT source, PDEVICE_OBJECT target);
// Takes the lower device, the one returned by the attachment, not the caller's own.
VOID IoDetachDevice(PDEVICE_OBJECT target);
// On success the link name has a buffer of its own, which the caller gives back with
// RtlFreeUnicodeString.
NTSTATUS IoRegisterDeviceInterface(PDEVICE_OBJECT physicalDevice, const GUID* interfaceClass,
                                   PUNICODE_STRING referenceString,
                                   PUNICODE_STRING symbolicLinkName);
NTSTATUS IoSetDeviceInterfaceState(PUNICODE_STRING symbolicLinkName, BOOLEAN enable);

// ---- DPC, timer, work items ------------------------------------------------------------------

VOID KeInitializeDpc(PRKDPC dpc, PKDEFERRED_ROUTINE routine, PVOID context);
VOID IoInitializeDpcRequest(PDEVICE_OBJECT device, PIO_DPC_ROUTINE routine);
// Requests are not counted: several before the routine runs can lead to one run, so the routine
// must handle all the work it finds.
VOID IoRequestDpc(PDEVICE_OBJECT device, PIRP irp, PVOID context);

// Only registers the routine, which then runs about once a second between IoStartTimer and
// IoStopTimer.
NTSTATUS IoInitializeTimer(PDEVICE_OBJECT device, PIO_TIMER_ROUTINE routine, PVOID context);
VOID IoStartTimer(PDEVICE_OBJECT device);
VOID IoStopTimer(PDEVICE_OBJECT device);

enum WORK_QUEUE_TYPE { CriticalWorkQueue, DelayedWorkQueue, HyperCriticalWorkQueue };
struct WORK_QUEUE_ITEM {
  LIST_ENTRY List;
  PWORKER_THREAD_ROUTINE WorkerRoutine;
  PVOID Parameter;
};
using PWORK_QUEUE_ITEM = WORK_QUEUE_ITEM*;
inline VOID ExInitializeWorkItem(PWORK_QUEUE_ITEM item, PWORKER_THREAD_ROUTINE routine,
                                 PVOID parameter) {
  item->WorkerRoutine = routine;
  item->Parameter = parameter;
  // An entry on a list has a non-null Flink, so null marks the item as not queued. Do not
  // initialize an item again while it is queued.
  item->List.Flink = nullptr;
}
VOID ExQueueWorkItem(PWORK_QUEUE_ITEM item, WORK_QUEUE_TYPE queueType);

// A work item bound to a device: while it is queued or its routine runs, it holds a reference on
// the device object, so that the device is not deleted (nor its driver unloaded) under it.
using PIO_WORKITEM = IO_WORKITEM*;
using PIO_WORKITEM_ROUTINE = VOID (*)(PDEVICE_OBJECT, PVOID);
// Null when the pool is exhausted.
PIO_WORKITEM IoAllocateWorkItem(PDEVICE_OBJECT device);
// Not for an item that is still queued.
VOID IoFreeWorkItem(PIO_WORKITEM item);
VOID IoQueueWorkItem(PIO_WORKITEM item, PIO_WORKITEM_ROUTINE routine, WORK_QUEUE_TYPE queueType,
                     PVOID context);

// ---- interrupts --------------------------------------------------------------------------------

NTSTATUS IoConnectInterrupt(PKINTERRUPT* interrupt, PKSERVICE_ROUTINE serviceRoutine,
                            PVOID serviceContext, PKSPIN_LOCK spinLock, ULONG vector, KIRQL irql,
                            KIRQL synchronizeIrql, KINTERRUPT_MODE mode, BOOLEAN shareVector,
                            KAFFINITY processorEnableMask, BOOLEAN floatingSave);
VOID IoDisconnectInterrupt(PKINTERRUPT interrupt);
// Runs the routine under the interrupt's lock, so it cannot overlap the service routine, and
// returns its result. The routine runs at device level, where waits and ordinary spin locks are
// ruled out.
BOOLEAN KeSynchronizeExecution(PKINTERRUPT interrupt, PKSYNCHRONIZE_ROUTINE routine,
                               PVOID context);

// ---- register memory and ports ---------------------------------------------------------------

enum MEMORY_CACHING_TYPE { MmNonCached = 0, MmCached = 1 };

PVOID MmMapIoSpace(PHYSICAL_ADDRESS physicalAddress, SIZE_T bytes, MEMORY_CACHING_TYPE cacheType);
// Takes the same address and size as the mapping call.
VOID MmUnmapIoSpace(PVOID baseAddress, SIZE_T bytes);

UCHAR READ_REGISTER_UCHAR(volatile UCHAR* reg);
USHORT READ_REGISTER_USHORT(volatile USHORT* reg);
ULONG READ_REGISTER_ULONG(volatile ULONG* reg);
VOID WRITE_REGISTER_UCHAR(volatile UCHAR* reg, UCHAR value);
VOID WRITE_REGISTER_USHORT(volatile USHORT* reg, USHORT value);
VOID WRITE_REGISTER_ULONG(volatile ULONG* reg, ULONG value);
UCHAR READ_PORT_UCHAR(PUCHAR port);
VOID WRITE_PORT_UCHAR(PUCHAR port, UCHAR value);

// ---- system threads, objects, files ---------------------------------------------------------

#define THREAD_ALL_ACCESS 0x001FFFFF
#define GENERIC_READ 0x80000000
#define GENERIC_WRITE 0x40000000
#define SYNCHRONIZE 0x00100000
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_OPEN 0x00000001
#define FILE_SYNCHRONOUS_IO_NONALERT 0x00000020
#define FILE_NON_DIRECTORY_FILE 0x00000040
#define OBJ_CASE_INSENSITIVE 0x00000040
#define OBJ_KERNEL_HANDLE 0x00000200
#define LOW_REALTIME_PRIORITY 16

struct OBJECT_ATTRIBUTES {
  ULONG Length;
  HANDLE RootDirectory;
  PUNICODE_STRING ObjectName;
  ULONG Attributes;
  PVOID SecurityDescriptor;
  PVOID SecurityQualityOfService;
};
using POBJECT_ATTRIBUTES = OBJECT_ATTRIBUTES*;

inline VOID InitializeObjectAttributes(POBJECT_ATTRIBUTES attributes, PUNICODE_STRING name,
                                       ULONG flags, HANDLE root, PVOID security) {
  attributes->Length = sizeof(OBJECT_ATTRIBUTES);
  attributes->RootDirectory = root;
  // Only the pointer is stored, so the name must stay alive until the call that receives these
  // attributes has returned.
  attributes->ObjectName = name;
  attributes->Attributes = flags;
  attributes->SecurityDescriptor = security;
  attributes->SecurityQualityOfService = nullptr;
}

struct KTHREAD;
using PKTHREAD = KTHREAD*;
using PRKTHREAD = KTHREAD*;
struct CLIENT_ID {
  HANDLE UniqueProcess;
  HANDLE UniqueThread;
};
using PCLIENT_ID = CLIENT_ID*;
struct OBJECT_TYPE;
using POBJECT_TYPE = OBJECT_TYPE*;
extern POBJECT_TYPE PsThreadType;

// The handle must be closed with ZwClose. To wait for the thread's end, first turn it into an
// object with ObReferenceObjectByHandle, since the wait takes an object and not a handle.
NTSTATUS PsCreateSystemThread(PHANDLE threadHandle, ULONG desiredAccess,
                              POBJECT_ATTRIBUTES objectAttributes, HANDLE processHandle,
                              PCLIENT_ID clientId, PKSTART_ROUTINE startRoutine,
                              PVOID startContext);
// Ends the calling system thread; does not return.
[[noreturn]] NTSTATUS PsTerminateSystemThread(NTSTATUS exitStatus);
PKTHREAD KeGetCurrentThread();
KPRIORITY KeSetPriorityThread(PKTHREAD thread, KPRIORITY priority);
// Adds a reference that the caller drops with ObDereferenceObject; the object then stays valid
// even after the handle is closed.
NTSTATUS ObReferenceObjectByHandle(HANDLE handle, ACCESS_MASK desiredAccess,
                                   POBJECT_TYPE objectType, KPROCESSOR_MODE accessMode,
                                   PVOID* object, PVOID handleInformation);
VOID ObDereferenceObject(PVOID object);
NTSTATUS ZwClose(HANDLE handle);
NTSTATUS ZwCreateFile(PHANDLE fileHandle, ACCESS_MASK desiredAccess,
                      POBJECT_ATTRIBUTES objectAttributes, PIO_STATUS_BLOCK ioStatusBlock,
                      PLARGE_INTEGER allocationSize, ULONG fileAttributes, ULONG shareAccess,
                      ULONG createDisposition, ULONG createOptions, PVOID eaBuffer,
                      ULONG eaLength);
NTSTATUS ZwWriteFile(HANDLE fileHandle, HANDLE event, PVOID apcRoutine, PVOID apcContext,
                     PIO_STATUS_BLOCK ioStatusBlock, PVOID buffer, ULONG length,
                     PLARGE_INTEGER byteOffset, PULONG key);
