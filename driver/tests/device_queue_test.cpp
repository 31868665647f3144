// The device queue under load as a Windows kernel would run it: a long run of requests completed
// inside start-I/O without the stack growing, cleanup racing start and completion on several
// threads, and a removal racing the work item that connects the interrupt.
#include <atomic>
#include <cstdio>
#include <random>

#include "DriverBench.h"
#include "driver/CommandLists.h"

namespace drivertest {
namespace {

class DeviceQueueTest : public DriverTest {
 protected:
  Result Run(Handle h, const Bytes& list, ULONG out) {
    return B().DeviceControl(h, IOCTL_RUN_COMMANDS, list, out);
  }
  // Connects the interrupt and stores a read list, so that a read stays the current request.
  void ReadyForReads(Handle h) {
    ASSERT_EQ(Run(h, {KTXIO_IRQ_CONNECT, 5, 0xFF, 0}, 4).status, STATUS_SUCCESS);
    ASSERT_EQ(B().DeviceControl(h, IOCTL_STORE_CMDS_FOR_READ, {KTXIO_READ, 0}, 0).status,
              STATUS_SUCCESS);
  }
};

// Requests queued behind a read are all completed inside start-I/O once the read times out; the
// stack at start-I/O's entry is as deep for a thousand of them as for two.
TEST_F(DeviceQueueTest, RequestsCompletedInsideStartIoDoNotDeepenTheStack) {
  Card& card = Plugged();
  Handle& h = Open(card);
  ReadyForReads(h);
  ASSERT_EQ(Run(h, {KTXIO_TIMEOUT, 1}, 4).status, STATUS_SUCCESS);
  struct Depth {
    int nesting;
    ULONG_PTR stack;  // bytes
  };
  std::vector<Depth> depths;
  for (int queued : {2, 1000}) {
    auto read = B().SendRead(h, 1);
    ASSERT_EQ(read->Returned(), STATUS_PENDING);
    std::vector<std::unique_ptr<Request>> behind;
    for (int i = 0; i < queued; ++i)
      behind.push_back(B().SendDeviceControl(h, IOCTL_GET_TRANSFER_RESULT, {}, 6));
    // A request sent just after another completed may be started by the thread that completed
    // that one, a moment later.
    ASSERT_TRUE(read->WaitStarted());
    ASSERT_NE(InterlockedCompareExchange(&Dx(card)->transferTicks, 0, 0), -1)
        << "the transfer runs";
    EXPECT_FALSE(behind.back()->Done());
    kernel::bench::ResetStartIoDepth();
    B().TickTimers();  // the read times out; the queued requests run from this thread
    ASSERT_TRUE(read->Wait());
    EXPECT_EQ(read->Status(), STATUS_NO_MEDIA_IN_DEVICE);
    for (auto& r : behind) {
      ASSERT_TRUE(r->Wait());
      EXPECT_EQ(r->Status(), STATUS_SUCCESS);
      EXPECT_EQ(r->Completions(), 1);
    }
    depths.push_back({kernel::bench::DeepestStartIoNesting(), kernel::bench::DeepestStartIoStack()});
  }
  std::printf("deepest stack at start-I/O entry: %lu bytes with 2 queued, %lu with 1000\n",
              (unsigned long)depths[0].stack, (unsigned long)depths[1].stack);
  EXPECT_EQ(depths[0].nesting, 1);
  EXPECT_EQ(depths[1].nesting, 1) << "start-I/O nested inside start-I/O";
  EXPECT_GT(depths[0].stack, 0u);
  EXPECT_EQ(depths[1].stack, depths[0].stack)
      << "deepest stack at start-I/O: " << depths[1].stack << " bytes for 1000 queued, "
      << depths[0].stack << " for 2";
}

// Two handles send lists and reads while one of them is cleaned up, the timer ticks and a
// canceller cancels at random: every request completes exactly once, those of the cleaned-up
// handle that were still queued as cancelled, and nothing is left holding the device.
TEST_F(DeviceQueueTest, CleanupRacingStartAndCompletionCompletesEachRequestOnce) {
  kernel::bench::SetWaitTimeDivisor(4);
  Card& card = Plugged();
  PDRAVO_DEVICE_EXTENSION dx = Dx(card);
  {
    Handle& setup = Open(card);
    ReadyForReads(setup);
  }
  std::mt19937 seeds(17);
  const Bytes slow = {KTXIO_DELAY, 20, KTXIO_WRITE, 5, 1, KTXIO_DELAY, 20};
  for (int round = 0; round < 200; ++round) {
    Handle a = B().OpenCard(card);
    Handle b = B().OpenCard(card);
    ASSERT_TRUE(a && b);
    std::vector<std::unique_ptr<Request>> ofA, ofB;
    std::mutex lock;  // protects ofB against the canceller
    std::atomic<bool> cleanedUp{false};
    std::atomic<bool> sentA{false};
    unsigned seed = seeds();
    auto sender = [&](Handle h, std::vector<std::unique_ptr<Request>>* into, unsigned s) {
      std::mt19937 random(s);
      for (int i = 0; i < 12; ++i) {
        std::unique_ptr<Request> r = (random() % 4 == 0) ? B().SendRead(h, 1)
                                                         : B().SendDeviceControl(
                                                               h, IOCTL_RUN_COMMANDS, slow, 4);
        std::lock_guard<std::mutex> guard(lock);
        into->push_back(std::move(r));
      }
    };
    std::thread sendA([&] {
      sender(a, &ofA, seed);
      sentA = true;
    });
    std::thread sendB(sender, b, &ofB, seed + 1);
    std::thread cleaner([&] {
      std::this_thread::sleep_for(std::chrono::microseconds(seed % 200));
      // Again and again while the handle's requests arrive, as a close would come at any time.
      do {
        EXPECT_EQ(B().Cleanup(a), STATUS_SUCCESS);
      } while (!sentA);
      cleanedUp = true;
    });
    std::thread ticker([&] {
      for (int i = 0; i < 3; ++i) B().TickTimers();
    });
    std::thread canceller([&] {
      std::mt19937 random(seed + 2);
      for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
        std::lock_guard<std::mutex> guard(lock);
        if (!ofB.empty()) ofB[random() % ofB.size()]->Cancel();
      }
    });
    for (std::thread* t : {&sendA, &sendB, &cleaner, &ticker, &canceller}) t->join();
    // What the cleanup did not end (sent after it, or running) ends with the handles; a read
    // that was being started as its handle was cleaned up ends at its time-out.
    B().Close(a);
    B().Close(b);
    auto allDone = [&] {
      for (auto* all : {&ofA, &ofB})
        for (auto& r : *all)
          if (!r->Done()) return false;
      return true;
    };
    // (Ticks until then: a request may still be starting on the thread that completed another.)
    for (int tick = 0; tick < 10000 && !allDone(); ++tick) {
      B().TickTimers();
      if (tick >= 12) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto* all : {&ofA, &ofB}) {
      for (auto& r : *all) {
        ASSERT_TRUE(r->Wait()) << "round " << round;
        EXPECT_EQ(r->Completions(), 1) << "round " << round;
        NTSTATUS s = r->Status();
        EXPECT_TRUE(s == STATUS_SUCCESS || s == STATUS_CANCELLED || s == STATUS_UNSUCCESSFUL ||
                    s == STATUS_NO_MEDIA_IN_DEVICE)
            << "round " << round << " status " << std::hex << s;
      }
    }
    ASSERT_TRUE(cleanedUp);
    // The device is idle again: nothing queued, nothing current, only its own usage reference.
    EXPECT_EQ(card.TopDevice()->CurrentIrp, nullptr) << "round " << round;
    EXPECT_TRUE(IsListEmpty(&dx->queuedRequests)) << "round " << round;
    ASSERT_EQ(Usage(dx), 1) << "round " << round;
  }
  kernel::bench::SetWaitTimeDivisor(1);
}

// A card removed, and the driver unloaded, while its work item connects the interrupt: the device
// object and the driver outlive the work item's routine, and the request it carries completes
// once. In half of the rounds the worker is held until the removal waits for the request, so that
// the routine's last step is what lets the removal go on; in the others the timing is left open.
TEST_F(DeviceQueueTest, RemovalAndUnloadRacingTheConnectWorkItem) {
  std::mt19937 random(23);
  for (int round = 0; round < 100; ++round) {
    bool held = round % 2 == 0;
    Card& card = Plugged();
    PDRAVO_DEVICE_EXTENSION dx = Dx(card);
    Handle h = B().OpenCard(card);
    ASSERT_TRUE(h);
    if (held) B().HoldWorkItems(true);
    auto connect = B().SendDeviceControl(h, IOCTL_RUN_COMMANDS, {KTXIO_IRQ_CONNECT, 5, 0xFF, 0}, 4);
    if (held) {
      B().Close(h);
      auto remove = B().SendPnp(card, IRP_MN_REMOVE_DEVICE);
      ASSERT_TRUE(SomeoneWaitsOn(&dx->StoppingEvent)) << "round " << round;
      EXPECT_FALSE(connect->Done());
      B().HoldWorkItems(false);
      ASSERT_TRUE(remove->Wait()) << "round " << round;
      EXPECT_EQ(remove->Status(), STATUS_SUCCESS);
    } else {
      unsigned pause = random() % 200;
      std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(pause));
        B().Close(h);
      });
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
      EXPECT_EQ(B().SurpriseRemoval(card), STATUS_SUCCESS);
      closer.join();
      EXPECT_EQ(B().Remove(card), STATUS_SUCCESS);
    }
    ASSERT_TRUE(connect->Wait()) << "round " << round;
    EXPECT_EQ(connect->Completions(), 1) << "round " << round;
    NTSTATUS s = connect->Status();
    EXPECT_TRUE(s == STATUS_SUCCESS || s == STATUS_CANCELLED) << "round " << round << std::hex << s;
    connect.reset();
    if (round % 4 < 2) {
      bench_.reset();  // unloads at once, while the work item may still be on its way out
      bench_ = std::make_unique<Bench>(DriverEntry);
    } else {
      B().DrainWorkItems();
    }
    ASSERT_THAT(kernel::bench::KernelFaults(), ::testing::IsEmpty()) << "round " << round;
    EXPECT_EQ(kernel::bench::LiveInterrupts(), 0) << "round " << round;
  }
}

}  // namespace
}  // namespace drivertest
