// Motion records on a started card with the register model: the batch of six and its start in
// arrival order, what a start writes for modes 2 and 3, speed scaling and its limits, the
// position bookkeeping over changes of direction, the stall before a start after a direction
// change, and records that start nothing.
#include <chrono>
#include <climits>

#include "CardBench.h"

namespace drivertest {
namespace {

// Plugs one modelled card and opens a handle before each test. The model logs register writes, and
// the tests judge the driver by that log and by the register values left behind.
class Motion : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    card_ = &PlugModel(1);
    h_ = &Open(*card_);
    // Drops the writes made while the card was starting, so that an empty log means the test's own
    // records wrote nothing.
    Model(*card_).ClearLog();
  }
  CardRegisters& Regs() { return Model(*card_); }
  Handle& H() { return *h_; }
  // The control register values written for an axis, in order.
  std::vector<ULONG> ControlWrites(int axis) {
    std::vector<ULONG> values;
    // Axes count from 1 and their register blocks from 0, so axis 2's control register lies one
    // block above axis 1's. Writes to other registers are skipped.
    for (const CardRegisters::Write& w : Regs().Writes())
      if (w.offset == static_cast<ULONG>(axis - 1) * DRAVO_AXIS_BLOCK + DRAVO_REG_CONTROL)
        values.push_back(w.value);
    return values;
  }

  // Pointers, because the card and handle exist only once SetUp has run.
  Card* card_ = nullptr;
  Handle* h_ = nullptr;
};

// ---- the batch ---------------------------------------------------------------------------------

TEST_F(Motion, FiveQueuedAndASixthWithTheExecuteByteStartSixInArrivalOrder) {
  // Axes 1 and 3 appear twice on purpose: the batch must not merge records for one axis. Targets
  // run from 100 to 105, so axis 1 gets 101 and then 104, axis 3 gets 100 and then 105.
  const int axes[] = {3, 1, 4, 2, 1, 3};
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(Move(H(), MoveRecord(axes[i], 100 + i, false)), STATUS_SUCCESS);
    EXPECT_TRUE(Regs().Writes().empty()) << "record " << i + 1 << " started something";
  }
  EXPECT_EQ(MotionBatchCount, 5);
  ASSERT_EQ(Move(H(), MoveRecord(axes[5], 105, true)), STATUS_SUCCESS);
  EXPECT_EQ(Regs().Starts(), (std::vector<int>{3, 1, 4, 2, 1, 3}));
  EXPECT_EQ(MotionBatchCount, 0);
  EXPECT_EQ(Regs().AxisRegister(1, DRAVO_REG_R0), 104u) << "the later record for an axis wins";
  EXPECT_EQ(Regs().AxisRegister(3, DRAVO_REG_R0), 105u);
}

TEST_F(Motion, ASeventhRecordWithoutTheByteStartsTheSixQueuedAndIsLost) {
  // Queues axes 1, 2, 3, 4, 1, 2 with targets 10 to 15. A full batch by itself starts nothing; it
  // takes a further record.
  for (int i = 0; i < 6; ++i) ASSERT_EQ(Move(H(), MoveRecord(1 + i % 4, 10 + i, false)), STATUS_SUCCESS);
  EXPECT_TRUE(Regs().Starts().empty());
  ASSERT_EQ(Move(H(), MoveRecord(4, 999, false)), STATUS_SUCCESS);
  EXPECT_EQ(Regs().Starts(), (std::vector<int>{1, 2, 3, 4, 1, 2}));
  // Axis 4 was queued once, with target 13; 999 here would mean that the seventh record had been
  // started.
  EXPECT_EQ(Regs().AxisRegister(4, DRAVO_REG_R0), 13u) << "the seventh record's target never went out";
  Regs().ClearLog();
  ASSERT_EQ(Move(H(), MoveRecord(2, 7, true)), STATUS_SUCCESS);
  EXPECT_EQ(Regs().Starts(), std::vector<int>{2}) << "the seventh is not left in the batch";
}

// Only the record that starts a batch counts for the maximum. The queued 40 is passed over, so the
// trigger with 30 gives 30; 20 and -5 don't lower it; the queued 90 is ignored as well, and 60
// then raises it to 60.
TEST_F(Motion, AStartedBatchFoldsTheTriggeringRecordsValueIntoTheKeptMaximum) {
  struct Step {
    int32_t value;
    bool executeNow;
    int32_t maximum;
  };
  for (Step s : {Step{40, false, 0}, Step{30, true, 30}, Step{20, true, 30}, Step{90, false, 30},
                 Step{-5, true, 30}, Step{60, true, 60}}) {
    MotionRecord m = MoveRecord(1, 10, s.executeNow);
    m.maxValue = s.value;
    ASSERT_EQ(Move(H(), m), STATUS_SUCCESS);
    EXPECT_EQ(Ask(H(), 12), s.maximum) << "after value " << s.value;
  }
}

// The mode belongs to the start, not to the queued record. Axis 2 is queued as mode 2, which would
// leave its second speed and register 10 alone; the trigger's mode 3 sends both.
TEST_F(Motion, EveryQueuedRecordStartsWithTheModeOfTheRecordThatStartsThem) {
  MotionRecord queued = MoveRecord(2, 100, false);  // mode 2: speed 1 only
  queued.speed2 = 300;
  queued.value24 = 0x24;
  ASSERT_EQ(Move(H(), queued), STATUS_SUCCESS);
  MotionRecord trigger = MoveRecord(1, 50, true);
  trigger.mode = 3;
  ASSERT_EQ(Move(H(), trigger), STATUS_SUCCESS);
  EXPECT_EQ(Regs().AxisRegister(2, DRAVO_REG_SPEED2), 300u) << "started as mode 3";
  EXPECT_EQ(Regs().AxisRegister(2, DRAVO_REG_10), 0x24u);
}

// ---- what one start writes -------------------------------------------------------------------

MotionRecord FullRecord(int32_t mode, uint8_t subMode) {
  // Gives each field a value of its own, so that a field sent to the wrong register shows up. The
  // control word has bit 0x10 clear, so the start bit is visible as the step from 0x202640 to
  // 0x202650.
  MotionRecord m = MoveRecord(2, 1000);
  m.mode = mode;
  m.subMode = subMode;
  m.speed1 = 111;
  m.speed2 = 222;
  m.speed3 = 333;
  m.value24 = 0x1024;
  m.value28 = 0x1028;
  m.value30 = 0x1030;
  m.value34 = 0x1034;
  m.value38 = 0x1038;
  m.control = 0x202640;
  m.kept = 0x600D;
  return m;
}

struct StartCase {
  const char* name;
  int32_t mode;
  uint8_t subMode;
  // Expected registers of the axis; 0 where nothing is written.
  ULONG speed1, speed2, r10, r14;
};

class StartWrites : public Motion, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartWrites, TheRegistersOfTheModeAndTheControlSequence) {
  const StartCase& c = GetParam();
  ASSERT_EQ(Move(H(), FullRecord(c.mode, c.subMode)), STATUS_SUCCESS);
  CardRegisters& r = Regs();
  EXPECT_EQ(r.AxisRegister(2, DRAVO_REG_R0), 1000u);
  EXPECT_EQ(r.AxisRegister(2, DRAVO_REG_SPEED1), c.speed1);
  EXPECT_EQ(r.AxisRegister(2, DRAVO_REG_SPEED2), c.speed2);
  EXPECT_EQ(r.AxisRegister(2, DRAVO_REG_10), c.r10);
  EXPECT_EQ(r.AxisRegister(2, DRAVO_REG_14), c.r14);
  // These three registers are expected to be the same in both modes.
  EXPECT_EQ(r.AxisRegister(2, DRAVO_REG_1C), 0x1030u);
  EXPECT_EQ(r.AxisRegister(2, DRAVO_REG_20), 0x1034u);
  EXPECT_EQ(r.AxisRegister(2, DRAVO_REG_24), 0x1038u);
  // Held first, then the control word without and with the start bit.
  EXPECT_EQ(ControlWrites(2), (std::vector<ULONG>{DRAVO_CONTROL_IDLE, 0x202640, 0x202650}));
  EXPECT_TRUE(r.Moving(2));
  // The driver hands out the kept value per axis, so it is asked for with axis 2, the axis of the
  // record.
  EXPECT_EQ(Ask(H(), 30, 2), 0x600D) << "the kept value of the started record";
}

// In mode 2 the sub-mode picks which speed goes out: 1 the first, 2 the second, 0 neither. Mode 3
// sends both speeds and registers 10 and 14 even with sub-mode 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartWrites,
    ::testing::Values(StartCase{"OneSpeedFirst", 2, 1, 111, 0, 0, 0},
                      StartCase{"OneSpeedSecond", 2, 2, 0, 222, 0, 0},
                      StartCase{"OneSpeedNeither", 2, 0, 0, 0, 0, 0},
                      StartCase{"TwoSpeeds", 3, 0, 111, 222, 0x1024, 0x1028}),
    [](const auto& info) { return info.param.name; });

struct ScaleCase {
  const char* name;
  int32_t speed;
  int32_t scale;
  ULONG sent;
};

class SpeedScaling : public Motion, public ::testing::WithParamInterface<ScaleCase> {};

// Command 16 sets the scale, which applies to the records that follow. Both modes are tried, as
// each must scale the speed before it goes out.
TEST_P(SpeedScaling, SendsTheScaledSpeedHeldToTheCardsRange) {
  const ScaleCase& c = GetParam();
  ASSERT_EQ(Command(H(), 16, c.scale).status, STATUS_SUCCESS);
  for (int32_t mode : {2, 3}) {
    MotionRecord m = MoveRecord(1, 10);
    m.mode = mode;
    m.speed1 = c.speed;
    m.speed2 = c.speed;
    ASSERT_EQ(Move(H(), m), STATUS_SUCCESS);
    EXPECT_EQ(Regs().AxisRegister(1, DRAVO_REG_SPEED1), c.sent) << "mode " << mode;
  }
}

// A scale of 8191 means unchanged: the speed is multiplied by the scale, divided by 8191, cut
// toward zero and held to 1 to 8191. So 100 at 4095 is 49.99 and goes out as 49, while 5000 at
// 16382 is 10000 and goes out as 8191. INT_MAX times INT_MAX needs a 64-bit product.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedScaling,
    ::testing::Values(ScaleCase{"Unscaled", 100, 8191, 100},
                      ScaleCase{"Half", 100, 4096, 50},
                      ScaleCase{"CutTowardZero", 100, 4095, 49},
                      ScaleCase{"ZeroGoesOutAsOne", 0, 8191, 1},
                      ScaleCase{"ScaledToZeroGoesOutAsOne", 5, 1, 1},
                      ScaleCase{"NegativeGoesOutAsOne", -300, 8191, 1},
                      ScaleCase{"AboveTheTopGoesOutAsTheTop", 8192, 8191, 8191},
                      ScaleCase{"ScaledAboveTheTop", 5000, 16382, 8191},
                      ScaleCase{"LargestValuesDoNotOverflow", INT_MAX, INT_MAX, 8191},
                      ScaleCase{"NegativeScale", 100, -8191, 1}),
    [](const auto& info) { return info.param.name; });

// ---- position bookkeeping ----------------------------------------------------------------------

// Moves of axis 1 at 10 pulses a step, each run for some steps before the next record; the
// logical position, the travel and the direction after each.
struct MoveStep {
  // The target is a distance without sign; the separate flag gives the direction.
  int32_t target;
  bool negative;
  int steps;
  int32_t position, travel, direction;
};

// The position adds up over all moves, while the travel starts from zero with each one. A cut move
// counts only for what it ran: from 100, one step back gives 90; the next 30 back start there and
// end at 60, since the axis stops at its target although five steps are run. The direction reads 0
// once an axis stands.
TEST_F(Motion, ThePositionFollowsMovesAcrossChangesOfDirection) {
  const MoveStep steps[] = {
      {100, false, 100, 100, 100, 0},  // done: the axis stands
      {30, true, 1, 90, -10, -1},      // reversed, a third done
      {30, true, 5, 60, -30, 0},       // a new move from where the last one was cut
      {50, false, 2, 80, 20, 1},       // forward again, interrupted after 20 ...
      {40, true, 100, 40, -40, 0},     // ... by a move back, which runs to its end
      {25, true, 1, 30, -10, -1},      // same direction again
  };
  for (const MoveStep& s : steps) {
    ASSERT_EQ(Move(H(), MoveRecord(1, s.target, true, s.negative)), STATUS_SUCCESS);
    Regs().Step(s.steps);
    EXPECT_EQ(Ask(H(), 25, 1), s.position) << "after the move to " << s.target;
    EXPECT_EQ(Ask(H(), 26, 1), s.travel) << "after the move to " << s.target;
    EXPECT_EQ(Ask(H(), 28, 1), s.direction) << "after the move to " << s.target;
  }
}

TEST_F(Motion, AStartAfterADirectionChangeWaitsTheStallTime) {
  ASSERT_EQ(Command(H(), 14, 10000).status, STATUS_SUCCESS);  // 10 ms
  // Axis 1 is queued without a change of direction, so the wait measured below comes from axis 2's
  // turn alone.
  ASSERT_EQ(Move(H(), MoveRecord(1, 10, false, false)), STATUS_SUCCESS);
  auto before = std::chrono::steady_clock::now();
  ASSERT_EQ(Move(H(), MoveRecord(2, 10, true, true)), STATUS_SUCCESS);
  // Only a lower bound is checked, because a busy machine can make the wait longer.
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(10));
  EXPECT_EQ(Regs().Starts(), (std::vector<int>{1, 2}));
  // The flags are indexed by place in the batch and not by axis; they agree here because axis 1
  // was queued first. They can still be read after the batch has started.
  EXPECT_EQ(MotionBatchFlags[0], 0) << "axis 1 kept its direction";
  EXPECT_EQ(MotionBatchFlags[1], 1) << "axis 2 turned";
}

// A stall time past DRAVO_MAX_STALL_TIME is held to it, and one below 0 to 0: what a start after
// a direction change then busy-waits.
TEST_F(Motion, TheStallTimeIsHeldToItsLimit) {
  // The table below is written for this limit, so a changed constant fails at compile time.
  static_assert(DRAVO_MAX_STALL_TIME == 10000);
  struct Case {
    int32_t asked;
    unsigned long long stalled;  // microseconds
  } cases[] = {{0, 0},          {1, 1},           {10000, 10000}, {10001, 10000},
               {1500000, 10000}, {INT_MAX, 10000}, {-5, 0},        {INT_MIN, 0}};
  kernel::bench::SetWaitTimeDivisor(100);  // the stalls asked for are counted all the same
  bool negative = false;
  for (const Case& c : cases) {
    ASSERT_EQ(Command(H(), 14, c.asked).status, STATUS_SUCCESS);
    // Without a turn there would be no stall to measure, so each case reverses the last one,
    // beginning with a negative move.
    negative = !negative;  // every start turns axis 2
    // The counter adds up all stalls so far, so only the difference belongs to this start.
    unsigned long long before = kernel::bench::AllStalledMicroseconds();
    ASSERT_EQ(Move(H(), MoveRecord(2, 10, true, negative)), STATUS_SUCCESS);
    EXPECT_EQ(kernel::bench::AllStalledMicroseconds() - before, c.stalled) << c.asked;
    // A batch of one record uses place 0, although the axis is 2.
    EXPECT_EQ(MotionBatchFlags[0], 1) << c.asked;
  }
  // The divisor is global to the bench and would otherwise carry over into later tests.
  kernel::bench::SetWaitTimeDivisor(1);
}

// ---- records that start nothing ---------------------------------------------------------------

struct IdleCase {
  const char* name;
  int32_t mode;
  int32_t control;
};

class RecordsThatStartNothing : public Motion, public ::testing::WithParamInterface<IdleCase> {};

// The execute byte is set, so these records would start at once if their mode allowed it. They
// must neither write a register nor stay in the batch, where a later trigger would start them.
TEST_P(RecordsThatStartNothing, AnswerOneAndTouchNoRegister) {
  MotionRecord m = MoveRecord(1, 100, true);
  m.mode = GetParam().mode;
  m.control = GetParam().control;
  ASSERT_EQ(Move(H(), m), STATUS_SUCCESS);
  EXPECT_TRUE(Regs().Writes().empty());
  EXPECT_EQ(MotionBatchCount, 0);
}

// Mode 1 starts nothing whatever its control word, and modes other than 1 to 3 are answered
// without an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsThatStartNothing,
    ::testing::Values(IdleCase{"ModeOneIdleWord", 1, 0x202628}, IdleCase{"ModeOneOtherWord", 1, 0x77},
                      IdleCase{"ModeZero", 0, DRAVO_CONTROL_IDLE},
                      IdleCase{"ModeFour", 4, DRAVO_CONTROL_IDLE},
                      IdleCase{"NegativeMode", -2, DRAVO_CONTROL_IDLE}),
    [](const auto& info) { return info.param.name; });

// Uses CardTest directly, because the read failures must be set up before the card is plugged in,
// and Motion's SetUp has already plugged its card.
TEST_F(CardTest, AMoveToACardWithoutAGoodAxisIsRefused) {
  Card& card = AddModel();
  Model(card).FailReads(1, 0xAAAAAAAA, 6);
  ASSERT_EQ(B().Plug(card), STATUS_SUCCESS);
  Handle& h = Open(card);
  EXPECT_EQ(SendMove(B(), h, MoveRecord(1, 100)).status, STATUS_INVALID_PARAMETER);
  EXPECT_EQ(SendMove(B(), h, MoveRecord(1, 100)).information, 0u);
  MotionRecord idle = MoveRecord(1, 100);
  // Changes only the mode: the refusal concerns records that would move an axis, so mode 1 still
  // succeeds on the same card.
  idle.mode = 1;
  EXPECT_EQ(Move(h, idle), STATUS_SUCCESS) << "a record that starts nothing is answered";
  EXPECT_TRUE(Model(card).Starts().empty());
}

// The batch is shared by the cards, and axes are numbered across them, so a record for the second
// card can be queued through the first card's handle and still be waiting when the second card
// stops.
TEST_F(CardTest, QueuedRecordsOfACardThatStopsAreDropped) {
  Card& first = PlugModel(1);
  Card& second = PlugModel(2);
  Handle& h = Open(first);
  ASSERT_EQ(Move(h, MoveRecord(5, 100, false)), STATUS_SUCCESS);  // the second card's axis 1
  ASSERT_EQ(Move(h, MoveRecord(1, 100, false)), STATUS_SUCCESS);
  ASSERT_EQ(B().Stop(second), STATUS_SUCCESS);
  // Cleared after the stop, so that writes made by the stop itself don't count below.
  Model(second).ClearLog();
  // Triggers the batch: of the two queued records only the one for axis 1 is left, and it starts
  // ahead of this one.
  ASSERT_EQ(Move(h, MoveRecord(2, 100, true)), STATUS_SUCCESS);
  EXPECT_EQ(Model(first).Starts(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(Model(second).Writes().empty()) << "a stopped card's registers were written";
}

}  // namespace
}  // namespace drivertest
