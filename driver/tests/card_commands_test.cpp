// Card commands on one started card with the register model: each command's result fields and
// register effects, the refusals of arguments out of range (which change nothing), and the
// commands that act on the shared state.
#include <functional>

#include "CardBench.h"

namespace drivertest {
namespace {

class OneCard : public CardTest {
 protected:
  void SetUp() override {
    CardTest::SetUp();
    card_ = &PlugModel(1);
    h_ = &Open(*card_);
    Model(*card_).ClearLog();
  }
  CardRegisters& Regs() { return Model(*card_); }
  PDRAVO_DEVICE_EXTENSION Ext() { return Dx(*card_); }
  Handle& H() { return *h_; }
  ULONG PortBase() { return card_->PortBase(); }

  Card* card_ = nullptr;
  Handle* h_ = nullptr;
};

// ---- each command's result and register effect ------------------------------------------------

struct CommandCase {
  const char* name;
  uint32_t command;
  int32_t a, b, c;
  // What came back: done, a, b, c.
  uint32_t done;
  int32_t ra, rb, rc;
  // Further effects on the card, checked after the command.
  std::function<void(CardRegisters&)> effect;
};

class Commands : public OneCard, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Commands, AnswerAndActOnTheRegisters) {
  const CommandCase& c = GetParam();
  Regs().Write32(DRAVO_AXIS_BLOCK * 2 + DRAVO_REG_20, 0x5150);  // axis 3, read by a case
  Regs().Write32(0x1F0, 0xC0FFEE);
  Regs().ClearLog();
  CommandReply r = Command(H(), c.command, c.a, c.b, c.c);
  ASSERT_EQ(r.status, STATUS_SUCCESS);
  EXPECT_EQ(r.information, sizeof(CardCommand));
  EXPECT_EQ(r.record.command, c.command);
  EXPECT_EQ(r.record.done, c.done);
  EXPECT_EQ(r.record.a, c.ra);
  EXPECT_EQ(r.record.b, c.rb);
  EXPECT_EQ(r.record.c, c.rc);
  if (c.effect) c.effect(Regs());
}

ULONG AxisReg(CardRegisters& regs, int axis, ULONG offset) { return regs.AxisRegister(axis, offset); }

INSTANTIATE_TEST_SUITE_P(
    Cases, Commands,
    ::testing::Values(
        CommandCase{"Identify", 0, 9, 7, 5, 0, 3, 0, 0, nullptr},
        CommandCase{"NothingOne", 1, 9, 7, 5, 0, 9, 7, 5, nullptr},
        CommandCase{"NothingSeventeen", 17, 9, 7, 5, 0, 9, 7, 5, nullptr},
        CommandCase{"NothingTwentyThree", 23, 9, 7, 5, 0, 9, 7, 5, nullptr},
        CommandCase{"NothingTwentyFour", 24, 9, 7, 5, 0, 9, 7, 5, nullptr},
        CommandCase{"UnknownThirtyOne", 31, 9, 7, 5, 0, 9, 7, 5, nullptr},
        CommandCase{"UnknownHuge", 0xFFFFFFFF, 9, 7, 5, 0, 9, 7, 5, nullptr},
        CommandCase{"CardCount", 2, 0, 0, 0, 1, 1, 0, 0, nullptr},
        CommandCase{"MultiCardCode", 3, 9, 0, 0, 1, 0, 0, 0, nullptr},
        CommandCase{"CardAxes", 4, 1, 0, 0, 0, 0, 4, 0, nullptr},
        CommandCase{"ReadAxisRegister", 8, 3, DRAVO_REG_20, 0, 0, 0x5150, DRAVO_REG_20, 0, nullptr},
        CommandCase{"WriteAxisRegister", 9, 2, DRAVO_REG_24, 77, 0, 2, DRAVO_REG_24, 77,
                    [](CardRegisters& r) { EXPECT_EQ(AxisReg(r, 2, DRAVO_REG_24), 77u); }},
        CommandCase{"WriteAxisRegisterBeyondItsBlock", 9, 1, 0x1F0, 6, 0, 1, 0x1F0, 6,
                    [](CardRegisters& r) { EXPECT_EQ(r.CardRegister(0x1F0), 6u); }},
        CommandCase{"WriteControlDirectly", 9, 4, DRAVO_REG_CONTROL, 0x202618, 0, 4,
                    DRAVO_REG_CONTROL, 0x202618,
                    [](CardRegisters& r) {
                      EXPECT_EQ(AxisReg(r, 4, DRAVO_REG_CONTROL), 0x202618u);
                      EXPECT_EQ(r.Starts(), std::vector<int>{4});
                    }},
        CommandCase{"WriteToAStandingAxisOnlyRegisterChangesNothing", 9, 1, DRAVO_REG_MOVING_ONLY,
                    99, 0, 1, DRAVO_REG_MOVING_ONLY, 99,
                    [](CardRegisters& r) { EXPECT_TRUE(r.Writes().empty()); }},
        CommandCase{"ReadCardRegister", 10, 1, 0x1F0, 0, 0, 0xC0FFEE, 0x1F0, 0, nullptr},
        CommandCase{"ReadTheCardNumber", 10, 1, DRAVO_REG_CARD_NUMBER, 0, 0, 1,
                    DRAVO_REG_CARD_NUMBER, 0, nullptr},
        CommandCase{"WriteCardRegister", 11, 1, 0x1FC, -2, 0, 1, 0x1FC, -2,
                    [](CardRegisters& r) { EXPECT_EQ(r.CardRegister(0x1FC), 0xFFFFFFFEu); }},
        CommandCase{"SpareValue", 15, 9, 7, 5, 0, 0, 7, 5, nullptr},
        CommandCase{"FirstAxisRead", 20, 0x301, DRAVO_REG_R0, 0, 0, 0, DRAVO_REG_R0, 0, nullptr},
        CommandCase{"FirstAxisWriteWhenTheLowByteIsZero", 20, 0x300, DRAVO_REG_14, 41, 0, 0x300,
                    DRAVO_REG_14, 41,
                    [](CardRegisters& r) { EXPECT_EQ(AxisReg(r, 1, DRAVO_REG_14), 41u); }},
        CommandCase{"Clear28", 22, 2, 0, 0, 0, 1, 0, 0,
                    [](CardRegisters& r) {
                      EXPECT_EQ(r.Writes(),
                                (std::vector<CardRegisters::Write>{{0x40 + DRAVO_REG_28, 0}}));
                    }},
        CommandCase{"SetPosition", 29, 3, 250, 0, 0, 3, 250, 0,
                    [](CardRegisters& r) {
                      EXPECT_EQ(AxisReg(r, 3, DRAVO_REG_CONTROL),
                                ULONG{DRAVO_CONTROL_IDLE | DRAVO_CONTROL_HOLD});
                      EXPECT_EQ(AxisReg(r, 3, DRAVO_REG_R0), 0u);
                    }}),
    [](const auto& info) { return info.param.name; });

// ---- refusals --------------------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  uint32_t command;
  int32_t a, b, c;
};

class Refusals : public OneCard, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, ChangeNothingAndReturnNothing) {
  const RefusalCase& c = GetParam();
  ULONG outputs = Regs().CardRegister(DRAVO_REG_OUTPUTS);
  ULONG shadow = Ext()->outputShadow;
  Regs().ClearLog();
  CommandReply r = Command(H(), c.command, c.a, c.b, c.c);
  EXPECT_EQ(r.status, STATUS_INVALID_PARAMETER);
  EXPECT_EQ(r.information, 0u);
  EXPECT_TRUE(Regs().Writes().empty());
  EXPECT_EQ(Regs().CardRegister(DRAVO_REG_OUTPUTS), outputs);
  EXPECT_EQ(Ext()->outputShadow, shadow);
  EXPECT_EQ(Usage(Ext()), 1);
}

// The card's registers are 0x200 bytes: axis 4's block starts at 0xC0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RefusalCase{"CardAxesOfCardZero", 4, 0, 0, 0},
        RefusalCase{"CardAxesOfCardTwo", 4, 2, 0, 0},
        RefusalCase{"OutputOfCardTwo", 6, 2, 1, 1},
        RefusalCase{"OutputBitZero", 6, 1, 0, 1},
        RefusalCase{"OutputBitThirtyThree", 6, 1, 33, 0},
        RefusalCase{"OutputBitNegative", 6, 1, -1, 0},
        RefusalCase{"ReadAxisZero", 8, 0, 0, 0},
        RefusalCase{"ReadAxisFive", 8, 5, 0, 0},
        RefusalCase{"ReadAxisNegative", 8, -1, 0, 0},
        RefusalCase{"ReadNegativeOffset", 8, 1, -4, 0},
        RefusalCase{"ReadPastTheRegisters", 8, 4, 0x140 - 3, 0},
        RefusalCase{"ReadFarPastTheRegisters", 8, 1, 0x7FFFFFFF, 0},
        RefusalCase{"WriteAxisZero", 9, 0, 0, 1},
        RefusalCase{"WritePastTheRegisters", 9, 4, 0x140, 1},
        RefusalCase{"ReadCardZero", 10, 0, 0, 0},
        RefusalCase{"ReadCardRegisterAtTheEnd", 10, 1, 0x200, 0},
        RefusalCase{"ReadCardRegisterStraddlingTheEnd", 10, 1, 0x1FD, 0},
        RefusalCase{"WriteCardTwo", 11, 2, 0, 1},
        RefusalCase{"WriteCardNegativeOffset", 11, 1, -1, 1},
        RefusalCase{"ReadPortBelowTheCard", 18, 0xD000 - 1, 0, 0},
        RefusalCase{"ReadPortPastTheCard", 18, 0xD000 + 16, 0, 0},
        RefusalCase{"WritePortOfAnotherDevice", 19, 0x80, 1, 0},
        RefusalCase{"FirstAxisPastTheRegisters", 20, 1, 0x200, 0},
        RefusalCase{"ExtendAxisFive", 21, 5, 1, 0},
        RefusalCase{"Clear28AxisZero", 22, 0, 0, 0},
        RefusalCase{"PositionAxisFive", 25, 5, 0, 0},
        RefusalCase{"TravelAxisZero", 26, 0, 0, 0},
        RefusalCase{"StopAxisFive", 27, 5, 0, 0},
        RefusalCase{"DirectionAxisZero", 28, 0, 0, 0},
        RefusalCase{"SetPositionAxisFive", 29, 5, 0, 0},
        RefusalCase{"KeptValueAxisZero", 30, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

// ---- outputs, ports, reset and shared values --------------------------------------------------

TEST_F(OneCard, AnOutputBitChangesAloneInTheShadowAndTheRegister) {
  ASSERT_EQ(Regs().CardRegister(DRAVO_REG_OUTPUTS), 0xFFFFFFFFu) << "switched off at start";
  struct Step {
    int32_t bit, on;
    ULONG outputs;
  };
  for (Step s : {Step{5, 0, 0xFFFFFFEF}, Step{3, 0, 0xFFFFFFEB}, Step{5, 1, 0xFFFFFFFB},
                 Step{32, 0, 0x7FFFFFFB}, Step{1, 0, 0x7FFFFFFA}, Step{3, 7, 0x7FFFFFFE}}) {
    ASSERT_EQ(Command(H(), 6, 1, s.bit, s.on).status, STATUS_SUCCESS);
    EXPECT_EQ(Regs().CardRegister(DRAVO_REG_OUTPUTS), s.outputs) << "bit " << s.bit;
    EXPECT_EQ(Ext()->outputShadow, s.outputs);
  }
}

TEST_F(OneCard, PortsAreReachedOnlyInTheCardsOwnRange) {
  ULONG last = PortBase() + card_->Config().portLength - 1;
  ASSERT_EQ(Command(H(), 19, static_cast<int32_t>(last), 0x1AB).status, STATUS_SUCCESS);
  EXPECT_EQ(card_->Ports().Read(card_->Config().portLength - 1), 0xAB) << "the low 8 bits";
  card_->Ports().Write(0, 0x5C);
  EXPECT_EQ(Ask(H(), 18, static_cast<int32_t>(PortBase())), 0x5C);
}

TEST_F(CardTest, ACardWithoutAPortRangeReachesNoPort) {
  CardConfig config;
  config.hasPort = false;
  Card& withPorts = PlugModel(2);  // a port range exists on the bus, but not this card's
  Card& card = PlugModel(1, config);
  Handle& h = Open(card);
  EXPECT_EQ(Command(h, 18, static_cast<int32_t>(withPorts.PortBase())).status,
            STATUS_INVALID_PARAMETER);
  Handle& other = Open(withPorts);
  EXPECT_EQ(Command(other, 18, static_cast<int32_t>(withPorts.PortBase())).status, STATUS_SUCCESS);
}

TEST_F(OneCard, ResetClearsTheSharedValuesAndTheStatusBlock) {
  ASSERT_EQ(Command(H(), 13, 1234).status, STATUS_SUCCESS);
  ASSERT_EQ(Command(H(), 14, 50).status, STATUS_SUCCESS);
  ASSERT_EQ(Command(H(), 16, 100).status, STATUS_SUCCESS);
  ASSERT_EQ(Command(H(), 5, 3).status, STATUS_SUCCESS);
  EXPECT_EQ(Ask(H(), 12), 1234);
  EXPECT_EQ(StallTime, 50);
  EXPECT_EQ(SelfTestReadCount, 3u);

  CommandReply r = Command(H(), 7, 9);
  ASSERT_EQ(r.status, STATUS_SUCCESS);
  EXPECT_EQ(r.record.done, 1u);
  EXPECT_EQ(r.record.a, 0);
  EXPECT_EQ(Ask(H(), 12), 0);
  EXPECT_EQ(StallTime, 0);
  EXPECT_EQ(SpeedScale, 8191);
  EXPECT_EQ(SelfTestReadCount, 10u);
  EXPECT_EQ(StatusBlock(H()).output, Bytes(40, 0));
  // The shadow is back to its reset value, the register untouched until the next output.
  EXPECT_EQ(Ext()->outputShadow, 0x00FFFFFFu);
  EXPECT_EQ(Regs().CardRegister(DRAVO_REG_OUTPUTS), 0xFFFFFFFFu);
  ASSERT_EQ(Command(H(), 6, 1, 1, 0).status, STATUS_SUCCESS);
  EXPECT_EQ(Regs().CardRegister(DRAVO_REG_OUTPUTS), 0x00FFFFFEu);
}

TEST_F(OneCard, AStandingAxisOnlyRegisterIsWrittenWhileTheAxisMoves) {
  Regs().SetMoving(2, true);
  ASSERT_EQ(Command(H(), 9, 2, DRAVO_REG_MOVING_ONLY, 99).status, STATUS_SUCCESS);
  EXPECT_EQ(Regs().AxisRegister(2, DRAVO_REG_MOVING_ONLY), 99u);
  Regs().SetMoving(2, false);
  ASSERT_EQ(Command(H(), 20, 0, DRAVO_REG_MOVING_ONLY, 98).status, STATUS_SUCCESS);
  EXPECT_EQ(Regs().AxisRegister(1, DRAVO_REG_MOVING_ONLY), 0u) << "axis 1 stands";
}

TEST_F(OneCard, ANewSpeedScaleReachesTheMovingAxesOnly) {
  MotionRecord m = MoveRecord(1, 1000);
  m.mode = 3;
  m.speed1 = 4000;
  m.speed2 = 8000;
  m.control = 0x202600;
  ASSERT_EQ(Move(H(), m), STATUS_SUCCESS);
  ASSERT_EQ(Move(H(), MoveRecord(2, 0)), STATUS_SUCCESS);  // a move of nothing: axis 2 stands
  ASSERT_TRUE(Regs().Moving(1));
  Regs().Write32(DRAVO_REG_CONTROL, 0x202618);  // the control register changed meanwhile
  ASSERT_EQ(Command(H(), 16, 4096).status, STATUS_SUCCESS);
  EXPECT_EQ(Regs().AxisRegister(1, DRAVO_REG_SPEED1), 4000u * 4096 / 8191);
  EXPECT_EQ(Regs().AxisRegister(1, DRAVO_REG_SPEED2), 8000u * 4096 / 8191);
  EXPECT_EQ(Regs().AxisRegister(1, DRAVO_REG_CONTROL), 0x202600u) << "the saved control word";
  EXPECT_EQ(Regs().AxisRegister(2, DRAVO_REG_SPEED1), 10u) << "a standing axis keeps its speed";
}

TEST_F(OneCard, ExtendingAMoveShiftsItsBookkeepingOnlyWhileItRuns) {
  ASSERT_EQ(Move(H(), MoveRecord(1, 100)), STATUS_SUCCESS);
  Regs().Step(2);  // 20 of 100 done
  ASSERT_EQ(Ask(H(), 25, 1), 20);
  ASSERT_EQ(Command(H(), 21, 1, 50).status, STATUS_SUCCESS);
  EXPECT_EQ(Ask(H(), 25, 1), 70);
  EXPECT_EQ(Ask(H(), 26, 1), 70);
  Regs().Step(100);
  ASSERT_FALSE(Regs().Moving(1));
  ASSERT_EQ(Command(H(), 21, 1, 50).status, STATUS_SUCCESS);
  EXPECT_EQ(Ask(H(), 25, 1), 150) << "a standing axis is not extended";
}

TEST_F(OneCard, StopHaltsTheAxisAndClearsItsPosition) {
  ASSERT_EQ(Move(H(), MoveRecord(3, 500)), STATUS_SUCCESS);
  Regs().Step(5);
  ASSERT_EQ(Ask(H(), 25, 3), 50);
  ASSERT_EQ(Ask(H(), 28, 3), 1);
  EXPECT_EQ(Ask(H(), 27, 3), 1);
  EXPECT_FALSE(Regs().Moving(3));
  EXPECT_EQ(Regs().AxisRegister(3, DRAVO_REG_R0), 0u);
  EXPECT_EQ(Regs().AxisRegister(3, DRAVO_REG_CONTROL) & (DRAVO_CONTROL_START | DRAVO_CONTROL_HOLD),
            ULONG{DRAVO_CONTROL_HOLD});
  EXPECT_EQ(Regs().AxisRegister(3, DRAVO_REG_28), 0u);
  EXPECT_EQ(Ask(H(), 25, 3), 0);
  EXPECT_EQ(Ask(H(), 26, 3), 0);
  EXPECT_EQ(Ask(H(), 28, 3), 0) << "a standing axis has no direction";
}

TEST_F(OneCard, SetPositionMakesTheLogicalPositionStartThere) {
  ASSERT_EQ(Command(H(), 29, 2, -400).status, STATUS_SUCCESS);
  EXPECT_EQ(Ask(H(), 25, 2), -400);
  ASSERT_EQ(Move(H(), MoveRecord(2, 30)), STATUS_SUCCESS);
  Regs().Step(10);
  EXPECT_EQ(Ask(H(), 25, 2), -370);
}

}  // namespace
}  // namespace drivertest
