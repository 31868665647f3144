// The debug log channel: the formatter, the record queue and the thread that writes the records
// to the outside log device.
//
// Any thread at any level up to dispatch may queue a record; the queue is touched only through
// interlocked list operations. The thread alone opens and writes the device. Start and stop run
// at driver entry and unload, when nothing else logs.
#include "driver/DebugPrint.h"

#ifdef _WIN32
#define DRAVO_WIDE(text) L##text
#else
#define DRAVO_WIDE(text) u##text
#endif

namespace {

// ---- channel state -------------------------------------------------------------------------

LONG g_started;        // interlocked: messages are accepted
LONG g_stopRequested;  // interlocked: the thread is to end
PCHAR g_driverName;    // pool copy with its NUL; written by start and stop only
ULONG g_driverNameSize;
KEVENT g_wakeEvent;  // synchronisation: set by stop
KEVENT g_exitEvent;  // synchronisation: set by the thread as it ends
LIST_ENTRY g_queue;  // records, oldest first; only through the interlocked list calls
KSPIN_LOCK g_queueLock;
LONG g_queued;   // interlocked: records queued, and places taken for records about to be
LONG g_dropped;  // interlocked: messages dropped since the last "dropped" record
PVOID g_thread;  // referenced thread object; written by start and stop only

#define DEBUGPRINT_RETRY_SECONDS 20
#define DEBUGPRINT_GIVE_UP_SECONDS 300

// One queued message. The written part follows the length: the time as eight 16-bit values,
// the driver name with its NUL, the message with its NUL.
struct DebugPrintRecord {
  LIST_ENTRY links;
  ULONG length;  // bytes of the written part
  UCHAR written[1];
};
#define DEBUGPRINT_RECORD_HEAD __builtin_offsetof(DebugPrintRecord, written)
#define DEBUGPRINT_TIME_BYTES 16

ULONG TextLength(const char* text) {
  ULONG n = 0;
  while (text[n] != 0) ++n;
  return n;
}

VOID FreeQueuedRecords() {
  PLIST_ENTRY entry;
  while ((entry = ExInterlockedRemoveHeadList(&g_queue, &g_queueLock)) != NULL) {
    ExFreePool(CONTAINING_RECORD(entry, DebugPrintRecord, links));
    InterlockedDecrement(&g_queued);
  }
}

// ---- the thread ------------------------------------------------------------------------------

BOOLEAN StopRequested() { return InterlockedCompareExchange(&g_stopRequested, 0, 0) != 0; }

// Waits up to one second for the wake event.
VOID WaitOneSecond() {
  LARGE_INTEGER timeout;
  timeout.QuadPart = -10000000LL;  // 1 s, relative, in 100 ns units
  KeWaitForSingleObject(&g_wakeEvent, Executive, KernelMode, FALSE, &timeout);
}

BOOLEAN OpenLogDevice(PHANDLE file) {
  UNICODE_STRING name;
  RtlInitUnicodeString(&name, DRAVO_WIDE("\\Device\\KTXDebugPrint"));
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE, NULL,
                             NULL);
  IO_STATUS_BLOCK io;
  NTSTATUS status =
      ZwCreateFile(file, GENERIC_READ | GENERIC_WRITE | SYNCHRONIZE, &attributes, &io, NULL,
                   FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_OPEN,
                   FILE_SYNCHRONOUS_IO_NONALERT, NULL, 0);
  if (!NT_SUCCESS(status)) *file = NULL;
  return NT_SUCCESS(status);
}

VOID WriteQueuedRecords(HANDLE file) {
  PLIST_ENTRY entry;
  while ((entry = ExInterlockedRemoveHeadList(&g_queue, &g_queueLock)) != NULL) {
    DebugPrintRecord* record = CONTAINING_RECORD(entry, DebugPrintRecord, links);
    IO_STATUS_BLOCK io;
    ZwWriteFile(file, NULL, NULL, NULL, &io, record->written, record->length, NULL, NULL);
    ExFreePool(record);
    InterlockedDecrement(&g_queued);
  }
}

// The kernel header's inline read of the current thread trips the compiler's bounds check.
#if defined(_WIN32) && defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
PKTHREAD CurrentThread() { return KeGetCurrentThread(); }
#if defined(_WIN32) && defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

VOID DebugPrintThread(PVOID context) {
  KeSetPriorityThread(CurrentThread(), LOW_REALTIME_PRIORITY);
  // The log device may come later: a new try every 20 s, up to 300 s.
  HANDLE file = NULL;
  ULONG waited = 0;  // seconds
  // Tried at least once, so that a stop that comes early still finds what was queued written.
  while (!OpenLogDevice(&file) && !StopRequested()) {
    for (int i = 0; i < DEBUGPRINT_RETRY_SECONDS && !StopRequested(); ++i) {
      WaitOneSecond();
      ++waited;
    }
    if (waited >= DEBUGPRINT_GIVE_UP_SECONDS) break;
  }
  if (file != NULL) {
    for (;;) {
      WaitOneSecond();
      WriteQueuedRecords(file);
      if (StopRequested()) break;
    }
    ZwClose(file);
  }
  // Stopped, or given up: nothing more is accepted, and what is queued goes.
  InterlockedExchange(&g_started, 0);
  FreeQueuedRecords();
  KeSetEvent(&g_exitEvent, 0, FALSE);
  PsTerminateSystemThread(STATUS_SUCCESS);
}

// ---- the formatter -------------------------------------------------------------------------

const char* const kMajorNames[] = {
    "IRP_MJ_CREATE", "IRP_MJ_CREATE_NAMED_PIPE", "IRP_MJ_CLOSE", "IRP_MJ_READ", "IRP_MJ_WRITE",
    "IRP_MJ_QUERY_INFORMATION", "IRP_MJ_SET_INFORMATION", "IRP_MJ_QUERY_EA", "IRP_MJ_SET_EA",
    "IRP_MJ_FLUSH_BUFFERS", "IRP_MJ_QUERY_VOLUME_INFORMATION", "IRP_MJ_SET_VOLUME_INFORMATION",
    "IRP_MJ_DIRECTORY_CONTROL", "IRP_MJ_FILE_SYSTEM_CONTROL", "IRP_MJ_DEVICE_CONTROL",
    "IRP_MJ_INTERNAL_DEVICE_CONTROL", "IRP_MJ_SHUTDOWN", "IRP_MJ_LOCK_CONTROL", "IRP_MJ_CLEANUP",
    "IRP_MJ_CREATE_MAILSLOT", "IRP_MJ_QUERY_SECURITY", "IRP_MJ_SET_SECURITY", "IRP_MJ_POWER",
    "IRP_MJ_SYSTEM_CONTROL", "IRP_MJ_DEVICE_CHANGE", "IRP_MJ_QUERY_QUOTA", "IRP_MJ_SET_QUOTA",
    "IRP_MJ_PNP"};
const char* const kPnpNames[] = {
    "IRP_MN_START_DEVICE", "IRP_MN_QUERY_REMOVE_DEVICE", "IRP_MN_REMOVE_DEVICE",
    "IRP_MN_CANCEL_REMOVE_DEVICE", "IRP_MN_STOP_DEVICE", "IRP_MN_QUERY_STOP_DEVICE",
    "IRP_MN_CANCEL_STOP_DEVICE", "IRP_MN_QUERY_DEVICE_RELATIONS", "IRP_MN_QUERY_INTERFACE",
    "IRP_MN_QUERY_CAPABILITIES", "IRP_MN_QUERY_RESOURCES", "IRP_MN_QUERY_RESOURCE_REQUIREMENTS",
    "IRP_MN_QUERY_DEVICE_TEXT", "IRP_MN_FILTER_RESOURCE_REQUIREMENTS", "Nowt",
    "IRP_MN_READ_CONFIG", "IRP_MN_WRITE_CONFIG", "IRP_MN_EJECT", "IRP_MN_SET_LOCK",
    "IRP_MN_QUERY_ID", "IRP_MN_QUERY_PNP_DEVICE_STATE", "IRP_MN_QUERY_BUS_INFORMATION",
    "IRP_MN_DEVICE_USAGE_NOTIFICATION", "IRP_MN_SURPRISE_REMOVAL",
    "IRP_MN_QUERY_LEGACY_BUS_INFORMATION"};
const char* const kPowerNames[] = {"IRP_MN_WAIT_WAKE", "IRP_MN_POWER_SEQUENCE",
                                   "IRP_MN_SET_POWER", "IRP_MN_QUERY_POWER"};
const char* const kSystemPowerNames[] = {
    "PowerSystemUnspecified", "PowerSystemWorking", "PowerSystemSleeping1",
    "PowerSystemSleeping2", "PowerSystemSleeping3", "PowerSystemHibernate",
    "PowerSystemShutdown"};
const char* const kSystemControlNames[] = {
    "IRP_MN_QUERY_ALL_DATA", "IRP_MN_QUERY_SINGLE_INSTANCE", "IRP_MN_CHANGE_SINGLE_INSTANCE",
    "IRP_MN_CHANGE_SINGLE_ITEM", "IRP_MN_ENABLE_EVENTS", "IRP_MN_DISABLE_EVENTS",
    "IRP_MN_ENABLE_COLLECTION", "IRP_MN_DISABLE_COLLECTION", "IRP_MN_REGINFO",
    "IRP_MN_EXECUTE_METHOD"};
const char* const kDevicePowerNames[] = {"PowerDeviceUnspecified", "PowerDeviceD0",
                                         "PowerDeviceD1", "PowerDeviceD2", "PowerDeviceD3"};

#define DEBUGPRINT_POWER_SET 2    // the power minors that carry a power state
#define DEBUGPRINT_POWER_QUERY 3
#define DEBUGPRINT_MAX_WIDTH 1000  // wider widths are cut to this

// The output of one message: never beyond its buffer, always room for the NUL.
class MessageWriter {
 public:
  MessageWriter(PCHAR buffer, ULONG size) : buffer_(buffer), size_(size) {}
  VOID Put(char c) {
    if (size_ > 0 && used_ + 1 < size_) buffer_[used_++] = c;
  }
  VOID Text(const char* text) {
    for (; *text != 0; ++text) Put(*text);
  }
  // Exactly digits hexadecimal digits (1-8) of value, upper case.
  VOID Hex(ULONG value, ULONG digits) {
    for (ULONG k = digits; k > 0; --k) Put("0123456789ABCDEF"[(value >> (4 * (k - 1))) & 0xF]);
  }
  VOID Decimal(ULONGLONG magnitude, BOOLEAN negative) {
    char digits[20];
    ULONG n = 0;
    do {
      digits[n++] = (char)('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) Put('-');
    while (n > 0) Put(digits[--n]);
  }
  // A name from a table, or the prefix and the code in hexadecimal beyond it.
  VOID Name(const char* const* table, ULONG count, ULONG code, const char* fallback) {
    if (code < count) {
      Text(table[code]);
      return;
    }
    Text(fallback);
    Text("0x");
    Hex(code, code > 0xF ? 2 : 1);
  }
  ULONG Finish() {
    if (size_ > 0) buffer_[used_] = 0;
    return used_;
  }

 private:
  PCHAR buffer_;
  ULONG size_;
  ULONG used_ = 0;
};

#define COUNT_OF(table) (sizeof(table) / sizeof((table)[0]))

VOID PutRequest(MessageWriter& out, PIRP Irp) {
  if (Irp == NULL) return;
  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(Irp);
  if (stack == NULL) return;
  ULONG major = stack->MajorFunction;
  ULONG minor = stack->MinorFunction;
  out.Name(kMajorNames, COUNT_OF(kMajorNames), major, "IRP_MJ_");
  if (major == IRP_MJ_PNP) {
    out.Put(' ');
    out.Name(kPnpNames, COUNT_OF(kPnpNames), minor, "IRP_MN_");
  } else if (major == IRP_MJ_SYSTEM_CONTROL) {
    out.Put(' ');
    out.Name(kSystemControlNames, COUNT_OF(kSystemControlNames), minor, "IRP_MN_");
  } else if (major == IRP_MJ_POWER) {
    out.Put(' ');
    out.Name(kPowerNames, COUNT_OF(kPowerNames), minor, "IRP_MN_");
    if (minor == DEBUGPRINT_POWER_SET || minor == DEBUGPRINT_POWER_QUERY) {
      out.Put(' ');
      // Read as a number: a request may carry a state beyond the known ones.
      ULONG type, state;
      RtlCopyMemory(&type, &stack->Parameters.Power.Type, sizeof type);
      RtlCopyMemory(&state, &stack->Parameters.Power.State, sizeof state);
      if (type == SystemPowerState)
        out.Name(kSystemPowerNames, COUNT_OF(kSystemPowerNames), state, "PowerSystem");
      else
        out.Name(kDevicePowerNames, COUNT_OF(kDevicePowerNames), state, "PowerDevice");
    }
  }
}

// Hexadecimal digits of a value with no width: as many as it needs, at least one.
ULONG HexDigits(ULONG value) {
  ULONG n = 1;
  while (n < 8 && (value >> (4 * n)) != 0) ++n;
  return n;
}

struct VaState {
  va_list args;
};

DebugArg FromVarArgs(PVOID state, DebugArgKind kind) {
  VaState* va = (VaState*)state;
  DebugArg arg;
  arg.q = 0;
  switch (kind) {
    case DebugArgInt:
      arg.i = va_arg(va->args, int);
      break;
    case DebugArgInt64:
      arg.q = va_arg(va->args, long long);
      break;
    case DebugArgString:
      arg.s = va_arg(va->args, const char*);
      break;
    case DebugArgWideString:
      arg.w = va_arg(va->args, const WCHAR*);
      break;
    case DebugArgCountedString:
      arg.t = va_arg(va->args, PCUNICODE_STRING);
      break;
    case DebugArgRequest:
      arg.irp = va_arg(va->args, PIRP);
      break;
  }
  return arg;
}

}  // namespace

ULONG DebugPrintFormat(PCHAR buffer, ULONG size, const char* format, DebugArgSource source,
                       PVOID state) {
  MessageWriter out(buffer, size);
  const char* f = format;
  while (*f != 0) {
    if (*f != '%') {
      out.Put(*f++);
      continue;
    }
    ++f;
    ULONG width = 0;
    if (*f == '*') {
      LONG w = source(state, DebugArgInt).i;
      width = w < 0 ? 0 : (ULONG)w;
      ++f;
    } else if (*f >= '1' && *f <= '9') {
      while (*f >= '0' && *f <= '9') {
        width = width * 10 + (ULONG)(*f - '0');
        if (width > DEBUGPRINT_MAX_WIDTH) width = DEBUGPRINT_MAX_WIDTH;
        ++f;
      }
    }
    if (width > DEBUGPRINT_MAX_WIDTH) width = DEBUGPRINT_MAX_WIDTH;
    char conversion = *f;
    if (conversion == 0) break;  // a % at the end stops formatting
    ++f;
    switch (conversion) {
      case 'c':
      case 'C':
        out.Put((char)source(state, DebugArgInt).i);
        break;
      case 'd':
      case 'i': {
        LONG v = source(state, DebugArgInt).i;
        out.Decimal(v < 0 ? 0 - (ULONGLONG)(LONGLONG)v : (ULONGLONG)v, v < 0);
        break;
      }
      case 'u':
        out.Decimal((ULONG)source(state, DebugArgInt).i, FALSE);
        break;
      case 'D': {
        LONGLONG v = source(state, DebugArgInt64).q;
        out.Decimal(v < 0 ? 0 - (ULONGLONG)v : (ULONGLONG)v, v < 0);
        break;
      }
      case 'x': {
        ULONG v = (ULONG)source(state, DebugArgInt).i;
        out.Hex(v, width == 0 ? HexDigits(v) : (width > 8 ? 8 : width));
        break;
      }
      case 'l':
      case 'L': {
        ULONGLONG v = (ULONGLONG)source(state, DebugArgInt64).q;
        ULONG digits = width == 0 ? 16 : width;
        if (digits > 8) {
          out.Hex((ULONG)(v >> 32), digits - 8 > 8 ? 8 : digits - 8);
          out.Hex((ULONG)v, 8);
        } else {
          out.Hex((ULONG)v, digits);
        }
        break;
      }
      case 's': {
        const char* s = source(state, DebugArgString).s;
        for (ULONG n = 0; s != NULL && s[n] != 0 && (width == 0 || n < width); ++n) out.Put(s[n]);
        break;
      }
      case 'S': {
        const WCHAR* w = source(state, DebugArgWideString).w;
        for (ULONG n = 0; w != NULL && w[n] != 0 && (width == 0 || n < width); ++n)
          out.Put((char)(w[n] & 0xFF));
        break;
      }
      case 'T': {
        PCUNICODE_STRING t = source(state, DebugArgCountedString).t;
        if (t == NULL || t->Buffer == NULL) break;
        for (ULONG n = 0; n < t->Length / sizeof(WCHAR); ++n) out.Put((char)(t->Buffer[n] & 0xFF));
        break;
      }
      case 'I':
        PutRequest(out, source(state, DebugArgRequest).irp);
        break;
      default:
        out.Put(conversion);  // any other character stands for itself
        break;
    }
  }
  return out.Finish();
}

ULONG DebugPrintFormatV(PCHAR buffer, ULONG size, const char* format, va_list args) {
  VaState state;
  va_copy(state.args, args);
  ULONG n = DebugPrintFormat(buffer, size, format, FromVarArgs, &state);
  va_end(state.args);
  return n;
}

// ---- the channel -----------------------------------------------------------------------------

VOID DebugPrintStart(const char* driverName) {
  ULONG size = TextLength(driverName) + 1;
  g_driverName = (PCHAR)ExAllocatePoolWithTag(NonPagedPool, size, DRAVO_POOL_TAG);
  if (g_driverName == NULL) return;  // no channel: every message is dropped
  RtlCopyMemory(g_driverName, driverName, size);
  g_driverNameSize = size;
  InterlockedExchange(&g_stopRequested, 0);
  KeInitializeEvent(&g_wakeEvent, SynchronizationEvent, FALSE);
  KeInitializeEvent(&g_exitEvent, SynchronizationEvent, FALSE);
  InitializeListHead(&g_queue);
  KeInitializeSpinLock(&g_queueLock);
  InterlockedExchange(&g_queued, 0);
  InterlockedExchange(&g_dropped, 0);

  HANDLE thread;
  NTSTATUS status = PsCreateSystemThread(&thread, THREAD_ALL_ACCESS, NULL, NULL, NULL,
                                         DebugPrintThread, NULL);
  if (NT_SUCCESS(status)) {
    status = ObReferenceObjectByHandle(thread, THREAD_ALL_ACCESS, NULL, KernelMode, &g_thread,
                                       NULL);
    if (!NT_SUCCESS(status)) {
      // The thread ends at once; its exit event says when it has let the channel go.
      g_thread = NULL;
      InterlockedExchange(&g_stopRequested, 1);
      KeSetEvent(&g_wakeEvent, 0, FALSE);
      KeWaitForSingleObject(&g_exitEvent, Executive, KernelMode, FALSE, NULL);
    }
    ZwClose(thread);
  }
  if (!NT_SUCCESS(status)) {
    ExFreePool(g_driverName);
    g_driverName = NULL;
    return;
  }
  InterlockedExchange(&g_started, 1);
  DebugPrint("DebugPrint logging started");
}

VOID DebugPrintStop() {
  if (g_thread == NULL) return;  // never started
  if (InterlockedCompareExchange(&g_started, 0, 0) != 0) DebugPrint("DebugPrint logging ended");
  InterlockedExchange(&g_started, 0);
  InterlockedExchange(&g_stopRequested, 1);
  KeSetEvent(&g_wakeEvent, 0, FALSE);
  KeWaitForSingleObject(&g_exitEvent, Executive, KernelMode, FALSE, NULL);
  // Also until the thread has left the driver's code, which may be unloaded next.
  KeWaitForSingleObject(g_thread, Executive, KernelMode, FALSE, NULL);
  ObDereferenceObject(g_thread);
  g_thread = NULL;
  FreeQueuedRecords();  // one that came while the thread ended
  ExFreePool(g_driverName);
  g_driverName = NULL;
}

VOID DebugPrint(const char* format, ...) {
  if (InterlockedCompareExchange(&g_started, 0, 0) == 0) return;
  PCHAR buffer = (PCHAR)ExAllocatePoolWithTag(NonPagedPool, DEBUGPRINT_BUFFER, DRAVO_POOL_TAG);
  if (buffer == NULL) {
    DebugPrintSend("DebugPrint: Could not allocate buffer");
    return;
  }
  va_list args;
  va_start(args, format);
  DebugPrintFormatV(buffer, DEBUGPRINT_BUFFER, format, args);
  va_end(args);
  DebugPrintSend(buffer);
  ExFreePool(buffer);
}

namespace {
// Takes a place in the queue; false (the message counted as dropped) when it is full.
BOOLEAN TakeQueuePlace() {
  if (InterlockedIncrement(&g_queued) <= DEBUGPRINT_QUEUE_LIMIT) return TRUE;
  InterlockedDecrement(&g_queued);
  InterlockedIncrement(&g_dropped);
  return FALSE;
}

ULONG FormatInto(PCHAR buffer, ULONG size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  ULONG n = DebugPrintFormatV(buffer, size, format, args);
  va_end(args);
  return n;
}

// Builds the record of a message and queues it in the place taken for it; false when the pool is
// exhausted (the place is then given back).
BOOLEAN QueueRecord(const char* text);
}  // namespace

VOID DebugPrintSend(const char* text) {
  if (InterlockedCompareExchange(&g_started, 0, 0) == 0) return;
  if (!TakeQueuePlace()) return;
  // Messages were dropped since the last such line: the place goes to the line that counts them,
  // and the message takes another, if there is one.
  LONG dropped = InterlockedExchange(&g_dropped, 0);
  if (dropped != 0) {
    char line[48];
    FormatInto(line, sizeof line, "DebugPrint: %u messages dropped", (ULONG)dropped);
    if (!QueueRecord(line)) {
      InterlockedExchangeAdd(&g_dropped, dropped);
      InterlockedIncrement(&g_dropped);  // this message too
      return;
    }
    if (!TakeQueuePlace()) return;
  }
  if (!QueueRecord(text)) InterlockedIncrement(&g_dropped);
}

LONG DebugPrintQueuedRecords() { return InterlockedCompareExchange(&g_queued, 0, 0); }

namespace {
BOOLEAN QueueRecord(const char* text) {
  ULONG textSize = TextLength(text) + 1;
  ULONG length = DEBUGPRINT_TIME_BYTES + g_driverNameSize + textSize;
  DebugPrintRecord* record = (DebugPrintRecord*)ExAllocatePoolWithTag(
      NonPagedPool, DEBUGPRINT_RECORD_HEAD + length, DRAVO_POOL_TAG);
  if (record == NULL) {
    InterlockedDecrement(&g_queued);
    return FALSE;
  }
  record->length = length;
  LARGE_INTEGER now;
  KeQuerySystemTime(&now);
  TIME_FIELDS time;
  RtlTimeToTimeFields(&now, &time);
  CSHORT fields[8] = {time.Year,   time.Month,  time.Day,          time.Hour,
                      time.Minute, time.Second, time.Milliseconds, time.Weekday};
  PUCHAR p = record->written;
  for (CSHORT field : fields) {
    *p++ = (UCHAR)field;
    *p++ = (UCHAR)((USHORT)field >> 8);
  }
  RtlCopyMemory(p, g_driverName, g_driverNameSize);
  RtlCopyMemory(p + g_driverNameSize, text, textSize);
  ExInterlockedInsertTailList(&g_queue, &record->links, &g_queueLock);
  return TRUE;
}
}  // namespace
