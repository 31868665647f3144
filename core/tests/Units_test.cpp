// User units and the axis set-up: conversions both ways, the pulse limit, the equivalents and
// feedback derived per card model, the signal set-up that reaches the card, the unit labels of
// the two pages and the extents of the program's path.
#include "core/Units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/tests/CardTestSupport.h"

namespace {

using UnitsTest = CardSimTest;

// A 4 mm lead, 3200 pulses per revolution, ratio 1: 0.00125 mm per pulse.
constexpr double kLeadEquiv = 4.0 / 3200.0 / 1.0;

TEST(UnitConversion, UserValuesToPulsesAndBack) {
  struct Case {
    int unit;
    double eq, value, pulses;
  } cases[] = {
      {UNIT_PULSE, kLeadEquiv, 123.5, 123.5},
      {UNIT_MM, kLeadEquiv, 10, 8000},      // 10 mm
      {UNIT_UM, kLeadEquiv, 10, 8},         // 10 um
      {UNIT_MM, kLeadEquiv, -2.5, -2000},
      {UNIT_DEGREE, 360.0 / 3600, 90, 900},
      {5, kLeadEquiv, 10, 10},  // an unknown unit passes through both ways
      {-1, kLeadEquiv, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.unit << " value " << c.value);
    EXPECT_NEAR(ToPulse(c.unit, c.eq, c.value), c.pulses, 1e-9);
    EXPECT_NEAR(FromPulse(c.unit, c.eq, c.pulses), c.value, 1e-9);
  }
}

// The limit applies to the speed after conversion to pulses, and the limit itself already counts
// as exceeded: on axis 2, 1000000 mm/s at 0.5 mm per pulse is exactly 2000000 pulses/s. A negative
// speed does not exceed it, however large its magnitude, and axis numbers 0 and 9 answer FALSE
// even at 1e12.
TEST_F(UnitsTest, PulseLimitIsReachedAtTwoMillionPulsesPerSecondAndNeverBelowZero) {
  SetAxisUnit(1, UNIT_PULSE, 1);
  SetAxisUnit(2, UNIT_MM, 0.5);
  struct Case {
    int axis;
    double speed;
    BOOL exceeds;
  } cases[] = {
      {1, 2000000, TRUE},   {1, 1999999.5, FALSE}, {1, 5e9, TRUE},
      {1, -3e6, FALSE},     {2, 1000000, TRUE},     {2, 999999, FALSE},
      {2, -1e12, FALSE},    {9, 1e12, FALSE},       {0, 1e12, FALSE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExceedsPulseLimit(c.axis, c.speed), c.exceeds) << c.axis << " " << c.speed;
}

// Equipment of every axis: a 4 mm lead stage with 1.25 um encoder counts, four-fold.
void LinearStages() {
  // The settings count axes from 0, so axis a has its values in entry a - 1; the derived arrays
  // that the tests read are indexed by the axis number itself.
  for (int i = 0; i < kParamAxes; ++i) {
    g_nEquip[i] = 0;
    g_dbGuide[i] = 4;
    g_dbMotorPulse[i] = 3200;
    g_dbMotorRatio[i] = 1;
    g_dbFeedBack[i] = 1.25;
    g_nEncFreq[i] = 4;
  }
}

// A linear axis takes lead / pulses / ratio, 4 / 3200 / 1 = 0.00125 mm per pulse, and a rotary one
// 360 / (3600 * 2) = 0.05 degrees. The factor 0.001 brings the linear encoder's 1.25 um to
// millimetres before the four-fold setting is applied, giving 0.005.
TEST_F(UnitsTest, LinearAndRotaryEquivalents) {
  LinearStages();
  // Axis 3: a rotary table, 3600 pulses per revolution behind a 2:1 gear, 14400 counts.
  g_nEquip[2] = 1;
  g_dbMotorPulse[2] = 3600;
  g_dbMotorRatio[2] = 2;
  g_dbFeedBack[2] = 14400;
  DeriveAxisParams();
  EXPECT_DOUBLE_EQ(g_PulseEquiv[1], 0.00125);
  EXPECT_DOUBLE_EQ(g_EncEquiv[1], 4 * 1.25 * 0.001);
  EXPECT_DOUBLE_EQ(g_PulseEquiv[3], 0.05);
  EXPECT_DOUBLE_EQ(g_EncEquiv[3], 0.1);  // 360 / (14400 / 4)
  EXPECT_DOUBLE_EQ(g_PulseEquiv[16], 0.00125);
  EXPECT_EQ(g_PulseEquiv[0], 0.0);  // entry 0 is no axis
}

// The two seeded equivalents differ from what linear stages would give (0.00125 and 0.005), so an
// overwrite by the linear formula would show. The kept encoder equivalent does not count as
// feedback: the axis is still marked as having none.
TEST_F(UnitsTest, AnEquipmentCodeOtherThanLinearOrRotaryKeepsItsEquivalents) {
  LinearStages();
  g_nEquip[1] = 7;
  g_PulseEquiv[2] = 0.75;
  g_EncEquiv[2] = 0.25;
  DeriveAxisParams();
  EXPECT_EQ(g_PulseEquiv[2], 0.75);
  EXPECT_EQ(g_EncEquiv[2], 0.25);
  EXPECT_FALSE(g_bFeedbackOk[2]);
}

// An axis has feedback only when the card model supports it and its own feedback setting is not
// zero. Axis 4 tests the second condition: model 1 lists it, yet it must come out without
// feedback.
TEST_F(UnitsTest, FeedbackPerCardModel) {
  struct Case {
    int model;
    std::vector<int> withFeedback;
  } cases[] = {
      {1, {1, 2, 3, 4, 5, 6, 7, 8}},
      {2, {1, 2, 5, 6}},  // only the first two axes of each card carry an encoder
      {0, {}},
      {7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model);
    LinearStages();
    g_dbFeedBack[3] = 0;  // axis 4 has no encoder
    // The model has to be chosen before the derivation, which reads it to decide which axes can
    // have feedback.
    UseModel(c.model);
    DeriveAxisParams();
    for (int a = 1; a <= 8; ++a) {
      bool expected = a != 4 && std::find(c.withFeedback.begin(), c.withFeedback.end(), a) !=
                                    c.withFeedback.end();
      EXPECT_EQ(g_bFeedbackOk[a], expected) << "axis " << a;
    }
  }
}

TEST_F(UnitsTest, Zrv31TurnsThePositionHoldOff) {
  LinearStages();
  for (int model : {1, 2, 0}) {
    // Set again on each pass, because the derivation for model 0 clears it and models 1 and 2 must
    // be seen to leave a 1 alone.
    g_nInput = 1;
    UseModel(model);
    DeriveAxisParams();
    EXPECT_EQ(g_nInput, model == 0 ? 0 : 1) << "model " << model;
  }
}

// Each case zeroes one setting of axis 1 that the formulas divide by or need for feedback. The
// equivalents must stay finite, since an infinity or a nan would spread into every distance and
// speed converted with them.
TEST_F(UnitsTest, ZeroDivisorsLeaveTheAxisWithoutFeedbackAndFiniteEquivalents) {
  struct Case {
    const char* what;
    int equip;
    void (*spoil)();
  } cases[] = {
      {"motor pulses", 0, [] { g_dbMotorPulse[0] = 0; }},
      {"ratio", 0, [] { g_dbMotorRatio[0] = 0; }},
      {"encoder multiplication", 0, [] { g_nEncFreq[0] = 0; }},
      {"rotary motor pulses", 1, [] { g_dbMotorPulse[0] = 0; }},
      {"rotary encoder multiplication", 1, [] { g_nEncFreq[0] = 0; }},
      {"rotary feedback", 1, [] { g_dbFeedBack[0] = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts back the value that the previous case zeroed, so each case has a single zero divisor.
    LinearStages();
    g_nEquip[0] = c.equip;
    // A rotary axis states its feedback in counts per revolution, so the linear 1.25 is replaced.
    // This comes before the spoiling call, which in the last case must overwrite the 14400 with 0.
    if (c.equip == 1) g_dbFeedBack[0] = 14400;
    c.spoil();
    DeriveAxisParams();
    EXPECT_TRUE(std::isfinite(g_PulseEquiv[1]));
    EXPECT_TRUE(std::isfinite(g_EncEquiv[1]));
    EXPECT_FALSE(g_bFeedbackOk[1]);
    // Axis 2 keeps its good settings and shows that one bad axis does not take feedback away from
    // its neighbour.
    EXPECT_TRUE(g_bFeedbackOk[2]);
  }
}

// The lines of a log that begin with name.
std::vector<std::string> CallsOf(const std::string& log, const std::string& name) {
  std::vector<std::string> calls;
  std::string::size_type start = 0, end;
  while ((end = log.find('\n', start)) != std::string::npos) {
    std::string line = log.substr(start, end - start);
    // The bracket is part of the prefix, so a name does not also match a longer one that begins
    // with it: con_pmove would not pick up con_pmove2.
    if (line.rfind(name + "(", 0) == 0) calls.push_back(line);
    start = end + 1;
  }
  return calls;
}

// Only one or two cards give axes to set up here, four per card; counts of 0 and 3 must produce no
// call. Axis 2 has its own multiplication of 1, so a call that takes another axis's setting shows.
TEST_F(UnitsTest, EncoderModeOfEveryPresentAxis) {
  LinearStages();
  g_nEncFreq[1] = 1;
  struct Case {
    int cards;
    int axes;
  } cases[] = {{1, 4}, {2, 8}, {0, 0}, {3, 0}};
  for (const Case& c : cases) {
    g_nCardCount = c.cards;
    DeriveAxisParams();
    std::vector<std::string> expected;
    for (int a = 1; a <= c.axes; ++a)
      expected.push_back("set_encoder_mode(" + std::to_string(a) + ",1," + (a == 2 ? "1" : "4") +
                         ",1)");
    EXPECT_EQ(CallsOf(TakeLog(), "set_encoder_mode"), expected) << c.cards << " cards";
  }
}

// Pulse and home types differ from axis to axis, so an index that is off by one shows: axis 1 must
// get 10 and 20, axis 4 must get 13 and 23. Comparing the whole log fixes the order of the calls
// within an axis as well as the order of the axes.
TEST_F(UnitsTest, SignalSetUpOfEveryPresentAxisInOrder) {
  for (int i = 0; i < kParamAxes; ++i) {
    g_nAlarmEffLev[i] = 1;
    g_nPulseType[i] = 10 + i;
    g_nElEffLev[i] = 0;
    g_nOrgEffLev[i] = 1;
    g_nSdEffLev[i] = 0;
    g_nHomeType[i] = 20 + i;
  }
  g_nCardCount = 1;
  ApplyAxisIoSettings();
  std::string expected;
  for (int a = 1; a <= 4; ++a) {
    std::string n = std::to_string(a);
    expected += "set_getpos_mode(" + n + ",1)\nset_alm_logic(" + n + ",1)\nset_outmode(" + n +
                "," + std::to_string(9 + a) + ",1)\nset_el_logic(" + n + ",0)\nset_org_logic(" +
                n + ",1)\nset_sd_logic(" + n + ",0)\nset_home_mode(" + n + "," +
                std::to_string(19 + a) + ")\n";
  }
  EXPECT_EQ(TakeLog(), expected);

  // Any other card count sets up eight axes.
  for (int cards : {2, 0}) {
    // A count of 0 also sets up eight axes, unlike the encoder mode, which is then sent to none.
    // The last call carries the home type of entry 7, 20 + 7 = 27.
    g_nCardCount = cards;
    ApplyAxisIoSettings();
    std::vector<std::string> homeModes = CallsOf(TakeLog(), "set_home_mode");
    ASSERT_EQ(homeModes.size(), 8u) << cards << " cards";
    EXPECT_EQ(homeModes.back(), "set_home_mode(8,27)");
  }
}

// Records what SetUnitLabels writes, page by page, in order.
class UnitLabelsTest : public UnitsTest {
 protected:
  // Both writers append to the same list, so the order of writes between the two pages is checked
  // too, not just the order within each page.
  void SetUp() override {
    UnitsTest::SetUp();
    SetUnitLabelWriter(UnitLabelPage::kStatus, [this](int id, const char* text) {
      m_writes.push_back("status " + std::to_string(id) + " " + text);
    });
    SetUnitLabelWriter(UnitLabelPage::kSingleMove, [this](int id, const char* text) {
      m_writes.push_back("single " + std::to_string(id) + " " + text);
    });
  }
  std::vector<std::string> m_writes;
};

// All letters come first, one page after the other; the units then go axis by axis, each axis on
// both pages before the next. An axis has three labels whose numbers lie four apart: axis 2 uses
// 1166, 1170 and 1174.
TEST_F(UnitLabelsTest, LettersThenEachAxisUnitOnBothPages) {
  for (int j = 0; j < 4; ++j) g_nUnit[j] = j;  // axes 1-4: pulse, mm, um, degree
  SetUnitLabels(1);
  std::vector<std::string> expected;
  for (const char* page : {"status", "single"})
    for (const char* letter : {"1314 X", "1315 Y", "1316 Z", "1317 T"})
      expected.push_back(std::string(page) + " " + letter);
  const char* units[4][3] = {{"1165 P/s", "1169 P", "1173 P"},
                             {"1166 mm/s", "1170 mm", "1174 mm"},
                             {"1167 μm/s", "1171 μm", "1175 μm"},
                             {"1168 °/s", "1172 °", "1176 °"}};
  for (auto& axis : units)
    for (const char* page : {"status", "single"})
      for (const char* label : axis) expected.push_back(std::string(page) + " " + label);
  EXPECT_EQ(m_writes, expected);
}

TEST_F(UnitLabelsTest, SecondCardTakesAxesFiveToEightAndAnUnknownUnitKeepsItsLabels) {
  // The first card's axes are all in millimetres, a unit that is not expected below, so reading
  // the wrong four entries would show. Axes 6 and 7 hold codes 5 and 4, which are no known units,
  // and get no unit write at all.
  for (int j = 0; j < 4; ++j) g_nUnit[j] = 1;
  g_nUnit[4] = 3;
  g_nUnit[5] = 5;
  g_nUnit[6] = 4;
  g_nUnit[7] = 2;
  SetUnitLabels(2);
  std::vector<std::string> expected;
  for (const char* page : {"status", "single"})
    for (const char* letter : {"1314 A", "1315 B", "1316 C", "1317 D"})
      expected.push_back(std::string(page) + " " + letter);
  for (const char* page : {"status", "single"})
    for (const char* label : {"1165 °/s", "1169 °", "1173 °"})
      expected.push_back(std::string(page) + " " + label);
  for (const char* page : {"status", "single"})
    for (const char* label : {"1168 μm/s", "1172 μm", "1176 μm"})
      expected.push_back(std::string(page) + " " + label);
  EXPECT_EQ(m_writes, expected);

  // A card number beyond the second writes nothing, not even the letters.
  m_writes.clear();
  SetUnitLabels(3);
  EXPECT_TRUE(m_writes.empty());
}

TEST_F(UnitLabelsTest, APageThatIsNotThereIsPassedOver) {
  SetUnitLabelWriter(UnitLabelPage::kStatus, nullptr);
  SetUnitLabels(1);
  // One page receives 4 letters and 3 labels for each of 4 axes: 4 + 12 = 16.
  ASSERT_EQ(m_writes.size(), 16u);
  for (const std::string& write : m_writes) EXPECT_EQ(write.rfind("single ", 0), 0u) << write;
}

class ProgramExtentsTest : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    g_ProgramList.RemoveAll();
    SetAxisUnit(1, UNIT_MM, 0.5);
    SetAxisUnit(2, UNIT_PULSE, 1);
    SetAxisUnit(3, UNIT_MM, 0.25);
  }
  void TearDown() override {
    g_ProgramList.RemoveAll();
    // Working out the extents writes into this shared buffer, so it is cleared for the tests that
    // follow.
    g_EditStep = ProgramStep{};
    UnitsTest::TearDown();
  }
  static ProgramStep Step(std::int32_t code, std::vector<std::pair<int, double>> slots) {
    ProgramStep step{};
    step.iCodeType = code;
    // Slots not given by the caller still name axes 1 to 4, with a distance of 0, so they add
    // nothing to a path even if they are counted.
    for (int k = 0; k < 4; ++k) step.iAxes[k] = k + 1;
    for (std::size_t k = 0; k < slots.size(); ++k) {
      step.iAxes[k] = slots[k].first;
      step.dbDis[k] = slots[k].second;
    }
    return step;
  }
  struct Extents {
    // Starting at -1 makes an expected 0 prove that the call wrote the value.
    double xMin = -1, xMax = -1, yMin = -1, yMax = -1;
  };
  static Extents Get() {
    Extents e;
    GetProgramExtents(e.xMin, e.xMax, e.yMin, e.yMax);
    return e;
  }
};

// Distances add up from a start at 0, each in its own axis's pulses. Axis 1 goes 10 / 0.5 = 20,
// then 25 / 0.5 = 50 back to -30; axis 2 goes to -30, 20 and 25. The axis is found by the number
// in the slot, not by the slot's position.
TEST_F(ProgramExtentsTest, CumulativePathOfAxesOneAndTwoInPulses) {
  g_ProgramList.Add(Step(CODE_FAST_PMOVE2, {{1, 10}, {2, -30}}));   // x 20, y -30
  g_ProgramList.Add(Step(CODE_HOME1, {{1, -1}}));                     // not a path step
  g_ProgramList.Add(Step(CODE_CON_VMOVE1, {{1, 500}}));               // nor is a jog
  g_ProgramList.Add(Step(CODE_CON_LINE3, {{3, 9}, {2, 50}, {1, -25}}));  // x -30, y 20
  g_ProgramList.Add(Step(CODE_OUTPUT, {{1, 5}, {1, 1}}));
  g_ProgramList.Add(Step(CODE_CON_PMOVE1, {{2, 5}}));                 // y 25, on the last step
  Extents e = Get();
  EXPECT_EQ(e.xMin, -30);
  EXPECT_EQ(e.xMax, 20);
  EXPECT_EQ(e.yMin, -30);
  EXPECT_EQ(e.yMax, 25);
  // The editor's buffer holds the last path step, its axis-1 and axis-2 distances in pulses.
  EXPECT_EQ(g_EditStep.iCodeType, CODE_CON_PMOVE1);
  EXPECT_EQ(g_EditStep.dbDis[0], 5);

  g_ProgramList.RemoveAll();
  g_ProgramList.Add(Step(CODE_FAST_LINE3, {{1, 4}, {3, 9}, {2, 7}}));
  Get();
  EXPECT_EQ(g_EditStep.dbDis[0], 8);  // axis 1: 4 mm
  // Converted like the others, the 9 mm of axis 3 would be 36 pulses at 0.25 mm per pulse.
  EXPECT_EQ(g_EditStep.dbDis[1], 9);  // axis 3 is left in its unit
  EXPECT_EQ(g_EditStep.dbDis[2], 7);
}

// Steps that move neither axis 1 nor axis 2 give the same result as an empty program: all limits
// are written as 0.
TEST_F(ProgramExtentsTest, AProgramOnOtherAxesHasNoExtent) {
  g_ProgramList.Add(Step(CODE_CON_PMOVE2, {{3, 10}, {4, -20}}));
  Extents e = Get();
  EXPECT_EQ(e.xMin, 0);
  EXPECT_EQ(e.xMax, 0);
  EXPECT_EQ(e.yMin, 0);
  EXPECT_EQ(e.yMax, 0);

  g_ProgramList.RemoveAll();
  e = Get();
  EXPECT_EQ(e.xMin, 0);
  EXPECT_EQ(e.yMax, 0);
}

TEST_F(ProgramExtentsTest, OnlyTheSlotsOfTheAxisCountCount) {
  // A one-axis step on axis 3 whose unused slots still name axes 1 and 2.
  ProgramStep step = Step(CODE_CON_PMOVE1, {{3, 10}, {1, 100}, {2, 100}});
  g_ProgramList.Add(step);
  Extents e = Get();
  // If the unused slots were counted, these would be 200 (100 mm at 0.5 mm per pulse) and 100.
  EXPECT_EQ(e.xMax, 0);
  EXPECT_EQ(e.yMax, 0);
}

}  // namespace
