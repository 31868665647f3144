// Interrupt request levels, interlocked operations, spin locks, events, the fast mutex, waits,
// delays, lists and system time. Events, mutexes and thread objects share one dispatcher lock,
// as the kernel's dispatcher objects do; a waiter sleeps on its condition variable.
#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

#include "platform/kernel/Bench.h"
#include "platform/kernel/KernelInternal.h"

namespace {
// Each host thread has its own level, starting at passive, so raising it holds back no other
// thread; it exists for the level checks.
thread_local KIRQL t_irql = PASSIVE_LEVEL;

std::mutex g_dispatcher;  // the dispatcher lock: protects every DISPATCHER_HEADER
// One condition variable serves every object, so signallers use notify_all: notify_one could wake
// a waiter of another object, which would go back to sleep while the right one slept on.
std::condition_variable g_dispatcherChanged;

using Clock = std::chrono::steady_clock;

// Must stay above 0, because Deadline and KeStallExecutionProcessor divide by it;
// SetWaitTimeDivisor turns 0 into 1.
std::atomic<unsigned> g_timeDivisor{1};  // kernel waits and delays last 1/divisor of their time

// The moment a kernel time-out ends: relative (negative, 100 ns units) or absolute system time.
Clock::time_point Deadline(const LARGE_INTEGER& timeout) {
  LONGLONG ticks = timeout.QuadPart;
  // Zero takes this branch too: now minus 0 is positive and is cut to 0 below, so a zero time-out
  // ends at once.
  if (ticks >= 0) {
    LARGE_INTEGER now;
    KeQuerySystemTime(&now);
    // An absolute time 50 ticks ahead gives -50, the same form as a relative time-out of 5
    // microseconds.
    ticks = now.QuadPart - ticks;  // remaining time, negative
    if (ticks > 0) ticks = 0;
  }
  // With -10000 ticks (1 ms) and a divisor of 10 the deadline lies 100 microseconds ahead. It is
  // on the steady clock, so a later change of the system time does not move it.
  return Clock::now() + std::chrono::nanoseconds(-ticks * 100 / g_timeDivisor.load());
}
}  // namespace

KIRQL KeGetCurrentIrql() { return t_irql; }
VOID KeRaiseIrql(KIRQL newIrql, PKIRQL oldIrql) {
  *oldIrql = t_irql;
  // A wrong direction is recorded, but the level is still set as asked; staying at the same level
  // is allowed.
  if (newIrql < t_irql) kernel::RecordFault("KeRaiseIrql to a lower level");
  t_irql = newIrql;
}
VOID KeLowerIrql(KIRQL newIrql) {
  if (newIrql > t_irql) kernel::RecordFault("KeLowerIrql to a higher level");
  t_irql = newIrql;
}

// Increment and decrement return the new value, so a decrement that returns 0 identifies the last
// holder; the other operations here return the value from before.
LONG InterlockedIncrement(LONG volatile* t) { return __atomic_add_fetch(t, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedDecrement(LONG volatile* t) { return __atomic_sub_fetch(t, 1, __ATOMIC_SEQ_CST); }
LONG InterlockedExchange(LONG volatile* t, LONG v) {
  return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST);
}
LONG InterlockedExchangeAdd(LONG volatile* t, LONG v) {
  return __atomic_fetch_add(t, v, __ATOMIC_SEQ_CST);
}
LONG InterlockedCompareExchange(LONG volatile* t, LONG exchange, LONG comparand) {
  // On failure the builtin writes the value it found into comparand; on success comparand already
  // equals it. Either way the old value is returned: with 5 in memory, comparand 5 stores the
  // exchange and comparand 4 does not, and both calls return 5.
  __atomic_compare_exchange_n(t, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
LONG InterlockedOr(LONG volatile* t, LONG v) { return __atomic_fetch_or(t, v, __ATOMIC_SEQ_CST); }
LONG InterlockedAnd(LONG volatile* t, LONG v) {
  return __atomic_fetch_and(t, v, __ATOMIC_SEQ_CST);
}
PVOID InterlockedExchangePointer(PVOID volatile* t, PVOID v) {
  return __atomic_exchange_n(t, v, __ATOMIC_SEQ_CST);
}
PVOID InterlockedCompareExchangePointer(PVOID volatile* t, PVOID exchange, PVOID comparand) {
  __atomic_compare_exchange_n(t, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
// A locked read-modify-write: a full fence, and one the thread sanitizer understands.
VOID KeMemoryBarrier() {
  // Shared by all callers; adding 0 keeps its value, and only the ordering of the operation
  // matters.
  static LONG fence = 0;
  __atomic_fetch_add(&fence, 0, __ATOMIC_SEQ_CST);
}

// ---- spin locks ----------------------------------------------------------------------------------

namespace kernel {
namespace {
const char* LevelName(KIRQL level) {
  switch (level) {
    case PASSIVE_LEVEL: return "passive level";
    case APC_LEVEL: return "APC level";
    case DISPATCH_LEVEL: return "dispatch level";
    // Anything that is not one of the three named levels is reported as device level.
    default: return "device level";
  }
}
}  // namespace
// Records the fault and returns, so the calling operation still goes ahead and the mistake shows
// up in the fault list.
void CheckIrqlAtMost(const char* call, KIRQL highest) {
  if (t_irql > highest) RecordFault(std::string(call) + " at " + LevelName(t_irql));
}
void CheckIrqlIs(const char* call, KIRQL level) {
  if (t_irql != level) RecordFault(std::string(call) + " at " + LevelName(t_irql));
}
// Yields between tries, because the holder is an ordinary host thread that may need the processor
// to finish. The lock has no owner, so a thread that takes it twice waits for itself.
void SpinAcquire(PKSPIN_LOCK lock) {
  while (__atomic_exchange_n(lock, 1, __ATOMIC_ACQUIRE) != 0) sched_yield();
}
// The release store pairs with the acquire exchange above, so the next holder sees all writes made
// under the lock.
void SpinRelease(PKSPIN_LOCK lock) { __atomic_store_n(lock, 0, __ATOMIC_RELEASE); }
}  // namespace kernel

// A spin lock is taken at dispatch level: from below with KeAcquireSpinLock, which raises to it,
// or with KeAcquireSpinLockAtDpcLevel by code already there. Taking one at device level (inside
// a service or synchronized routine) would deadlock against its holder on the same processor.
VOID KeInitializeSpinLock(PKSPIN_LOCK lock) { __atomic_store_n(lock, 0, __ATOMIC_RELEASE); }
VOID KeAcquireSpinLockAtDpcLevel(PKSPIN_LOCK lock) {
  kernel::CheckIrqlIs("KeAcquireSpinLockAtDpcLevel", DISPATCH_LEVEL);
  kernel::SpinAcquire(lock);
}
VOID KeReleaseSpinLockFromDpcLevel(PKSPIN_LOCK lock) {
  kernel::CheckIrqlIs("KeReleaseSpinLockFromDpcLevel", DISPATCH_LEVEL);
  kernel::SpinRelease(lock);
}
VOID KeAcquireSpinLock(PKSPIN_LOCK lock, PKIRQL oldIrql) {
  kernel::CheckIrqlAtMost("KeAcquireSpinLock", DISPATCH_LEVEL);
  // A level above dispatch, already reported by the check, is kept: asking for dispatch level
  // there would lower it and record a second fault.
  KeRaiseIrql(t_irql > DISPATCH_LEVEL ? t_irql : DISPATCH_LEVEL, oldIrql);
  kernel::SpinAcquire(lock);
}
VOID KeReleaseSpinLock(PKSPIN_LOCK lock, KIRQL newIrql) {
  kernel::CheckIrqlIs("KeReleaseSpinLock", DISPATCH_LEVEL);
  // The lock goes first and the level drops afterwards, so that the lock is not still held below
  // dispatch level.
  kernel::SpinRelease(lock);
  KeLowerIrql(newIrql);
}

// ---- events and waits --------------------------------------------------------------------------

VOID KeInitializeEvent(PRKEVENT event, EVENT_TYPE type, BOOLEAN state) {
  std::lock_guard<std::mutex> lock(g_dispatcher);
  event->Header.Type = static_cast<UCHAR>(type);
  // The state is 0 or 1, not a count: setting an event twice before a wait releases no more than
  // setting it once.
  event->Header.SignalState = state ? 1 : 0;
  event->Header.WaiterCount = 0;
}
LONG KeSetEvent(PRKEVENT event, KPRIORITY, BOOLEAN) {
  kernel::CheckIrqlAtMost("KeSetEvent", DISPATCH_LEVEL);
  kernel::YieldAfterSignalScope yield;  // after the lock below is released
  std::lock_guard<std::mutex> lock(g_dispatcher);
  LONG previous = event->Header.SignalState;
  event->Header.SignalState = 1;
  g_dispatcherChanged.notify_all();
  return previous;
}
LONG KeResetEvent(PRKEVENT event) {
  // No notification is needed here, since no waiter waits for an object to become unsignalled.
  std::lock_guard<std::mutex> lock(g_dispatcher);
  LONG previous = event->Header.SignalState;
  event->Header.SignalState = 0;
  return previous;
}
VOID KeClearEvent(PRKEVENT event) { KeResetEvent(event); }
LONG KeReadStateEvent(PRKEVENT event) {
  std::lock_guard<std::mutex> lock(g_dispatcher);
  return event->Header.SignalState;
}

NTSTATUS KeWaitForSingleObject(PVOID object, KWAIT_REASON, KPROCESSOR_MODE, BOOLEAN,
                               PLARGE_INTEGER timeout) {
  // Works for an object that begins with a DISPATCHER_HEADER, such as KEVENT or KTHREAD.
  auto* header = static_cast<DISPATCHER_HEADER*>(object);
  // A zero time-out only polls and does not sleep, so it is allowed above APC level.
  if (t_irql > APC_LEVEL && !(timeout && timeout->QuadPart == 0))
    kernel::RecordFault("KeWaitForSingleObject above APC level");
  std::unique_lock<std::mutex> lock(g_dispatcher);
  // Checked under the lock after every wake, because a signal to any object wakes all waiters.
  auto signalled = [&] { return header->SignalState > 0; };
  bool got;
  // Counted under the lock that the wait gives up as it goes to sleep, so once Waiters reports
  // this thread, a later signal cannot slip past it.
  ++header->WaiterCount;
  if (!timeout) {
    g_dispatcherChanged.wait(lock, signalled);
    got = true;
  } else {
    // The result is the last check of the condition, so a signal that arrives together with the
    // deadline still counts as success.
    got = g_dispatcherChanged.wait_until(lock, Deadline(*timeout), signalled);
  }
  --header->WaiterCount;
  if (!got) return STATUS_TIMEOUT;
  // The first waiter to get the lock back clears the event, and the others find 0 and sleep on.
  // Notification events and ended threads stay signalled for everyone.
  if (header->Type == SynchronizationEvent) header->SignalState = 0;
  return STATUS_SUCCESS;
}

namespace kernel::bench {
void SetWaitTimeDivisor(unsigned divisor) { g_timeDivisor = divisor ? divisor : 1; }
int Waiters(PVOID object) {
  std::lock_guard<std::mutex> lock(g_dispatcher);
  return static_cast<DISPATCHER_HEADER*>(object)->WaiterCount;
}
}  // namespace kernel::bench

NTSTATUS KeDelayExecutionThread(KPROCESSOR_MODE, BOOLEAN, PLARGE_INTEGER interval) {
  // The interval follows the same rules as a wait time-out: negative is relative, otherwise
  // absolute, and a past moment returns at once.
  std::this_thread::sleep_until(Deadline(*interval));
  return STATUS_SUCCESS;
}

namespace {
std::atomic<unsigned long long> g_stalled{0};  // microseconds asked of KeStallExecutionProcessor
}  // namespace

namespace kernel::bench {
unsigned long long AllStalledMicroseconds() { return g_stalled.load(); }
}  // namespace kernel::bench

VOID KeStallExecutionProcessor(ULONG microseconds) {
  // Counts the time asked for, not the scaled time: 50 microseconds with a divisor of 10 add 50
  // here and spin for 5.
  g_stalled += microseconds;
  // The division drops the fraction, so 5 microseconds with a divisor of 10 become 0 and the loop
  // ends at once.
  auto end = Clock::now() + std::chrono::microseconds(microseconds) / g_timeDivisor.load();
  while (Clock::now() < end) {
  }
}

// ---- fast mutex ----------------------------------------------------------------------------------

VOID ExInitializeFastMutex(PFAST_MUTEX mutex) {
  std::lock_guard<std::mutex> lock(g_dispatcher);
  mutex->Count = 1;
  mutex->Owner = nullptr;
  mutex->OldIrql = PASSIVE_LEVEL;
}
VOID ExAcquireFastMutex(PFAST_MUTEX mutex) {
  KIRQL old;
  // The old level stays in a local variable while waiting: OldIrql belongs to the current holder,
  // and writing it before owning the mutex would destroy the level that holder must return to.
  KeRaiseIrql(APC_LEVEL, &old);
  std::unique_lock<std::mutex> lock(g_dispatcher);
  g_dispatcherChanged.wait(lock, [&] { return mutex->Count == 1; });
  mutex->Count = 0;
  mutex->OldIrql = old;
}
VOID ExReleaseFastMutex(PFAST_MUTEX mutex) {
  KIRQL old;
  {
    std::lock_guard<std::mutex> lock(g_dispatcher);
    if (mutex->Count != 0) kernel::RecordFault("ExReleaseFastMutex of a free mutex");
    mutex->Count = 1;
    // Read before the lock is released, since the next owner may overwrite OldIrql as soon as it
    // gets in.
    old = static_cast<KIRQL>(mutex->OldIrql);
    g_dispatcherChanged.notify_all();
  }
  KeLowerIrql(old);
}

// ---- thread objects share the dispatcher -----------------------------------------------------

namespace kernel {
void SignalDispatcherObject(DISPATCHER_HEADER* header) {
  std::lock_guard<std::mutex> lock(g_dispatcher);
  header->SignalState = 1;
  g_dispatcherChanged.notify_all();
}
bool SignalDispatcherObjectAndRelease(DISPATCHER_HEADER* header, LONG* references) {
  std::lock_guard<std::mutex> lock(g_dispatcher);
  header->SignalState = 1;
  g_dispatcherChanged.notify_all();
  // Counted down while the lock is held: a waiter cannot return from its wait before that, so it
  // cannot free the header while it is still in use here. True means that the caller held the last
  // reference and must free the object.
  return InterlockedDecrement(references) == 0;
}
}  // namespace kernel

// ---- lists ---------------------------------------------------------------------------------------

VOID InitializeListHead(PLIST_ENTRY head) { head->Flink = head->Blink = head; }
BOOLEAN IsListEmpty(const LIST_ENTRY* head) { return head->Flink == head; }
VOID InsertTailList(PLIST_ENTRY head, PLIST_ENTRY entry) {
  // The entry's own links are set first, and head->Blink is replaced last because the two lines
  // before it still need the old tail. On an empty list that tail is the head itself.
  entry->Flink = head;
  entry->Blink = head->Blink;
  head->Blink->Flink = entry;
  head->Blink = entry;
}
// The list must not be empty: the head itself would come back as the entry.
PLIST_ENTRY RemoveHeadList(PLIST_ENTRY head) {
  PLIST_ENTRY entry = head->Flink;
  RemoveEntryList(entry);
  return entry;
}
BOOLEAN RemoveEntryList(PLIST_ENTRY entry) {
  PLIST_ENTRY next = entry->Flink;
  PLIST_ENTRY previous = entry->Blink;
  previous->Flink = next;
  next->Blink = previous;
  // Both neighbours are the same when only the head is left, so true means that the list is now
  // empty. The removed entry keeps its old links and must not be removed again.
  return next == previous;
}
PLIST_ENTRY ExInterlockedInsertTailList(PLIST_ENTRY head, PLIST_ENTRY entry, PKSPIN_LOCK lock) {
  kernel::SpinAcquire(lock);  // any level: the kernel takes it with interrupts off
  // Read before the insertion, after which head->Blink is the new entry; null tells the caller
  // that the list was empty.
  PLIST_ENTRY previousLast = IsListEmpty(head) ? nullptr : head->Blink;
  InsertTailList(head, entry);
  kernel::SpinRelease(lock);
  return previousLast;
}
PLIST_ENTRY ExInterlockedRemoveHeadList(PLIST_ENTRY head, PKSPIN_LOCK lock) {
  kernel::SpinAcquire(lock);
  PLIST_ENTRY entry = IsListEmpty(head) ? nullptr : RemoveHeadList(head);
  kernel::SpinRelease(lock);
  return entry;
}

// ---- system time ---------------------------------------------------------------------------------

// Seconds from 1601-01-01 to 1970-01-01.
constexpr LONGLONG kEpochDifference = 11644473600LL;

VOID KeQuerySystemTime(PLARGE_INTEGER currentTime) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // The start of 1970 gives 116444736000000000; a remainder below 100 ns is dropped.
  currentTime->QuadPart = (now.tv_sec + kEpochDifference) * 10000000LL + now.tv_nsec / 100;
}

VOID RtlTimeToTimeFields(PLARGE_INTEGER time, PTIME_FIELDS fields) {
  LONGLONG ticks = time->QuadPart;
  time_t seconds = static_cast<time_t>(ticks / 10000000LL - kEpochDifference);
  tm parts;
  gmtime_r(&seconds, &parts);
  // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  fields->Year = static_cast<CSHORT>(parts.tm_year + 1900);
  fields->Month = static_cast<CSHORT>(parts.tm_mon + 1);
  fields->Day = static_cast<CSHORT>(parts.tm_mday);
  fields->Hour = static_cast<CSHORT>(parts.tm_hour);
  fields->Minute = static_cast<CSHORT>(parts.tm_min);
  fields->Second = static_cast<CSHORT>(parts.tm_sec);
  // One millisecond is 10000 ticks: 12345678 ticks are 1234 ms, which leaves 234 within the
  // second.
  fields->Milliseconds = static_cast<CSHORT>((ticks / 10000) % 1000);
  fields->Weekday = static_cast<CSHORT>(parts.tm_wday);
}
