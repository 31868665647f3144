// Request routing: create and close, the refusals of read, write and device control in their
// order, the buffer checks of the codes served at once, and the codes that go to the queue.
#include <atomic>

#include "DriverBench.h"

namespace drivertest {
namespace {

using Routing = DriverTest;

// The request types that share one set of refusal checks. RefusalOrder pairs each of them with
// each device state, so a check made for one type and missed for another shows up.
enum class Kind { Read, Write, Control };

// Sends a request of the given kind with lengths that a started card accepts (the status block
// gets its full 40 bytes), so a refusal can only come from the state of the device.
Result Send(Bench& bench, Handle h, Kind kind) {
  switch (kind) {
    case Kind::Read:
      return bench.Read(h, 4);
    case Kind::Write:
      return bench.Write(h, Bytes{1, 2, 3, 4});
    case Kind::Control:
      return bench.DeviceControl(h, IOCTL_CARD_GET_STATUS, {}, 40);
  }
  // None of the three enumerators gets here; the line gives the function a value on the path after
  // the switch.
  return {};
}

// Becomes the tail of a test name, so it must hold only letters, digits or underscores and differ
// for each kind.
const char* KindName(Kind kind) {
  return kind == Kind::Read ? "Read" : kind == Kind::Write ? "Write" : "Control";
}

// The device states a request can meet, each with the refusal it must get.
enum class State { AddedOnly, StartedWithoutMemory, MemoryButNotMapped, Paused, Stopping };
// One device state and the status that a read, a write and a device control must all get in it;
// name goes into the test's name.
struct Refusal {
  const char* name;
  State state;
  NTSTATUS status;
};

class RefusalOrder : public DriverTest,
                     public ::testing::WithParamInterface<std::tuple<Refusal, Kind>> {};

// Brings the card into the state, sends one request, and checks that it is refused with no bytes
// reported and no usage lock kept.
TEST_P(RefusalOrder, RefusesWithTheFirstReasonThatHolds) {
  auto [refusal, kind] = GetParam();
  CardConfig config;
  // Only the two states named for a crippled card take something away. AddedOnly, Paused and
  // Stopping have memory and a working mapping, so their refusal has no other cause than the state
  // itself.
  config.hasMemory = refusal.state != State::StartedWithoutMemory;
  config.failMapping = refusal.state == State::MemoryButNotMapped;
  Card& card = B().AddCard(config);
  ASSERT_EQ(B().AddDevice(card), STATUS_SUCCESS);
  // The start's result is left unasserted, since the card may lack its memory or mapping here; the
  // request sent below is what judges the device.
  if (refusal.state != State::AddedOnly) B().Start(card);
  // A normal open can't be used: before the start a create is itself refused, and the request
  // under test would never be sent.
  Handle h = B().UnopenedHandle(card);
  PDRAVO_DEVICE_EXTENSION dx = Dx(card);
  if (refusal.state == State::Paused) {
    ASSERT_EQ(B().QueryStop(card), STATUS_SUCCESS);
  }
  if (refusal.state == State::Stopping) SetFlag(&dx->stopping, TRUE);  // as while a stop waits

  Result r = Send(B(), h, kind);
  EXPECT_EQ(r.status, refusal.status);
  EXPECT_EQ(r.information, 0u);
  EXPECT_EQ(Usage(dx), 1) << "a refused request holds no lock";
  // Takes back the flag that the test set by hand, so that the device is not still marked as
  // stopping when the fixture is torn down.
  SetFlag(&dx->stopping, FALSE);
  B().Forget(h);
}

// Five states times three kinds give 15 tests. MemoryNotMapped and Paused share a status, so only
// the test name tells which state failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalOrder,
    ::testing::Combine(
        ::testing::Values(
            Refusal{"NotStarted", State::AddedOnly, STATUS_INSUFFICIENT_RESOURCES},
            Refusal{"NoMemoryRange", State::StartedWithoutMemory, STATUS_INSUFFICIENT_RESOURCES},
            Refusal{"MemoryNotMapped", State::MemoryButNotMapped, STATUS_DEVICE_NOT_CONNECTED},
            Refusal{"Paused", State::Paused, STATUS_DEVICE_NOT_CONNECTED},
            Refusal{"Stopping", State::Stopping, STATUS_DELETE_PENDING}),
        ::testing::Values(Kind::Read, Kind::Write, Kind::Control)),
    [](const auto& info) {
      // For example, Paused with Kind::Write is named Paused_Write.
      return std::string(std::get<0>(info.param).name) + "_" + KindName(std::get<1>(info.param));
    });

// Two opens after the refused create must give a count of 2, which also shows that the refusal was
// not counted; closing one brings it to 1.
TEST_F(Routing, CreateIsRefusedWhileIoIsDisabledAndCountsHandles) {
  Card& card = B().AddCard();
  ASSERT_EQ(B().AddDevice(card), STATUS_SUCCESS);
  NTSTATUS status;
  EXPECT_FALSE(B().OpenCard(card, &status));
  EXPECT_EQ(status, STATUS_DEVICE_NOT_CONNECTED);
  ASSERT_EQ(B().Start(card), STATUS_SUCCESS);
  Handle& a = Open(card);
  Open(card);
  EXPECT_EQ(Dx(card)->openHandles, 2);
  B().Close(a);
  EXPECT_EQ(Dx(card)->openHandles, 1);
}

// One device control by its code and buffer lengths, with the status and the byte count it must
// complete with.
struct Buffers {
  const char* name;
  ULONG code;
  ULONG input;
  ULONG output;
  NTSTATUS status;
  ULONG information;
};

class ImmediateCodes : public DriverTest, public ::testing::WithParamInterface<Buffers> {};

TEST_P(ImmediateCodes, CheckTheirBuffersBeforeServing) {
  const Buffers& c = GetParam();
  Card& card = Plugged();
  Handle& h = Open(card);
  Bytes input(c.input, 0);
  // The length check keeps the write off an empty vector. The other bytes stay zero, so the first
  // four read as the little-endian number 1.
  if (c.input >= 4) input[0] = 1;  // axis 1, or card command 1 (does nothing)
  Result r = B().DeviceControl(h, c.code, input, c.output);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.information, c.information);
  // One is the count with no request outstanding, so served and refused requests alike must have
  // given their lock back.
  EXPECT_EQ(Usage(Dx(card)), 1);
}

// Each length is tried at its limit and one byte below: 40 and 39 for the status block, 104 and
// 103 in and 4 and 3 out for the move, 48 and 47 both ways for the command. A longer output is
// accepted but still reports 40 bytes, and a refusal reports 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImmediateCodes,
    ::testing::Values(
        Buffers{"StatusBlock", IOCTL_CARD_GET_STATUS, 0, 40, STATUS_SUCCESS, 40},
        Buffers{"StatusBlockLargerOutput", IOCTL_CARD_GET_STATUS, 0, 64, STATUS_SUCCESS, 40},
        Buffers{"StatusBlockShortOutput", IOCTL_CARD_GET_STATUS, 0, 39, STATUS_INVALID_PARAMETER, 0},
        Buffers{"StatusBlockNoOutput", IOCTL_CARD_GET_STATUS, 0, 0, STATUS_INVALID_PARAMETER, 0},
        Buffers{"Move", IOCTL_CARD_MOVE, 104, 4, STATUS_SUCCESS, 4},
        Buffers{"MoveShortInput", IOCTL_CARD_MOVE, 103, 4, STATUS_INVALID_PARAMETER, 0},
        Buffers{"MoveShortOutput", IOCTL_CARD_MOVE, 104, 3, STATUS_INVALID_PARAMETER, 0},
        Buffers{"Command", IOCTL_CARD_COMMAND, 48, 48, STATUS_SUCCESS, 48},
        Buffers{"CommandShortInput", IOCTL_CARD_COMMAND, 47, 48, STATUS_INVALID_PARAMETER, 0},
        Buffers{"CommandShortOutput", IOCTL_CARD_COMMAND, 48, 47, STATUS_INVALID_PARAMETER, 0},
        Buffers{"UnknownCode", 0x22202C, 48, 48, STATUS_INVALID_DEVICE_REQUEST, 0},
        Buffers{"UnknownFunctionBeyondTheQueuedOnes", 0x222298, 8, 8,
                STATUS_INVALID_DEVICE_REQUEST, 0},
        Buffers{"CodeZero", 0, 0, 0, STATUS_INVALID_DEVICE_REQUEST, 0}),
    [](const auto& info) { return info.param.name; });

// The record is filled with 0xEE because input and output share one system buffer: if the driver
// left the answer unwritten, the caller would get EE bytes back instead of 1, 0, 0, 0.
TEST_F(Routing, TheStatusBlockIsFortyZeroBytesAndTheMoveAnswersOne) {
  Card& card = Plugged();
  Handle& h = Open(card);
  Result status = B().DeviceControl(h, IOCTL_CARD_GET_STATUS, {}, 40);
  EXPECT_EQ(status.output, Bytes(40, 0));
  Bytes record(104, 0xEE);
  Result move = B().DeviceControl(h, IOCTL_CARD_MOVE, record, 4);
  EXPECT_EQ(move.output, (Bytes{1, 0, 0, 0}));
}

// The last argument is the byte offset, 8 for the read and 1 for the write; nothing else about the
// transfers is unusual.
TEST_F(Routing, ATransferAtAByteOffsetIsRefusedAndReleasesTheLock) {
  Card& card = Plugged();
  Handle& h = Open(card);
  Result read = B().Read(h, 4, 8);
  EXPECT_EQ(read.status, STATUS_INVALID_PARAMETER);
  EXPECT_EQ(read.information, 0u);
  Result write = B().Write(h, Bytes{1}, 1);
  EXPECT_EQ(write.status, STATUS_INVALID_PARAMETER);
  EXPECT_EQ(Usage(Dx(card)), 1);
  EXPECT_EQ(B().Stop(card), STATUS_SUCCESS) << "a stop would wait for a lock left held";
}

// The queued codes and transfers reach the device queue: the dispatch answers pending, the
// request completes exactly once later, and its usage lock goes with it.
TEST_F(Routing, QueuedRequestsPendAndCompleteOnceWithTheirLock) {
  Card& card = Plugged();
  Handle& h = Open(card);
  std::vector<std::unique_ptr<Request>> requests;
  // With braces, Bytes{4, 0} is two bytes, 4 and 0; Bytes(4, 0) would be four zero bytes.
  for (ULONG code : {IOCTL_RUN_COMMANDS, IOCTL_STORE_CMDS_FOR_READ, IOCTL_STORE_CMDS_FOR_READ_START,
                     IOCTL_STORE_CMDS_FOR_WRITE, IOCTL_GET_TRANSFER_RESULT})
    requests.push_back(B().SendDeviceControl(h, code, Bytes{4, 0}, 8));
  requests.push_back(B().SendRead(h, 4));
  requests.push_back(B().SendWrite(h, Bytes{1, 2}));
  // All seven requests are sent before the first wait, so several can be queued together. Which
  // final status each gets is not judged, only that it is no longer pending.
  for (auto& r : requests) {
    EXPECT_EQ(r->Returned(), STATUS_PENDING);
    ASSERT_TRUE(r->Wait());
    EXPECT_EQ(r->Completions(), 1);
    EXPECT_NE(r->Status(), STATUS_PENDING);
  }
  EXPECT_EQ(Usage(Dx(card)), 1);
}

// Callers on several handles at once, while the PnP manager stops and restarts the card: every
// request completes exactly once, and the usage count ends where it began.
TEST_F(Routing, ConcurrentCallersAcrossStopAndRestart) {
  Card& card = Plugged();
  // One handle per thread, held by address, so the handles must stay where they are while further
  // calls to Open add more.
  std::vector<Handle*> handles{&Open(card), &Open(card), &Open(card)};
  // The callers only record what they saw in these atomics; the test thread checks them after
  // joining.
  std::atomic<bool> failed{false};
  std::atomic<int> served{0};
  std::atomic<bool> cyclesDone{false};
  std::vector<std::thread> callers;
  for (int t = 0; t < 3; ++t) {
    callers.emplace_back([&, t] {
      const ULONG codes[] = {IOCTL_CARD_GET_STATUS, IOCTL_CARD_COMMAND, IOCTL_CARD_MOVE,
                             IOCTL_RUN_COMMANDS};
      // Each caller goes on until the cycles are over and a few requests after, whatever the
      // speed of the threads: those find the card started.
      int after = 0;
      // Runs at least 150 requests and at least 8 after the cycles are seen to be over: if they
      // end at request 10 the caller stops at 150, if they end at request 400 it sends 8 more.
      for (int i = 0; i < 150 || after < 8; ++i) {
        if (cyclesDone) ++after;
        // The thread number shifts the sequence, so at the same step the three callers send
        // different codes.
        ULONG code = codes[(i + t) % 4];
        // 104 bytes each way meet the minimum of every code served at once, so a refusal for a
        // short buffer can't be mistaken for one caused by the stop.
        auto r = B().SendDeviceControl(*handles[t], code, Bytes(104, 0), 104);
        if (!r->Wait() || r->Completions() != 1) failed = true;
        NTSTATUS s = r->Status();
        // Besides success, a code served at once may only meet the two refusals of a stopped or
        // stopping device. A command list may also fail for its contents, so its status is not
        // judged.
        if (s == STATUS_SUCCESS) {
          ++served;
        } else if (s != STATUS_DEVICE_NOT_CONNECTED && s != STATUS_DELETE_PENDING &&
                   code != IOCTL_RUN_COMMANDS) {
          failed = true;
        }
      }
    });
  }
  for (int cycle = 0; cycle < 5; ++cycle) {
    EXPECT_EQ(B().Stop(card), STATUS_SUCCESS);
    EXPECT_EQ(B().Start(card), STATUS_SUCCESS);
  }
  // Must be set before the joins: until a caller sees it, after stays 0 and its loop does not end.
  cyclesDone = true;
  for (auto& c : callers) c.join();
  EXPECT_FALSE(failed);
  // The last eight requests of each caller run through all four codes twice on a started card, so
  // some must have been served.
  EXPECT_GT(served.load(), 0);
  EXPECT_EQ(Usage(Dx(card)), 1);
}

}  // namespace
}  // namespace drivertest
