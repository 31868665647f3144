// The card table: the register self-test at start, the card-number order of two to four cards
// with the codes of inconsistent numbers, the axis table across cards, and a card that is
// stopped and started again.
#include <string>

#include "CardBench.h"

namespace drivertest {
namespace {

constexpr ULONG kPatternA = 0xAAAAAAAA;
constexpr ULONG kPatternB = 0x55555555;

using Cards = CardTest;

// ---- self-test ----------------------------------------------------------------------------

struct ReadFault {
  int channel;
  ULONG pattern;
  int count;
};
struct SelfTestCase {
  const char* name;
  std::vector<ReadFault> faults;
  LONG goodAxes;
};

class SelfTest : public CardTest, public ::testing::WithParamInterface<SelfTestCase> {};

TEST_P(SelfTest, CountsTheChannelsBeforeTheFirstThatFails) {
  Card& card = AddModel();
  for (const ReadFault& f : GetParam().faults) Model(card).FailReads(f.channel, f.pattern, f.count);
  ASSERT_EQ(B().Plug(card), STATUS_SUCCESS);
  PDRAVO_DEVICE_EXTENSION dx = Dx(card);
  LONG good = GetParam().goodAxes;
  EXPECT_EQ(dx->axisCount, good);
  EXPECT_EQ(TotalAxisCount, good);
  Handle& h = Open(card);
  CommandReply axes = Command(h, 4, 1);
  EXPECT_EQ(axes.record.b, good);
  for (int axis = 1; axis <= 4; ++axis) {
    // Every tested channel is left idle; the good ones are set idle again after the test.
    if (axis <= good) {
      EXPECT_EQ(Model(card).AxisRegister(axis, DRAVO_REG_CONTROL), ULONG{DRAVO_CONTROL_IDLE});
    }
    EXPECT_EQ(Command(h, 8, axis, 0).status, axis <= good ? STATUS_SUCCESS : STATUS_INVALID_PARAMETER)
        << "axis " << axis;
  }
  // The outputs are switched off (all ones) only on a card with a good axis.
  EXPECT_EQ(Model(card).CardRegister(DRAVO_REG_OUTPUTS), good > 0 ? 0xFFFFFFFFu : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelfTest,
    ::testing::Values(
        SelfTestCase{"AllGood", {}, 4},
        SelfTestCase{"FiveWrongReadsInEachPassStillPass",
                     {{2, kPatternA, 5}, {2, kPatternB, 5}}, 4},
        SelfTestCase{"SixInTheFirstPassFailTheChannelAndEveryLaterOne", {{3, kPatternA, 6}}, 2},
        SelfTestCase{"SixInTheSecondPass", {{2, kPatternB, 6}}, 1},
        SelfTestCase{"AFailingFirstChannelLeavesNoAxis", {{1, kPatternA, 10}}, 0},
        SelfTestCase{"TheLastChannel", {{4, kPatternB, 7}}, 3}),
    [](const auto& info) { return info.param.name; });

TEST_F(Cards, ACardWithFewerRegistersTestsOnlyTheChannelsItHas) {
  // Two axis blocks, no output or card-number register: nothing is touched beyond them.
  Card& card = AddModel(1, {}, 0x80);
  ASSERT_EQ(B().Plug(card), STATUS_SUCCESS);
  EXPECT_EQ(Dx(card)->axisCount, 2);
  EXPECT_EQ(Dx(card)->cardNumber, 0);
  Handle& h = Open(card);
  EXPECT_EQ(Command(h, 6, 1, 1, 0).status, STATUS_INVALID_PARAMETER) << "no output register";
}

struct ReadCountCase {
  int32_t requested;
  int faults;  // wrong reads planned in the first pass of channel 1
  int32_t errors;
};

class SelfTestCommand : public CardTest, public ::testing::WithParamInterface<ReadCountCase> {};

TEST_P(SelfTestCommand, RunsTheRequestedReadsUpToTheLimit) {
  Card& card = PlugModel();
  Handle& h = Open(card);
  Model(card).FailReads(1, kPatternA, GetParam().faults);
  CommandReply r = Command(h, 5, GetParam().requested);
  ASSERT_EQ(r.status, STATUS_SUCCESS);
  EXPECT_EQ(r.record.done, 1u);
  EXPECT_EQ(r.record.a, GetParam().errors);
  EXPECT_EQ(Dx(card)->axisCount, 4) << "the command does not change the axes counted at start";
}

INSTANTIATE_TEST_SUITE_P(Cases, SelfTestCommand,
                         ::testing::Values(ReadCountCase{200000, 150000, 100000},
                                           ReadCountCase{100000, 150000, 100000},
                                           ReadCountCase{7, 150000, 7},
                                           ReadCountCase{10, 3, 0}));  // 0: the last channel's

// ---- card-number order ----------------------------------------------------------------------

struct OrderCase {
  const char* name;
  std::vector<ULONG> numbers;  // reported by the cards, in the order they come up
  std::vector<int> order;      // the table afterwards, as indexes into the cards
  LONG code;
};

class CardOrder : public CardTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(CardOrder, OrdersTheTableOnceEveryCardHasStarted) {
  const OrderCase& c = GetParam();
  std::vector<Card*> cards;
  for (ULONG number : c.numbers) cards.push_back(&PlugModel(number));
  ASSERT_EQ(CardCount, c.numbers.size());
  EXPECT_EQ(StartedCardCount, c.numbers.size());
  std::vector<PDRAVO_DEVICE_EXTENSION> expected, actual;
  for (int i : c.order) expected.push_back(Dx(*cards[i]));
  for (size_t i = 0; i < c.numbers.size(); ++i) actual.push_back(CardTable[i]);
  EXPECT_EQ(actual, expected);

  Handle& h = Open(*cards[0]);
  CommandReply code = Command(h, 3);
  EXPECT_EQ(code.record.a, c.code);
  EXPECT_EQ(code.record.done, 1u);
  EXPECT_EQ(Ask(h, 2), static_cast<int32_t>(c.numbers.size()));
  // Global axes run through the cards in table order.
  for (size_t place = 0; place < c.order.size(); ++place)
    for (LONG axis = 1; axis <= 4; ++axis) {
      const DravoAxisEntry& e = AxisTable[place * 4 + static_cast<size_t>(axis) - 1];
      EXPECT_EQ(e.card, expected[place]);
      EXPECT_EQ(e.axisInCard, axis);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CardOrder,
    ::testing::Values(
        OrderCase{"OneCard", {1}, {0}, 0},
        OrderCase{"OneCardNumberFive", {5}, {0}, 4},
        OrderCase{"OneCardNumberZero", {0}, {0}, 4},
        OrderCase{"TwoInOrder", {1, 2}, {0, 1}, 0},
        OrderCase{"TwoSwapped", {2, 1}, {1, 0}, 0},
        OrderCase{"TwoEqualNumbers", {1, 1}, {0, 1}, 3},
        OrderCase{"TwoWithANumberBeyondTwo", {1, 3}, {0, 1}, 2},
        OrderCase{"TwoWithANumberBeyondFour", {1, 5}, {0, 1}, 4},
        OrderCase{"ThreeInOrder", {1, 2, 3}, {0, 1, 2}, 0},
        OrderCase{"ThreeOneSecond", {3, 1, 2}, {1, 2, 0}, 0},
        OrderCase{"ThreeOneLast", {2, 3, 1}, {2, 0, 1}, 0},
        OrderCase{"ThreeLastTwoSwapped", {1, 3, 2}, {0, 2, 1}, 0},
        OrderCase{"ThreeWithANumberBeyondThree", {1, 2, 4}, {0, 1, 2}, 1},
        OrderCase{"ThreeTwoEqual", {1, 2, 2}, {0, 1, 2}, 3},
        OrderCase{"FourReversed", {4, 3, 2, 1}, {3, 2, 1, 0}, 0},
        OrderCase{"FourPairsSwapped", {2, 1, 4, 3}, {1, 0, 3, 2}, 0},
        OrderCase{"FourRotated", {2, 3, 4, 1}, {3, 0, 1, 2}, 0},
        OrderCase{"FourWithANumberBeyondFour", {1, 2, 3, 5}, {0, 1, 2, 3}, 4}),
    [](const auto& info) { return info.param.name; });

// ---- axis table ------------------------------------------------------------------------------

TEST_F(Cards, TheAxisTableNumbersTheGoodAxesAcrossTheCardsInTableOrder) {
  Card& second = AddModel(2);
  Model(second).FailReads(4, kPatternA, 6);  // three good axes
  ASSERT_EQ(B().Plug(second), STATUS_SUCCESS);
  Card& first = AddModel(1);
  Model(first).FailReads(3, kPatternB, 6);  // two good axes
  ASSERT_EQ(B().Plug(first), STATUS_SUCCESS);
  ASSERT_EQ(TotalAxisCount, 5);
  ASSERT_EQ(CardTable[0], Dx(first));

  struct Expect {
    LONG global;
    Card* card;
    LONG axisInCard;
  };
  for (Expect e : {Expect{1, &first, 1}, Expect{2, &first, 2}, Expect{3, &second, 1},
                   Expect{5, &second, 3},
                   // In no card's range: the first card, axis 1.
                   Expect{0, &first, 1}, Expect{6, &first, 1}, Expect{-3, &first, 1}}) {
    LONG inCard = 0;
    EXPECT_EQ(FindAxisCard(e.global, &inCard), Dx(*e.card)) << "axis " << e.global;
    EXPECT_EQ(inCard, e.axisInCard) << "axis " << e.global;
  }

  // A card command and a motion record on global axis 4 reach the second card's axis 2.
  Handle& h = Open(first);
  ASSERT_EQ(Command(h, 9, 4, DRAVO_REG_20, 0x1234).status, STATUS_SUCCESS);
  EXPECT_EQ(Model(second).AxisRegister(2, DRAVO_REG_20), 0x1234u);
  EXPECT_EQ(Model(first).AxisRegister(2, DRAVO_REG_20), 0u);
  ASSERT_EQ(Move(h, MoveRecord(4, 500)), STATUS_SUCCESS);
  EXPECT_EQ(Model(second).Starts(), std::vector<int>{2});
  EXPECT_EQ(Command(h, 8, 6, 0).status, STATUS_INVALID_PARAMETER) << "beyond the total";
}

TEST_F(Cards, AMotionRecordForAnAxisOutsideEveryCardGoesToTheFirstCardsAxisOne) {
  Card& first = PlugModel(1);
  Card& second = PlugModel(2);
  Handle& h = Open(second);
  for (int32_t axis : {0, 9, 100, -1}) {
    Model(first).ClearLog();
    ASSERT_EQ(Move(h, MoveRecord(axis, 100)), STATUS_SUCCESS) << "axis " << axis;
    EXPECT_EQ(Model(first).Starts(), std::vector<int>{1}) << "axis " << axis;
  }
  EXPECT_TRUE(Model(second).Starts().empty());
}

// ---- registration over the life of the devices ------------------------------------------------

TEST_F(Cards, AStoppedCardLeavesTheTableAndEntersItAgainOnceWhenRestarted) {
  Card& first = PlugModel(1);
  Card& second = PlugModel(2);
  Handle& h = Open(first);
  ASSERT_EQ(TotalAxisCount, 8);

  ASSERT_EQ(B().Stop(first), STATUS_SUCCESS);
  EXPECT_EQ(CardCount, 1);
  EXPECT_EQ(StartedCardCount, 1);
  EXPECT_EQ(TotalAxisCount, 4);
  EXPECT_EQ(CardTable[0], Dx(second));
  EXPECT_EQ(AxisTable[0].card, Dx(second));
  EXPECT_EQ(AxisTable[4].card, nullptr) << "no axis of the stopped card is left";

  ASSERT_EQ(B().Start(first), STATUS_SUCCESS);
  EXPECT_EQ(CardCount, 2);
  EXPECT_EQ(StartedCardCount, 2);
  EXPECT_EQ(TotalAxisCount, 8);
  EXPECT_EQ(CardTable[0], Dx(first)) << "ordered by card number again";
  EXPECT_EQ(CardTable[1], Dx(second));
  EXPECT_EQ(AxisTable[4].card, Dx(second));
  EXPECT_EQ(Ask(h, 2), 2);
  EXPECT_EQ(Ask(h, 3), 0);

  // A second start of a started card counts nothing twice.
  ASSERT_EQ(B().Start(second), STATUS_SUCCESS);
  EXPECT_EQ(CardCount, 2);
  EXPECT_EQ(StartedCardCount, 2);
  EXPECT_EQ(TotalAxisCount, 8);
}

TEST_F(Cards, CardsAddedBeforeAnyStartAreOrderedWhenTheLastStarts) {
  Card& a = AddModel(2);
  Card& b = AddModel(1);
  ASSERT_EQ(B().AddDevice(a), STATUS_SUCCESS);
  ASSERT_EQ(B().AddDevice(b), STATUS_SUCCESS);
  ASSERT_EQ(CardCount, 2);
  ASSERT_EQ(B().Start(a), STATUS_SUCCESS);
  EXPECT_EQ(CardTable[0], Dx(a)) << "not ordered while a card has not started";
  EXPECT_EQ(TotalAxisCount, 4);
  EXPECT_EQ(AxisTable[0].card, Dx(a));
  ASSERT_EQ(B().Start(b), STATUS_SUCCESS);
  EXPECT_EQ(CardCount, 2) << "the first start after add-device registers nothing";
  EXPECT_EQ(CardTable[0], Dx(b));
  EXPECT_EQ(AxisTable[0].card, Dx(b));
  EXPECT_EQ(AxisTable[4].card, Dx(a));
}

TEST_F(Cards, RemovingACardThatNeverStartedKeepsTheCountsOfTheStartedOnes) {
  Card& started = PlugModel(1);
  Card& idle = AddModel(2);
  ASSERT_EQ(B().AddDevice(idle), STATUS_SUCCESS);
  ASSERT_EQ(B().Remove(idle), STATUS_SUCCESS);
  EXPECT_EQ(CardCount, 1);
  EXPECT_EQ(StartedCardCount, 1);
  EXPECT_EQ(TotalAxisCount, 4);
  Handle& h = Open(started);
  EXPECT_EQ(Command(h, 8, 4, 0).status, STATUS_SUCCESS);
}

TEST_F(Cards, AFifthCardComesUpOutsideTheTable) {
  std::vector<Card*> cards;
  for (ULONG n = 1; n <= 5; ++n) cards.push_back(&PlugModel(n));
  EXPECT_EQ(CardCount, 4);
  EXPECT_EQ(TotalAxisCount, 16);
  EXPECT_EQ(Dx(*cards[4])->cardIndex, 0);
  Handle& h = Open(*cards[4]);
  EXPECT_EQ(Ask(h, 2), 4);
  B().Close(h);
  ASSERT_EQ(B().Remove(*cards[4]), STATUS_SUCCESS);
  EXPECT_EQ(CardCount, 4) << "the cards in the table stay";
}

TEST_F(Cards, AxesOfAStoppedCardAreRefusedThroughAnotherCardsHandle) {
  // Card 2's axes are reached through card 1's handle; once card 2 stops they are refused
  // rather than touching registers that are no longer mapped.
  Card& first = PlugModel(1);
  Card& second = PlugModel(2);
  Handle& h = Open(first);
  ASSERT_EQ(Command(h, 8, 5, 0).status, STATUS_SUCCESS);
  ASSERT_EQ(B().Stop(second), STATUS_SUCCESS);
  EXPECT_EQ(Command(h, 8, 5, 0).status, STATUS_INVALID_PARAMETER);
  EXPECT_EQ(Command(h, 10, 2, 0).status, STATUS_INVALID_PARAMETER);
}

// ---- the log -----------------------------------------------------------------------------------

TEST_F(Cards, RegistrationSelfTestAndAutoCheckAreLogged) {
  using kernel::bench::TheLogDevice;
  TheLogDevice().Clear();
  Card& first = AddModel(2);
  Model(first).FailReads(2, kPatternB, 6);
  ASSERT_EQ(B().Plug(first), STATUS_SUCCESS);
  Card& second = PlugModel(1);
  ASSERT_EQ(B().Stop(second), STATUS_SUCCESS);
  bench_.reset();  // unload: the log channel writes what is queued and stops
  std::vector<std::string> log = TheLogDevice().Messages();
  bench_ = std::make_unique<Bench>(DriverEntry);  // for the fixture's end

  using ::testing::Contains;
  for (const char* line :
       {"Driver loaded 1 timers", "Driver loaded 2 timers", "Driver Unloaded 1 timers",
        "Write R0 to channel 1 with 0xaaaaaaaa", "Write R0 to channel 2 with 0x55555555",
        "Read R0 from channel 2 is 0xAAAAAAAA (Reading Num:1)",
        "Read R0 from channel 2 is 0xAAAAAAAA (Reading Num:6)",
        "Result Err Number:0     OK number:10", "Result Err Number:6     OK number:4",
        "************** Auto check ***************", "Card 1 has 1 Axis!", "Card 2 has 4 Axis!",
        "Card No:1   AxeNum:1  MaxAxisNum:1", "Card No:2   AxeNum:4  MaxAxisNum:5", "Cardno 2",
        "Cardno 1"})
    EXPECT_THAT(log, Contains(line));
  EXPECT_THAT(log, ::testing::Not(Contains(::testing::HasSubstr("(Reading Num:7)"))));
  EXPECT_THAT(log, Contains(::testing::StartsWith("Address is ")));
}

}  // namespace
}  // namespace drivertest
