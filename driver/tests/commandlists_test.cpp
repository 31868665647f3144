// Register command lists and transfers through the device queue: the interpreter as a table of
// byte lists, the interrupt connection, read and write transfers with their time-outs, cleanup,
// and cancel racing every stage of a request.
#include <atomic>
#include <random>

#include "DriverBench.h"
#include "driver/CommandLists.h"

namespace drivertest {
namespace {

Bytes Header(int error, int position) {
  return {UCHAR(error), UCHAR(error >> 8), UCHAR(position), UCHAR(position >> 8)};
}
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// The first bytes of a completed request's system buffer as the driver left them, which a caller
// of a failed request does not get back.
Bytes LeftInBuffer(const Request& r, size_t n) {
  auto* buffer = static_cast<const UCHAR*>(r.Irp()->AssociatedIrp.SystemBuffer);
  return buffer ? Bytes(buffer, buffer + n) : Bytes{};
}

class CommandListTest : public DriverTest {
 protected:
  Card& Start(CardConfig config = {}) {
    card_ = &Plugged(config);
    own_ = &Open(*card_);
    h_ = *own_;
    return *card_;
  }
  Result Run(const Bytes& list, ULONG out) { return B().DeviceControl(h_, IOCTL_RUN_COMMANDS, list, out); }
  // A list run as the driver completed it: the status, the IRP's byte count and the bytes the
  // driver wrote into the system buffer, which a caller gets back only when the list succeeded.
  Result Written(const Bytes& list, ULONG out) {
    auto r = B().SendDeviceControl(h_, IOCTL_RUN_COMMANDS, list, out);
    EXPECT_TRUE(r->Wait());
    Bytes buffer = r->SystemBuffer();
    buffer.resize(std::min<size_t>(buffer.size(), std::min<size_t>(out, r->Information())));
    return {r->Status(), r->Information(), buffer};
  }
  Result Store(ULONG code, const Bytes& list) { return B().DeviceControl(h_, code, list, 0); }
  void Connect() {
    Result r = Run({KTXIO_IRQ_CONNECT, 0x05, 0xFF, 0x00}, 4);
    ASSERT_EQ(r.status, STATUS_SUCCESS);
    ASSERT_EQ(r.output, Header(0, 0));
    ASSERT_EQ(kernel::bench::LiveInterrupts(), 1);
  }
  UCHAR Reg(ULONG offset) { return card_->Registers().Read8(offset); }
  void SetReg(ULONG offset, UCHAR value) { card_->Registers().Write8(offset, value); }
  void Tick(int seconds) {
    for (int i = 0; i < seconds; ++i) B().TickTimers();
  }

  Card* card_ = nullptr;
  Handle* own_ = nullptr;  // the fixture's entry, closed at the end unless a test closes it
  Handle h_;
};

// ---- the interpreter -------------------------------------------------------------------------

struct ListCase {
  const char* what;
  Bytes list;
  ULONG out;
  NTSTATUS status;
  Bytes output;
};

TEST_F(CommandListTest, ListsRunAsTheTableSays) {
  const ListCase cases[] = {
      {"write", {3, 5, 0xFF, 4, 5}, 5, STATUS_SUCCESS, Cat(Header(0, 0), {0xFF})},
      {"or and xor", {3, 6, 0xF0, 0, 6, 0x0F, 4, 6, 1, 6, 0x3C, 4, 6, 2, 6, 0xFF, 4, 6}, 7,
       STATUS_SUCCESS, Cat(Header(0, 0), {0xFF, 0x3C, 0xC3})},
      {"empty list", {}, 4, STATUS_SUCCESS, Header(0, 0)},
      {"delays and timeout", {5, 0, 5, 60, 9, 3}, 4, STATUS_SUCCESS, Header(0, 0)},
      {"writes then reads", {6, 7, 3, 0, 1, 2, 3, 7, 7, 2, 1}, 6, STATUS_SUCCESS,
       Cat(Header(0, 0), {3, 3})},
      {"operand beyond the end", {3, 5}, 4, STATUS_UNSUCCESSFUL, Header(2, 1)},
      {"opcode alone", {3, 5, 1, 4}, 4, STATUS_UNSUCCESSFUL, Header(2, 3)},
      {"data byte beyond the end", {6, 8, 3, 0, 0xAA, 0xBB}, 4, STATUS_UNSUCCESSFUL, Header(2, 5)},
      {"delay 61", {5, 61}, 4, STATUS_UNSUCCESSFUL, Header(11, 1)},
      {"writes delay 61", {6, 5, 1, 61, 0xAA}, 4, STATUS_UNSUCCESSFUL, Header(11, 3)},
      {"reads delay 61", {7, 5, 1, 61}, 4, STATUS_UNSUCCESSFUL, Header(11, 3)},
      {"opcode 12", {12}, 4, STATUS_UNSUCCESSFUL, Header(1, 0)},
      {"opcode 63 after a command", {3, 5, 1, 63}, 4, STATUS_UNSUCCESSFUL, Header(1, 3)},
      {"opcode 0x40", {0x40}, 4, STATUS_UNSUCCESSFUL, Header(13, 0)},
      {"opcode 0xFF", {0xFF, 0, 0}, 4, STATUS_UNSUCCESSFUL, Header(13, 0)},
      {"read with no room", {4, 5}, 4, STATUS_UNSUCCESSFUL, Header(3, 1)},
      {"reads past the room", {3, 5, 9, 7, 5, 3, 0}, 6, STATUS_UNSUCCESSFUL,
       Cat(Header(3, 6), {9, 9})},
      {"next byte with no transfer", {11, 5}, 4, STATUS_UNSUCCESSFUL, Header(9, 1)},
      {"write next with no transfer", {10, 5}, 4, STATUS_UNSUCCESSFUL, Header(9, 1)},
      {"value outside the mask", {8, 5, 0x0F, 0x10}, 4, STATUS_UNSUCCESSFUL, Header(7, 3)},
      {"no header in 3 bytes", {3, 5, 0x42, 4, 5, 4, 5, 4, 5}, 3, STATUS_SUCCESS,
       {0x42, 0x42, 0x42}},
      {"a fourth read in 3 bytes", {4, 5, 4, 5, 4, 5, 4, 5}, 3, STATUS_UNSUCCESSFUL,
       {0x42, 0x42, 0x42}},
      {"error with no output", {12}, 0, STATUS_UNSUCCESSFUL, {}},
  };
  Start();
  for (const ListCase& c : cases) {
    Result driver = Written(c.list, c.out);
    EXPECT_EQ(driver.status, c.status) << c.what;
    EXPECT_EQ(driver.information, c.output.size()) << c.what;
    EXPECT_EQ(driver.output, c.output) << c.what;
    // The caller gets the output of a list that ran; of a failed one only the status: the I/O
    // manager copies nothing back and the call reports no bytes.
    Result caller = Run(c.list, c.out);
    EXPECT_EQ(caller.status, c.status) << c.what;
    EXPECT_EQ(caller.information, NT_SUCCESS(c.status) ? c.output.size() : 0u) << c.what;
    EXPECT_EQ(caller.output, NT_SUCCESS(c.status) ? c.output : Bytes{}) << c.what;
  }
}

TEST_F(CommandListTest, WritesRegistersAndLeavesThemOnAnError) {
  Start();
  EXPECT_EQ(Run({3, 5, 0xFF}, 4).output, Header(0, 0));
  EXPECT_EQ(Reg(5), 0xFF);
  // A WRITES whose data runs past the end writes each byte there is, then stops with error 2 at
  // the last byte; the commands before it stand.
  auto r = B().SendDeviceControl(h_, IOCTL_RUN_COMMANDS, {3, 8, 0x11, 6, 9, 3, 0, 0xAA, 0xBB}, 4);
  ASSERT_TRUE(r->Wait());
  EXPECT_EQ(r->Status(), STATUS_UNSUCCESSFUL);
  EXPECT_EQ(LeftInBuffer(*r, 4), Header(2, 8));
  EXPECT_EQ(Reg(8), 0x11);
  EXPECT_EQ(Reg(9), 0xBB);
  SetReg(9, 0);
  r = B().SendDeviceControl(h_, IOCTL_RUN_COMMANDS, {6, 9, 1, 0}, 4);  // no data byte at all
  ASSERT_TRUE(r->Wait());
  EXPECT_EQ(LeftInBuffer(*r, 4), Header(2, 3));
  EXPECT_EQ(Reg(9), 0);
}

// The busy-waits a list asks for add up; past KTXIO_MAX_LIST_DELAY the list is refused with error
// 14 at the delay byte that passes the limit, before any of its commands runs.
TEST_F(CommandListTest, ListsWhoseDelaysAddUpPastTheLimitAreRefusedBeforeTheyRun) {
  static_assert(KTXIO_MAX_LIST_DELAY == 50000);
  auto delays = [](int sixties, int rest) {  // a write to register 5, then the delays
    Bytes list = {3, 5, 0xFF};
    for (int i = 0; i < sixties; ++i) list.insert(list.end(), {5, 60});
    if (rest) list.insert(list.end(), {5, UCHAR(rest)});
    return list;
  };
  auto writes = [](int count, int present) {
    Bytes list = {6, 6, UCHAR(count), 60};
    list.insert(list.end(), present, 0x11);
    return list;
  };
  Bytes threeReads = {7, 7, 255, 60, 7, 7, 255, 60, 7, 7, 255, 60};  // 45,900 us
  struct Case {
    const char* what;
    Bytes list;
    unsigned long long stalled;  // microseconds
    Bytes header;
  } cases[] = {
      {"delays up to the limit", delays(833, 20), 50000, Header(0, 0)},
      {"one microsecond past it", delays(833, 21), 0, Header(14, 3 + 2 * 833 + 1)},
      {"a megabyte of delays", delays(524286, 0), 0, Header(14, 3 + 2 * 833 + 1)},
      {"reads and writes up to the limit", Cat(threeReads, writes(68, 68)), 50000 - 20,
       Header(0, 0)},
      {"one written byte more", Cat(threeReads, writes(69, 69)), 0, Header(14, 12 + 3)},
      {"written bytes not in the list do not count", Cat(threeReads, writes(255, 68)),
       50000 - 20, Header(2, 12 + 4 + 67)},
      {"delays after a command that stops the list do not count", Cat({12}, delays(1000, 0)), 0,
       Header(1, 0)},
  };
  Start();
  kernel::bench::SetWaitTimeDivisor(100);  // the stalls asked for are counted all the same
  for (const Case& c : cases) {
    SetReg(5, 0);
    unsigned long long before = kernel::bench::AllStalledMicroseconds();
    auto r = B().SendDeviceControl(h_, IOCTL_RUN_COMMANDS, c.list, 4 + 3 * 255);
    ASSERT_TRUE(r->Wait()) << c.what;
    EXPECT_EQ(kernel::bench::AllStalledMicroseconds() - before, c.stalled) << c.what;
    EXPECT_EQ(LeftInBuffer(*r, 4), c.header) << c.what;
    EXPECT_EQ(r->Status(), c.header == Header(0, 0) ? STATUS_SUCCESS : STATUS_UNSUCCESSFUL) << c.what;
    if (c.list[0] == 3) {
      EXPECT_EQ(Reg(5), c.header[0] == 14 ? 0 : 0xFF) << c.what << ": the first command";
    }
  }
  kernel::bench::SetWaitTimeDivisor(1);
}

// A transfer's list is held to the same limit: the transfer fails before its list runs, and the
// transfer result says why.
TEST_F(CommandListTest, ATransferListPastTheDelayLimitFailsBeforeItRuns) {
  Start();
  Connect();
  Bytes list = {10, 9};
  for (int i = 0; i < 900; ++i) list.insert(list.end(), {5, 60});
  Store(IOCTL_STORE_CMDS_FOR_WRITE, list);
  unsigned long long before = kernel::bench::AllStalledMicroseconds();
  EXPECT_EQ(B().Write(h_, {0x42}).status, STATUS_UNSUCCESSFUL);
  EXPECT_EQ(kernel::bench::AllStalledMicroseconds() - before, 0u);
  EXPECT_EQ(Reg(9), 0) << "the first command did not run";
  EXPECT_EQ(B().DeviceControl(h_, IOCTL_GET_TRANSFER_RESULT, {}, 4).output,
            Header(14, 2 + 2 * 833 + 1));
}

// An interrupt connection asked for in a list that a read or write runs: the interrupt is already
// connected and the list runs under its lock, so the list stops with error 15 there.
TEST_F(CommandListTest, InterruptConnectInATransferListIsAnError) {
  Start();
  Connect();
  Store(IOCTL_STORE_CMDS_FOR_READ, {4, 0});
  Store(IOCTL_STORE_CMDS_FOR_READ_START, {11, 5, KTXIO_IRQ_CONNECT, 5, 0xFF, 0, 11, 5});
  Store(IOCTL_STORE_CMDS_FOR_WRITE, {KTXIO_IRQ_CONNECT, 5, 0xFF, 0, 10, 5});
  SetReg(5, 0x33);
  Result read = B().Read(h_, 4);
  EXPECT_EQ(read.status, STATUS_UNSUCCESSFUL);
  EXPECT_EQ(B().DeviceControl(h_, IOCTL_GET_TRANSFER_RESULT, {}, 4).output, Header(15, 5));
  Result write = B().Write(h_, {0x44});
  EXPECT_EQ(write.status, STATUS_UNSUCCESSFUL);
  EXPECT_EQ(B().DeviceControl(h_, IOCTL_GET_TRANSFER_RESULT, {}, 4).output, Header(15, 3));
  EXPECT_EQ(Reg(5), 0x33) << "nothing after the connect ran";
  EXPECT_EQ(kernel::bench::LiveInterrupts(), 1);
  B().DrainWorkItems();
  // The device serves the next request: no connection is left pending.
  EXPECT_EQ(Run({3, 5, 1}, 4).output, Header(0, 0));
}

TEST_F(CommandListTest, RegistersOutsideTheWindowReadZeroAndAreNotWritten) {
  CardConfig small;
  small.memoryLength = 0x10;
  Start(small);
  Result r = Run({3, 0x20, 0x55, 4, 0x20, 0, 0x30, 1, 4, 0x0F}, 6);
  EXPECT_EQ(r.status, STATUS_SUCCESS);
  EXPECT_EQ(r.output, Cat(Header(0, 0), {0, Reg(0x0F)}));
  // The fixture checks that no access went outside the mapped registers.
  EXPECT_EQ(Written({8, 0x10, 0xFF, 0}, 4).output, Header(6, 3));
}

TEST_F(CommandListTest, InterruptConnectNeedsTheInterruptResource) {
  CardConfig none;
  none.hasInterrupt = false;
  none.hasPort = false;  // keeps the memory descriptor first in the resource list
  Start(none);
  Result r = Written({8, 5, 0xFF, 0}, 4);
  EXPECT_EQ(r.status, STATUS_UNSUCCESSFUL);
  EXPECT_EQ(r.output, Header(4, 3));
  EXPECT_EQ(kernel::bench::LiveInterrupts(), 0);
}

// ---- the interrupt -------------------------------------------------------------------------

TEST_F(CommandListTest, ConnectedInterruptIsClaimedWhenTheTestRegisterMatches) {
  Card& card = Start();
  EXPECT_FALSE(card.RaiseInterrupt());  // nothing connected yet
  SetReg(5, 0x00);
  ASSERT_EQ(Run({8, 5, 0x0C, 0x04}, 4).output, Header(0, 0));
  EXPECT_FALSE(card.RaiseInterrupt());
  SetReg(5, 0xF7);  // masked: 0x04
  EXPECT_TRUE(card.RaiseInterrupt());
  // A second connection replaces the first and takes the new test.
  ASSERT_EQ(Run({8, 6, 0xFF, 0x01}, 4).output, Header(0, 0));
  EXPECT_EQ(kernel::bench::LiveInterrupts(), 1);
  EXPECT_FALSE(card.RaiseInterrupt());
  SetReg(6, 0x01);
  EXPECT_TRUE(card.RaiseInterrupt());
}

TEST_F(CommandListTest, FailedConnectionIsErrorEightInTheHeader) {
  CardConfig failing;
  failing.failInterruptConnect = true;
  Start(failing);
  Result r = Written({8, 5, 0xFF, 0, 3, 5, 0x21}, 4);
  EXPECT_FALSE(NT_SUCCESS(r.status));
  EXPECT_EQ(r.output, Header(8, 0));
  EXPECT_EQ(Reg(5), 0x21);  // the list went on after asking for the interrupt
  EXPECT_EQ(kernel::bench::LiveInterrupts(), 0);
}

TEST_F(CommandListTest, ListErrorAfterTheConnectionStillFails) {
  Start();
  Result r = Written({8, 5, 0xFF, 0, 12}, 4);
  EXPECT_EQ(r.status, STATUS_UNSUCCESSFUL);
  EXPECT_EQ(r.output, Header(1, 4));
  EXPECT_EQ(kernel::bench::LiveInterrupts(), 1);
}

TEST_F(CommandListTest, OnlyTheLastCloseDisconnects) {
  Card& card = Start();
  Handle& second = Open(card);
  Connect();
  B().Close(second);
  EXPECT_EQ(kernel::bench::LiveInterrupts(), 1);
  B().Close(*own_);
  EXPECT_EQ(kernel::bench::LiveInterrupts(), 0);
}

// ---- transfers -------------------------------------------------------------------------------

TEST_F(CommandListTest, TransfersNeedAStoredListAndTheInterrupt) {
  Start();
  EXPECT_EQ(B().Read(h_, 4).status, STATUS_INVALID_DEVICE_REQUEST);
  ASSERT_EQ(Store(IOCTL_STORE_CMDS_FOR_READ, {4, 0}).status, STATUS_SUCCESS);
  ASSERT_EQ(Store(IOCTL_STORE_CMDS_FOR_WRITE, {4, 0}).status, STATUS_SUCCESS);
  EXPECT_EQ(B().Read(h_, 4).status, STATUS_INVALID_DEVICE_REQUEST);
  EXPECT_EQ(B().Write(h_, {1, 2}).status, STATUS_INVALID_DEVICE_REQUEST);
  EXPECT_EQ(Store(IOCTL_STORE_CMDS_FOR_READ_START, {}).status, STATUS_INVALID_PARAMETER);
}

TEST_F(CommandListTest, ReadRunsItsStartListAndTimesOut) {
  Start();
  Connect();
  SetReg(5, 0xA5);
  SetReg(6, 0x5A);
  SetReg(7, 0x77);
  ASSERT_EQ(Run({9, 3}, 4).status, STATUS_SUCCESS);  // 3 seconds
  Store(IOCTL_STORE_CMDS_FOR_READ, {4, 0});
  Store(IOCTL_STORE_CMDS_FOR_READ_START, {11, 5, 11, 6, 4, 7});
  auto read = B().SendRead(h_, 4);
  EXPECT_EQ(read->Returned(), STATUS_PENDING);
  ASSERT_TRUE(read->WaitStarted());  // ticks before the transfer has started do not count
  Tick(2);
  EXPECT_FALSE(read->Done());
  Tick(1);
  ASSERT_TRUE(read->Wait());
  EXPECT_EQ(read->Status(), STATUS_NO_MEDIA_IN_DEVICE);
  // The start list moved two bytes; the time-out is an error, so the caller gets none of them.
  EXPECT_EQ(read->Information(), 2u);
  Bytes moved = read->SystemBuffer();
  moved.resize(2);
  EXPECT_EQ(moved, (Bytes{0xA5, 0x5A}));
  EXPECT_EQ(read->BytesReturned(), 0u);
  EXPECT_THAT(read->Output(), ::testing::IsEmpty());
  Result result = B().DeviceControl(h_, IOCTL_GET_TRANSFER_RESULT, {}, 10);
  EXPECT_EQ(result.status, STATUS_SUCCESS);
  EXPECT_EQ(result.output, Cat(Header(0, 0), {0x77, 0}));
  EXPECT_EQ(B().DeviceControl(h_, IOCTL_GET_TRANSFER_RESULT, {}, 3).output, (Bytes{0, 0, 0}));
  EXPECT_EQ(read->Completions(), 1);
}

TEST_F(CommandListTest, TimeOutsOfReadAndWrite) {
  struct Case {
    const char* what;
    UCHAR seconds;
    bool write;
    int ticks;
  } cases[] = {{"read, none set", 0, false, 10},
               {"read, 2 s", 2, false, 2},
               {"write, none set", 0, true, 1},
               {"write, 2 s", 2, true, 3}};
  Start();
  Connect();
  Store(IOCTL_STORE_CMDS_FOR_READ, {4, 0});
  Store(IOCTL_STORE_CMDS_FOR_WRITE, {10, 9});
  for (const Case& c : cases) {
    Run({9, c.seconds}, 4);
    auto r = c.write ? B().SendWrite(h_, {0x31, 0x32}) : B().SendRead(h_, 2);
    ASSERT_TRUE(r->WaitStarted()) << c.what;
    Tick(c.ticks - 1);
    EXPECT_FALSE(r->Done()) << c.what;
    Tick(1);
    ASSERT_TRUE(r->Wait()) << c.what;
    EXPECT_EQ(r->Status(), STATUS_NO_MEDIA_IN_DEVICE) << c.what;
    EXPECT_EQ(r->Information(), c.write ? 1u : 0u) << c.what;
  }
  EXPECT_EQ(Reg(9), 0x31);  // the write list's first byte
}

TEST_F(CommandListTest, FailingStartListEndsTheTransferAtOnce) {
  Start();
  Connect();
  Store(IOCTL_STORE_CMDS_FOR_WRITE, {10, 9, 10, 9, 10, 9});
  Result r = B().Write(h_, {1, 2});
  EXPECT_EQ(r.status, STATUS_UNSUCCESSFUL);
  EXPECT_EQ(B().DeviceControl(h_, IOCTL_GET_TRANSFER_RESULT, {}, 4).output, Header(10, 5));
  // Nothing is left running for the timer.
  Tick(20);
  EXPECT_EQ(Run({3, 5, 1}, 4).status, STATUS_SUCCESS);
}

TEST_F(CommandListTest, CleanupCancelsTheQueuedAndTheRunningRequestsOfItsHandle) {
  Card& card = Start();
  Handle& other = Open(card);
  Connect();
  Store(IOCTL_STORE_CMDS_FOR_READ, {4, 0});
  auto read = B().SendRead(h_, 4);
  auto queued = B().SendDeviceControl(h_, IOCTL_RUN_COMMANDS, {3, 5, 1}, 4);
  auto othersList = B().SendDeviceControl(other, IOCTL_RUN_COMMANDS, {3, 6, 2}, 4);
  EXPECT_FALSE(queued->Done());
  EXPECT_EQ(B().Cleanup(h_), STATUS_SUCCESS);
  ASSERT_TRUE(read->Wait());
  ASSERT_TRUE(queued->Wait());
  EXPECT_EQ(read->Status(), STATUS_CANCELLED);
  EXPECT_EQ(queued->Status(), STATUS_CANCELLED);
  ASSERT_TRUE(othersList->Wait());
  EXPECT_EQ(othersList->Status(), STATUS_SUCCESS);
  EXPECT_EQ(Reg(5), 0);
  EXPECT_EQ(Reg(6), 2);
  for (auto* r : {read.get(), queued.get(), othersList.get()}) EXPECT_EQ(r->Completions(), 1);
}

// A read sent on another thread while its handle is cleaned up: start-I/O may take it from the
// queue before cleanup looks there, and start the transfer after cleanup looked for it. Either
// cleanup ends it or it never starts; nothing is left running for the timer.
TEST_F(CommandListTest, CleanupRacingTheStartOfItsTransferLeavesNothingRunning) {
  Card& card = Start();
  Connect();
  Store(IOCTL_STORE_CMDS_FOR_READ, {4, 0});
  for (int round = 0; round < 400; ++round) {
    if (round == 200) Store(IOCTL_STORE_CMDS_FOR_READ_START, {4, 5});  // the locked start path
    Handle h = B().OpenCard(*card_);
    std::unique_ptr<Request> read;
    std::thread sender([&] { read = B().SendRead(h, 4); });
    EXPECT_EQ(B().Cleanup(h), STATUS_SUCCESS);
    sender.join();
    ASSERT_TRUE(read->WaitStarted());
    EXPECT_TRUE(read->Done()) << "round " << round << ": the read still runs after cleanup";
    if (!read->Done()) Tick(11);  // ends it, so that the next round starts clean
    ASSERT_TRUE(read->Wait());
    EXPECT_EQ(read->Status(), STATUS_CANCELLED) << "round " << round;
    EXPECT_EQ(read->Completions(), 1);
    B().Close(h);
    if (HasFailure()) break;
  }
  (void)card;
}

TEST_F(CommandListTest, CancelledTransferEndsAtTheNextTick) {
  Start();
  Connect();
  Store(IOCTL_STORE_CMDS_FOR_READ, {4, 0});
  auto read = B().SendRead(h_, 4);
  ASSERT_TRUE(read->WaitStarted());
  auto behind = B().SendDeviceControl(h_, IOCTL_RUN_COMMANDS, {3, 5, 1}, 4);
  EXPECT_TRUE(read->Cancel());
  EXPECT_FALSE(read->Done());
  Tick(1);
  ASSERT_TRUE(read->Wait());
  EXPECT_EQ(read->Status(), STATUS_CANCELLED);
  ASSERT_TRUE(behind->Wait());
  EXPECT_EQ(behind->Status(), STATUS_SUCCESS);
}

TEST_F(CommandListTest, StopWaitsForARunningTransfer) {
  Card& card = Start();
  Connect();
  Store(IOCTL_STORE_CMDS_FOR_READ, {4, 0});
  Run({9, 1}, 4);
  auto read = B().SendRead(h_, 1);
  ASSERT_TRUE(read->WaitStarted());
  auto stop = B().SendPnp(card, IRP_MN_STOP_DEVICE);
  ASSERT_TRUE(SomeoneWaitsOn(&Dx(card)->StoppingEvent));
  EXPECT_FALSE(stop->Done());
  Tick(1);
  ASSERT_TRUE(stop->Wait());
  EXPECT_EQ(read->Status(), STATUS_NO_MEDIA_IN_DEVICE);
  EXPECT_EQ(kernel::bench::LiveInterrupts(), 0);
}

// ---- cancel against every stage ------------------------------------------------------------

TEST_F(CommandListTest, CancelAtAnyMomentCompletesEveryRequestOnce) {
  kernel::bench::SetWaitTimeDivisor(4);
  Start();
  std::mt19937 random(7);
  Bytes slow;
  for (int i = 0; i < 8; ++i) slow.insert(slow.end(), {KTXIO_DELAY, 60, KTXIO_WRITE, 5, UCHAR(i)});
  for (int round = 0; round < 150; ++round) {
    std::vector<std::unique_ptr<Request>> requests;
    for (int i = 0; i < 4; ++i) {
      // Now and then a connection, so that the work item's stage is raced too.
      Bytes list = (random() % 5 == 0) ? Bytes{8, 5, 0xFF, 0} : slow;
      requests.push_back(B().SendDeviceControl(h_, IOCTL_RUN_COMMANDS, list, 4 + random() % 3));
    }
    std::thread canceller([&] {
      for (auto& r : requests) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
        r->Cancel();
      }
    });
    canceller.join();
    for (auto& r : requests) {
      ASSERT_TRUE(r->Wait());
      EXPECT_EQ(r->Completions(), 1);
      NTSTATUS s = r->Status();
      EXPECT_TRUE(s == STATUS_SUCCESS || s == STATUS_CANCELLED || s == STATUS_UNSUCCESSFUL) << s;
      if (s == STATUS_UNSUCCESSFUL) {
        EXPECT_EQ(r->SystemBuffer()[0], KTXIO_ERR_CANCELLED);
      }
    }
  }
  kernel::bench::SetWaitTimeDivisor(1);
  // A request completed in the connect work item releases its usage lock after the completion
  // that woke this thread: once the work queue is empty, no other thread runs driver code.
  B().DrainWorkItems();
  EXPECT_EQ(Usage(Dx(*card_)), 1) << "every request released the usage lock";
}

}  // namespace
}  // namespace drivertest
