// System threads with their objects and handles, and the kernel's file calls, which reach only
// the outside log device of the bench.
#include <pthread.h>

#include <map>
#include <mutex>

#include "platform/kernel/Bench.h"
#include "platform/kernel/KernelInternal.h"

namespace kernel {
// Both are defined in Sync.cpp, beside the dispatcher lock they take.
void SignalDispatcherObject(DISPATCHER_HEADER* header);
bool SignalDispatcherObjectAndRelease(DISPATCHER_HEADER* header, LONG* references);
}

struct KTHREAD {
  // Must stay the first member, because KeWaitForSingleObject casts the object pointer to a
  // DISPATCHER_HEADER.
  DISPATCHER_HEADER Header;  // signalled when the thread ends
  // The open handle, the running thread and each ObReferenceObjectByHandle hold one; whoever
  // brings it to 0 frees the object.
  LONG references;           // interlocked
  PKSTART_ROUTINE routine;
  PVOID context;
  KPRIORITY priority;
};
struct OBJECT_TYPE {
  int kind;
};
namespace {
OBJECT_TYPE g_threadType{1};
}
// ObReferenceObjectByHandle compares this pointer, not the contents of the type.
POBJECT_TYPE PsThreadType = &g_threadType;

namespace {
enum class Kind { Thread, LogFile };
struct HandleEntry {
  Kind kind;
  // Null for a log file, so the kind must be checked before it is used.
  PKTHREAD thread;
};
std::mutex g_handleMutex;  // protects g_handles and g_nextHandle
std::map<HANDLE, HandleEntry> g_handles;
ULONG_PTR g_nextHandle = 0x100;

// Stays null in threads that PsCreateSystemThread did not start.
thread_local PKTHREAD t_thread = nullptr;
KTHREAD t_otherThreads;  // stands for threads the kernel did not create (never ends)

HANDLE NewHandle(Kind kind, PKTHREAD thread) {
  std::lock_guard<std::mutex> lock(g_handleMutex);
  // Added before use, so the first handle is 0x104; the value of a closed handle is not handed out
  // again.
  g_nextHandle += 4;
  auto handle = reinterpret_cast<HANDLE>(g_nextHandle);
  g_handles[handle] = {kind, thread};
  return handle;
}

// Lookup and removal happen under one lock, so of two threads closing the same handle only one
// gets the entry and drops its reference.
bool TakeHandle(HANDLE handle, HandleEntry* entry, bool remove) {
  std::lock_guard<std::mutex> lock(g_handleMutex);
  auto found = g_handles.find(handle);
  if (found == g_handles.end()) return false;
  *entry = found->second;
  if (remove) g_handles.erase(found);
  return true;
}

void Release(PKTHREAD thread) {
  if (InterlockedDecrement(&thread->references) == 0) kernel::PoolFree(thread);
}

// Signals the thread object and drops the running thread's reference in one step, so that a
// waiter that wakes and drops the last reference frees an object the thread no longer touches.
void EndThread(PKTHREAD thread) {
  // True when the handle's reference has already gone. Otherwise the object may be freed by
  // another thread from here on and must not be touched.
  if (kernel::SignalDispatcherObjectAndRelease(&thread->Header, &thread->references))
    kernel::PoolFree(thread);
}

void* ThreadMain(void* argument) {
  auto* thread = static_cast<PKTHREAD>(argument);
  // Set before the routine runs, so that KeGetCurrentThread and PsTerminateSystemThread find the
  // object from inside it.
  t_thread = thread;
  thread->routine(thread->context);
  // Reached when the routine returns; a routine that calls PsTerminateSystemThread ends the thread
  // there and does not come back, so the reference is dropped once on either path.
  EndThread(thread);
  return nullptr;
}

bool SameNameIgnoringCase(PCUNICODE_STRING name, const char16_t* text) {
  // Length counts bytes and the buffer needs no terminator, so the loop goes by this count. Only
  // the letters a to z are folded.
  size_t length = name->Length / sizeof(WCHAR);
  size_t i = 0;
  for (; i < length && text[i]; ++i) {
    char16_t a = name->Buffer[i], b = text[i];
    if (a >= u'a' && a <= u'z') a = static_cast<char16_t>(a - 32);
    if (b >= u'a' && b <= u'z') b = static_cast<char16_t>(b - 32);
    if (a != b) return false;
  }
  // Both must end together, otherwise a name that is a mere prefix of the text would match.
  return i == length && !text[i];
}
}  // namespace

NTSTATUS PsCreateSystemThread(PHANDLE threadHandle, ULONG, POBJECT_ATTRIBUTES, HANDLE, PCLIENT_ID,
                              PKSTART_ROUTINE routine, PVOID context) {
  *threadHandle = nullptr;
  // Pool memory arrives zeroed, so the header starts unsignalled and with type 0, a notification
  // event: once the thread has ended, every wait succeeds.
  auto* thread = static_cast<PKTHREAD>(kernel::PoolAllocate(sizeof(KTHREAD)));
  if (!thread) return STATUS_INSUFFICIENT_RESOURCES;
  // Set before the start, because the thread may end before pthread_create returns; the handle's
  // reference then keeps the object alive for NewHandle.
  thread->references = 2;  // the handle and the running thread
  thread->routine = routine;
  thread->context = context;
  thread->priority = 8;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Nobody joins these threads; their end is seen through the thread object.
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_t id;
  int error = pthread_create(&id, &attributes, ThreadMain, thread);
  pthread_attr_destroy(&attributes);
  if (error) {
    // Neither the thread nor a handle exists yet, so the block is freed directly, whatever its
    // count says.
    kernel::PoolFree(thread);
    return STATUS_INSUFFICIENT_RESOURCES;
  }
  *threadHandle = NewHandle(Kind::Thread, thread);
  return STATUS_SUCCESS;
}

NTSTATUS PsTerminateSystemThread(NTSTATUS) {
  PKTHREAD thread = t_thread;
  if (!thread) {
    kernel::RecordFault("PsTerminateSystemThread outside a system thread");
    std::abort();
  }
  // Must come before pthread_exit, which does not return.
  EndThread(thread);
  pthread_exit(nullptr);
}

PKTHREAD KeGetCurrentThread() { return t_thread ? t_thread : &t_otherThreads; }

KPRIORITY KeSetPriorityThread(PKTHREAD thread, KPRIORITY priority) {
  // Stores the number and returns the previous one; the scheduling of the host thread is not
  // changed.
  return __atomic_exchange_n(&thread->priority, priority, __ATOMIC_SEQ_CST);
}

NTSTATUS ObReferenceObjectByHandle(HANDLE handle, ACCESS_MASK, POBJECT_TYPE type, KPROCESSOR_MODE,
                                   PVOID* object, PVOID) {
  *object = nullptr;
  HandleEntry entry;
  if (!TakeHandle(handle, &entry, false)) return STATUS_INVALID_HANDLE;
  // A null type accepts any thread handle; a log file handle is refused in either case.
  if (entry.kind != Kind::Thread || (type && type != PsThreadType)) return STATUS_INVALID_HANDLE;
  InterlockedIncrement(&entry.thread->references);
  *object = entry.thread;
  return STATUS_SUCCESS;
}

VOID ObDereferenceObject(PVOID object) { Release(static_cast<PKTHREAD>(object)); }

NTSTATUS ZwClose(HANDLE handle) {
  HandleEntry entry;
  if (!TakeHandle(handle, &entry, true)) {
    kernel::RecordFault("ZwClose of a handle that is not open");
    return STATUS_INVALID_HANDLE;
  }
  // Drops the handle's reference only: a running thread goes on and keeps its object.
  if (entry.kind == Kind::Thread) Release(entry.thread);
  return STATUS_SUCCESS;
}

NTSTATUS ZwCreateFile(PHANDLE fileHandle, ACCESS_MASK, POBJECT_ATTRIBUTES attributes,
                      PIO_STATUS_BLOCK ioStatus, PLARGE_INTEGER, ULONG, ULONG, ULONG disposition,
                      ULONG, PVOID, ULONG) {
  *fileHandle = nullptr;
  kernel::bench::LogDevice& log = kernel::bench::TheLogDevice();
  // Counted before the checks, so refused attempts count as well.
  log.CountAttempt();
  bool named = attributes && attributes->ObjectName &&
               SameNameIgnoringCase(attributes->ObjectName, u"\\Device\\KTXDebugPrint");
  // The log device can only be opened, not created, so another disposition is refused even when
  // the name matches.
  if (!named || !log.Present() || disposition != FILE_OPEN) {
    ioStatus->Status = STATUS_OBJECT_NAME_NOT_FOUND;
    ioStatus->Information = 0;
    return STATUS_OBJECT_NAME_NOT_FOUND;
  }
  log.CountOpen();
  *fileHandle = NewHandle(Kind::LogFile, nullptr);
  ioStatus->Status = STATUS_SUCCESS;
  ioStatus->Information = 1;
  return STATUS_SUCCESS;
}

NTSTATUS ZwWriteFile(HANDLE fileHandle, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK ioStatus,
                     PVOID buffer, ULONG length, PLARGE_INTEGER, PULONG) {
  HandleEntry entry;
  // On a wrong handle the status block is left as it was; the caller must look at the return
  // value.
  if (!TakeHandle(fileHandle, &entry, false) || entry.kind != Kind::LogFile)
    return STATUS_INVALID_HANDLE;
  kernel::bench::TheLogDevice().Append(static_cast<const UCHAR*>(buffer), length);
  ioStatus->Status = STATUS_SUCCESS;
  ioStatus->Information = length;
  return STATUS_SUCCESS;
}
