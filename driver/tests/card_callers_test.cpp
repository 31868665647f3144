// Two callers on two handles sending card commands and motion records at the same time, on the
// shared card state: each gets what its own records asked, and output bits that both switch on
// one card are all kept.
#include <atomic>
#include <string>
#include <thread>

#include "CardBench.h"

namespace drivertest {
namespace {

using Callers = CardTest;

TEST_F(Callers, TwoCallersOnTwoHandlesEachGetWhatTheirRecordsAsked) {
  Card& first = PlugModel(1);
  Card& second = PlugModel(2);
  Handle* handles[2] = {&Open(first), &Open(second)};
  constexpr int kRounds = 1500;
  static_assert(kRounds % 4 == 0);
  std::atomic<int> faults{0};
  ULONG outputs[2] = {0xFFFFFFFF, 0xFFFFFFFF};  // each caller's own bits of card 1, its own copy

  auto caller = [&](int t) {
    Handle h = *handles[t];
    auto fail = [&](const std::string& what, int round) {
      if (faults.fetch_add(1) < 5) ADD_FAILURE() << "caller " << t << " round " << round << ": " << what;
    };
    for (int i = 0; i < kRounds; ++i) {
      int32_t axis = 4 * t + 1 + i % 4;  // the caller's own axes: card t + 1
      int32_t value = (t << 24) | i;
      if (SendCommand(B(), h, 9, axis, DRAVO_REG_20, value).status != STATUS_SUCCESS)
        fail("write refused", i);
      CommandReply read = SendCommand(B(), h, 8, axis, DRAVO_REG_20);
      if (read.status != STATUS_SUCCESS || read.record.a != value) fail("read another value", i);

      // Both callers switch bits of card 1: caller 0 bits 1-16, caller 1 bits 17-32.
      int32_t bit = 16 * t + 1 + i % 16;
      int32_t on = (i / 16) % 2;
      ULONG mask = 1u << (bit - 1);
      outputs[t] = on ? outputs[t] | mask : outputs[t] & ~mask;
      if (SendCommand(B(), h, 6, 1, bit, on).status != STATUS_SUCCESS) fail("output refused", i);

      MotionRecord m = MoveRecord(axis, 1000 + value % 1000, true, i % 3 == 0);
      m.kept = value;
      Result move = SendMove(B(), h, m);
      if (move.status != STATUS_SUCCESS || move.output != Bytes{1, 0, 0, 0}) fail("move refused", i);
      CommandReply kept = SendCommand(B(), h, 30, axis);
      if (kept.record.a != value) fail("kept value of another record", i);
      CommandReply travel = SendCommand(B(), h, 26, axis);
      if (travel.record.a != 0) fail("travel of a move that has not run", i);
    }
  };
  std::thread a(caller, 0), b(caller, 1);
  a.join();
  b.join();
  EXPECT_EQ(faults.load(), 0);

  ULONG expected = (outputs[0] & 0x0000FFFF) | (outputs[1] & 0xFFFF0000);
  EXPECT_EQ(Model(first).CardRegister(DRAVO_REG_OUTPUTS), expected);
  EXPECT_EQ(Dx(first)->outputShadow, expected);
  for (int t = 0; t < 2; ++t) {
    Card& card = t == 0 ? first : second;
    for (int axis = 1; axis <= 4; ++axis) {
      int last = kRounds - 4 + axis - 1;  // the caller's last round on this axis
      int32_t value = (t << 24) | last;
      EXPECT_EQ(Model(card).AxisRegister(axis, DRAVO_REG_R0), static_cast<ULONG>(1000 + value % 1000))
          << "card " << t + 1 << " axis " << axis;
    }
  }
}

// A caller on the first card's handle works on the second card's axes while the PnP manager stops
// and restarts the second card: each request is served or refused, and no register of the card
// is touched while it is not mapped (the kernel would note the access).
TEST_F(Callers, AxesOfAnotherCardAreServedOrRefusedWhileItStopsAndStarts) {
  Card& first = PlugModel(1);
  Card& second = PlugModel(2);
  Handle h = Open(first);
  std::atomic<bool> running{true};
  std::atomic<int> served{0}, refused{0}, wrong{0};
  std::thread caller([&] {
    for (int i = 0; running.load() || i < 200; ++i) {
      int32_t axis = 5 + i % 4;
      NTSTATUS s[] = {SendCommand(B(), h, 9, axis, DRAVO_REG_20, i).status,
                      SendCommand(B(), h, 8, axis, DRAVO_REG_R0).status,
                      SendCommand(B(), h, 6, 2, 1 + i % 32, i % 2).status,
                      SendCommand(B(), h, 25, axis).status,
                      SendMove(B(), h, MoveRecord(axis, 100, i % 2 == 0)).status};
      for (NTSTATUS status : s) {
        if (status == STATUS_SUCCESS) ++served;
        else if (status == STATUS_INVALID_PARAMETER) ++refused;
        else ++wrong;
      }
    }
  });
  for (int cycle = 0; cycle < 20; ++cycle) {
    EXPECT_EQ(B().Stop(second), STATUS_SUCCESS);
    EXPECT_EQ(B().Start(second), STATUS_SUCCESS);
  }
  running = false;
  caller.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GT(served.load(), 0);
  EXPECT_EQ(CardCount, 2);
  EXPECT_EQ(StartedCardCount, 2);
  EXPECT_EQ(TotalAxisCount, 8);
  EXPECT_EQ(CardTable[1], Dx(second));
}

}  // namespace
}  // namespace drivertest
