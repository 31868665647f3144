// The kernel stand-in under a small driver of the test's own: completion through a device stack,
// the device queue with start-I/O and cancel, events with time-outs, the work queue, the I/O
// timer, and pool failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/Bench.h"

namespace {

using kernel::bench::Bench;
using kernel::bench::Card;
using kernel::bench::Handle;

const GUID kToyInterface = {0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};

// A toy driver: device controls wait in the device queue; start-I/O keeps each request until
// the test finishes it. Its state is touched by one test thread and the dispatch it calls.
struct Toy {
  PDEVICE_OBJECT fdo = nullptr;
  PDEVICE_OBJECT lower = nullptr;
  UNICODE_STRING link{};
  std::vector<PIRP> started;  // in start-I/O order
  std::vector<PIRP> cancelled;
  int timerTicks = 0;
  int work = 0;
  WORK_QUEUE_ITEM item{};
  bool markPending = true;  // a device control is marked pending before it is queued
  std::atomic<int> cleanups{0};
  std::atomic<int> closes{0};
  std::atomic<int> closedWhileBusy{0};  // closes that came while start-I/O held a request
};
Toy* g_toy = nullptr;

NTSTATUS Finish(PIRP irp, NTSTATUS status) {
  irp->IoStatus.Status = status;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  return status;
}
NTSTATUS ToyOpenClose(PDEVICE_OBJECT fdo, PIRP irp) {
  UCHAR major = IoGetCurrentIrpStackLocation(irp)->MajorFunction;
  if (major == IRP_MJ_CLEANUP) ++g_toy->cleanups;
  if (major == IRP_MJ_CLOSE) {
    if (__atomic_load_n(&fdo->CurrentIrp, __ATOMIC_SEQ_CST)) ++g_toy->closedWhileBusy;
    ++g_toy->closes;
  }
  return Finish(irp, STATUS_SUCCESS);
}
VOID ToyCancel(PDEVICE_OBJECT fdo, PIRP irp) {
  bool queued = KeRemoveEntryDeviceQueue(&fdo->DeviceQueue, &irp->Tail.Overlay.DeviceQueueEntry);
  IoReleaseCancelSpinLock(irp->CancelIrql);
  if (queued) {
    g_toy->cancelled.push_back(irp);
    Finish(irp, STATUS_CANCELLED);
  }
}
NTSTATUS ToyControl(PDEVICE_OBJECT fdo, PIRP irp) {
  if (g_toy->markPending) IoMarkIrpPending(irp);
  IoStartPacket(fdo, irp, nullptr, ToyCancel);
  return STATUS_PENDING;
}
VOID ToyStartIo(PDEVICE_OBJECT, PIRP irp) {
  EXPECT_EQ(KeGetCurrentIrql(), DISPATCH_LEVEL);
  g_toy->started.push_back(irp);
}
NTSTATUS ToyPnp(PDEVICE_OBJECT fdo, PIRP irp) {
  UCHAR minor = IoGetCurrentIrpStackLocation(irp)->MinorFunction;
  if (minor == IRP_MN_START_DEVICE) IoSetDeviceInterfaceState(&g_toy->link, TRUE);
  IoSkipCurrentIrpStackLocation(irp);
  NTSTATUS status = IoCallDriver(g_toy->lower, irp);
  if (minor == IRP_MN_REMOVE_DEVICE) {
    IoSetDeviceInterfaceState(&g_toy->link, FALSE);
    RtlFreeUnicodeString(&g_toy->link);
    IoDetachDevice(g_toy->lower);
    IoDeleteDevice(fdo);
  }
  return status;
}
VOID ToyTimer(PDEVICE_OBJECT, PVOID) { ++g_toy->timerTicks; }
NTSTATUS ToyAdd(PDRIVER_OBJECT driver, PDEVICE_OBJECT pdo) {
  NTSTATUS status = IoCreateDevice(driver, 16, nullptr, FILE_DEVICE_UNKNOWN, 0, FALSE, &g_toy->fdo);
  if (!NT_SUCCESS(status)) return status;
  IoInitializeTimer(g_toy->fdo, ToyTimer, nullptr);
  IoRegisterDeviceInterface(pdo, &kToyInterface, nullptr, &g_toy->link);
  g_toy->lower = IoAttachDeviceToDeviceStack(g_toy->fdo, pdo);
  return STATUS_SUCCESS;
}
NTSTATUS ToyEntry(PDRIVER_OBJECT driver, PUNICODE_STRING) {
  driver->DriverExtension->AddDevice = ToyAdd;
  driver->DriverStartIo = ToyStartIo;
  driver->MajorFunction[IRP_MJ_CREATE] = ToyOpenClose;
  driver->MajorFunction[IRP_MJ_CLOSE] = ToyOpenClose;
  driver->MajorFunction[IRP_MJ_CLEANUP] = ToyOpenClose;
  driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = ToyControl;
  driver->MajorFunction[IRP_MJ_PNP] = ToyPnp;
  return STATUS_SUCCESS;
}

class Kernel : public ::testing::Test {
 protected:
  void SetUp() override {
    kernel::bench::ClearKernelFaults();
    live_ = kernel::bench::LiveAllocations();
    g_toy = &toy_;
    bench_ = std::make_unique<Bench>(ToyEntry);
    card_ = &bench_->AddCard();
    ASSERT_EQ(bench_->Plug(*card_), STATUS_SUCCESS);
    NTSTATUS status;
    handle_ = bench_->Open(kToyInterface, 0, &status);
    ASSERT_EQ(status, STATUS_SUCCESS);
  }
  void TearDown() override {
    bench_->Close(handle_);
    bench_.reset();
    EXPECT_EQ(kernel::bench::LiveAllocations(), live_);
    EXPECT_THAT(kernel::bench::KernelFaults(), ::testing::IsEmpty());
  }
  // Completes the request start-I/O holds and starts the next, as a driver does.
  void FinishCurrent(NTSTATUS status) {
    PIRP irp = toy_.fdo->CurrentIrp;
    ASSERT_NE(irp, nullptr);
    IoSetCancelRoutine(irp, nullptr);
    Finish(irp, status);
    IoStartNextPacket(toy_.fdo, TRUE);
  }
  Toy toy_;
  std::unique_ptr<Bench> bench_;
  Card* card_ = nullptr;
  Handle handle_;
  long live_ = 0;
};

TEST_F(Kernel, TheDeviceQueueRunsOneRequestAtATimeInOrderAndCancelsQueuedOnes) {
  auto first = bench_->SendDeviceControl(handle_, 1, {}, 0);
  auto second = bench_->SendDeviceControl(handle_, 2, {}, 0);
  auto third = bench_->SendDeviceControl(handle_, 3, {}, 0);
  EXPECT_EQ(first->Returned(), STATUS_PENDING);
  ASSERT_EQ(toy_.started.size(), 1u);
  EXPECT_EQ(toy_.started[0], first->Irp());

  EXPECT_TRUE(second->Cancel());
  EXPECT_EQ(second->Status(), STATUS_CANCELLED);
  EXPECT_FALSE(third->Done());

  FinishCurrent(STATUS_SUCCESS);
  EXPECT_EQ(first->Status(), STATUS_SUCCESS);
  ASSERT_EQ(toy_.started.size(), 2u);
  EXPECT_EQ(toy_.started[1], third->Irp()) << "the cancelled request never starts";
  FinishCurrent(STATUS_UNSUCCESSFUL);
  EXPECT_EQ(third->Status(), STATUS_UNSUCCESSFUL);
  EXPECT_EQ(toy_.fdo->CurrentIrp, nullptr);
  for (auto* r : {first.get(), second.get(), third.get()}) EXPECT_EQ(r->Completions(), 1);
}

TEST_F(Kernel, ARequestCompletedWithItsCancelRoutineSetIsNotedAsAFault) {
  auto request = bench_->SendDeviceControl(handle_, 1, {}, 0);
  Finish(toy_.fdo->CurrentIrp, STATUS_SUCCESS);  // the cancel routine is still set
  IoStartNextPacket(toy_.fdo, TRUE);
  EXPECT_THAT(kernel::bench::KernelFaults(),
              ::testing::ElementsAre(::testing::HasSubstr("cancel routine")));
  kernel::bench::ClearKernelFaults();
}

TEST_F(Kernel, TimersTickOnlyWhileStartedAndWorkItemsRunOnTheWorkerThread) {
  bench_->TickTimers();
  EXPECT_EQ(toy_.timerTicks, 0);
  IoStartTimer(toy_.fdo);
  bench_->TickTimers();
  bench_->TickTimers();
  IoStopTimer(toy_.fdo);
  bench_->TickTimers();
  EXPECT_EQ(toy_.timerTicks, 2);

  std::atomic<int> ran{0};
  ExInitializeWorkItem(&toy_.item, [](PVOID p) { ++*static_cast<std::atomic<int>*>(p); }, &ran);
  ExQueueWorkItem(&toy_.item, DelayedWorkQueue);
  bench_->DrainWorkItems();
  EXPECT_EQ(ran.load(), 1);
}

// The card's interrupt fires on one thread while another connects and disconnects it: a
// disconnect must wait for a service routine that is running, or that routine's interrupt
// object is freed under it.
TEST_F(Kernel, ADisconnectWaitsForAServiceRoutineRunningElsewhere) {
  std::atomic<bool> stop{false};
  std::atomic<int> served{0};
  auto service = [](PKINTERRUPT, PVOID context) -> BOOLEAN {
    ++*static_cast<std::atomic<int>*>(context);
    return TRUE;
  };
  std::thread raiser([&] {
    while (!stop) card_->RaiseInterrupt();
  });
  for (int round = 0; round < 3000; ++round) {
    PKINTERRUPT interrupt = nullptr;
    ASSERT_EQ(IoConnectInterrupt(&interrupt, service, &served, nullptr, card_->Config().vector, 5,
                                 5, LevelSensitive, TRUE, 1, FALSE),
              STATUS_SUCCESS);
    IoDisconnectInterrupt(interrupt);
  }
  stop = true;
  raiser.join();
  EXPECT_EQ(kernel::bench::LiveInterrupts(), 0);
}

// Each call at a level it may be called at, and at one it may not: only the second is noted,
// naming the call.
TEST_F(Kernel, CallsAtAnInterruptLevelTheyMayNotBeCalledAtAreNoted) {
  constexpr KIRQL kDevice = 5;
  KSPIN_LOCK lock;
  KeInitializeSpinLock(&lock);
  KEVENT event;
  KeInitializeEvent(&event, NotificationEvent, FALSE);
  PVOID block = nullptr;
  struct Case {
    const char* call;
    KIRQL level;
    bool allowed;
    std::function<void()> run;
  };
  auto allocate = [&](POOL_TYPE type) {
    return [&block, type] { block = ExAllocatePoolWithTag(type, 8, 0); };
  };
  auto release = [&] { ExFreePool(block); };
  auto acquire = [&] {
    KIRQL old;
    KeAcquireSpinLock(&lock, &old);
    KeReleaseSpinLock(&lock, old);
  };
  auto atDpcLevel = [&] {
    KeAcquireSpinLockAtDpcLevel(&lock);
    KeReleaseSpinLockFromDpcLevel(&lock);
  };
  auto connect = [&] {
    PKINTERRUPT interrupt = nullptr;
    auto service = [](PKINTERRUPT, PVOID) -> BOOLEAN { return TRUE; };
    NTSTATUS status = IoConnectInterrupt(&interrupt, service, nullptr, nullptr,
                                         card_->Config().vector, 5, 5, LevelSensitive, TRUE, 1, FALSE);
    ASSERT_EQ(status, STATUS_SUCCESS);
    IoDisconnectInterrupt(interrupt);
  };
  const Case cases[] = {
      {"ExAllocatePoolWithTag", DISPATCH_LEVEL, true, allocate(NonPagedPool)},
      {"ExFreePool", DISPATCH_LEVEL, true, release},
      {"ExAllocatePoolWithTag", kDevice, false, allocate(NonPagedPool)},
      {"ExFreePool", kDevice, false, release},
      {"ExAllocatePoolWithTag", APC_LEVEL, true, allocate(PagedPool)},
      {"ExFreePool", PASSIVE_LEVEL, true, release},
      {"ExAllocatePoolWithTag", DISPATCH_LEVEL, false, allocate(PagedPool)},
      {"ExFreePool", PASSIVE_LEVEL, true, release},
      {"KeSetEvent", DISPATCH_LEVEL, true, [&] { KeSetEvent(&event, 0, FALSE); }},
      {"KeSetEvent", kDevice, false, [&] { KeSetEvent(&event, 0, FALSE); }},
      {"KeAcquireSpinLock", DISPATCH_LEVEL, true, acquire},
      {"KeAcquireSpinLock", kDevice, false, acquire},
      {"KeAcquireSpinLockAtDpcLevel", DISPATCH_LEVEL, true, atDpcLevel},
      {"KeAcquireSpinLockAtDpcLevel", PASSIVE_LEVEL, false, atDpcLevel},
      {"KeAcquireSpinLockAtDpcLevel", kDevice, false, atDpcLevel},
      {"IoConnectInterrupt", PASSIVE_LEVEL, true, connect},
      {"IoConnectInterrupt", DISPATCH_LEVEL, false, connect},
  };
  for (const Case& c : cases) {
    std::string what = std::string(c.call) + " at level " + std::to_string(c.level);
    kernel::bench::ClearKernelFaults();
    KIRQL old;
    KeRaiseIrql(c.level, &old);
    c.run();
    KeLowerIrql(old);
    if (c.allowed)
      EXPECT_THAT(kernel::bench::KernelFaults(), ::testing::IsEmpty()) << what;
    else
      EXPECT_THAT(kernel::bench::KernelFaults(), ::testing::Contains(::testing::HasSubstr(c.call)))
          << what;
  }
  // A request completed from device level (a service or synchronized routine).
  for (KIRQL level : {KIRQL(DISPATCH_LEVEL), kDevice}) {
    kernel::bench::ClearKernelFaults();
    auto request = bench_->SendDeviceControl(handle_, 1, {}, 0);
    PIRP irp = toy_.fdo->CurrentIrp;
    IoSetCancelRoutine(irp, nullptr);
    KIRQL old;
    KeRaiseIrql(level, &old);
    Finish(irp, STATUS_SUCCESS);
    KeLowerIrql(old);
    IoStartNextPacket(toy_.fdo, TRUE);
    if (level == DISPATCH_LEVEL)
      EXPECT_THAT(kernel::bench::KernelFaults(), ::testing::IsEmpty());
    else
      EXPECT_THAT(kernel::bench::KernelFaults(),
                  ::testing::ElementsAre(::testing::HasSubstr("IoCompleteRequest")));
  }
  kernel::bench::ClearKernelFaults();
}

// A dispatch routine that returns STATUS_PENDING without marking the request pending leaves its
// caller waiting for ever on Windows; the bench notes it whether the request completes before or
// after the routine returns.
TEST_F(Kernel, PendingReturnedWithoutTheMarkIsNoted) {
  toy_.markPending = false;
  auto later = bench_->SendDeviceControl(handle_, 1, {}, 0);
  EXPECT_THAT(kernel::bench::KernelFaults(), ::testing::IsEmpty()) << "not complete yet";
  FinishCurrent(STATUS_SUCCESS);
  EXPECT_THAT(kernel::bench::KernelFaults(), ::testing::ElementsAre(::testing::HasSubstr("pending")));
  kernel::bench::ClearKernelFaults();

  toy_.markPending = true;
  auto marked = bench_->SendDeviceControl(handle_, 2, {}, 0);
  FinishCurrent(STATUS_SUCCESS);
  EXPECT_THAT(kernel::bench::KernelFaults(), ::testing::IsEmpty());
}

// A handle closed while one of its requests is still running: the close reaches the driver only
// once the request has completed, as the file object lives until then.
TEST_F(Kernel, TheCloseWaitsForTheHandlesRunningRequest) {
  auto running = bench_->SendDeviceControl(handle_, 1, {}, 0);
  ASSERT_EQ(toy_.fdo->CurrentIrp, running->Irp());
  // The caller's close returns once the cleanup has run, without waiting for the request.
  EXPECT_EQ(bench_->Close(handle_), STATUS_SUCCESS);
  EXPECT_EQ(toy_.cleanups, 1);
  EXPECT_EQ(toy_.closes, 0);
  PIRP irp = toy_.fdo->CurrentIrp;
  IoSetCancelRoutine(irp, nullptr);
  __atomic_store_n(&toy_.fdo->CurrentIrp, nullptr, __ATOMIC_SEQ_CST);
  Finish(irp, STATUS_SUCCESS);
  while (toy_.closes == 0) std::this_thread::yield();
  EXPECT_EQ(toy_.closes, 1);
  EXPECT_EQ(toy_.closedWhileBusy, 0);
  IoStartNextPacket(toy_.fdo, TRUE);
}

// A request sent from a thread of its own (a PnP request that may block in its dispatch routine)
// and dropped without a wait: dropping it waits for it, and for its thread.
TEST_F(Kernel, APnpRequestDroppedWithoutAWaitIsWaitedFor) {
  auto query = bench_->SendPnp(*card_, IRP_MN_QUERY_CAPABILITIES);
  query.reset();
  EXPECT_THAT(kernel::bench::KernelFaults(), ::testing::IsEmpty());
}

// A device deleted while a work item still holds it: the object stays until the item's routine
// has returned, but its timer, started and never stopped, ticks no more.
TEST_F(Kernel, ADeviceDeletedWhileAWorkItemHoldsItTicksNoMore) {
  IoStartTimer(toy_.fdo);
  PIO_WORKITEM item = IoAllocateWorkItem(toy_.fdo);
  ASSERT_NE(item, nullptr);
  bench_->HoldWorkItems(true);
  auto routine = [](PDEVICE_OBJECT, PVOID context) {
    IoFreeWorkItem(static_cast<PIO_WORKITEM>(context));
  };
  IoQueueWorkItem(item, routine, DelayedWorkQueue, item);
  bench_->Close(handle_);
  ASSERT_EQ(bench_->Remove(*card_), STATUS_SUCCESS);
  bench_->TickTimers();
  EXPECT_EQ(toy_.timerTicks, 0);
  bench_->HoldWorkItems(false);
  bench_->DrainWorkItems();
}

TEST(KernelEvents, NotificationStaysSignalledSynchronizationResetsAndTimeOutsExpire) {
  KEVENT notification, synchronization;
  KeInitializeEvent(&notification, NotificationEvent, TRUE);
  KeInitializeEvent(&synchronization, SynchronizationEvent, TRUE);
  LARGE_INTEGER none;
  none.QuadPart = 0;
  LARGE_INTEGER brief;
  brief.QuadPart = -10 * 1000;  // 1 ms
  EXPECT_EQ(KeWaitForSingleObject(&notification, Executive, KernelMode, FALSE, &none), STATUS_SUCCESS);
  EXPECT_EQ(KeWaitForSingleObject(&notification, Executive, KernelMode, FALSE, &none), STATUS_SUCCESS);
  EXPECT_EQ(KeWaitForSingleObject(&synchronization, Executive, KernelMode, FALSE, &none), STATUS_SUCCESS);
  EXPECT_EQ(KeWaitForSingleObject(&synchronization, Executive, KernelMode, FALSE, &brief), STATUS_TIMEOUT);
}

TEST(KernelPool, TheChosenAllocationFailsAndNoOther) {
  kernel::bench::FailNthAllocation(2);
  PVOID a = ExAllocatePoolWithTag(NonPagedPool, 8, 0);
  PVOID b = ExAllocatePoolWithTag(NonPagedPool, 8, 0);
  PVOID c = ExAllocatePoolWithTag(NonPagedPool, 8, 0);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_NE(c, nullptr);
  EXPECT_TRUE(kernel::bench::PlannedFailureHappened());
  EXPECT_EQ(kernel::bench::AllocationCount(), 3u);
  ExFreePool(a);
  ExFreePool(c);
  kernel::bench::ResetPoolFailures();
}

}  // namespace
