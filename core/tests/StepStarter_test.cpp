// The step starter against the card: the exact calls and arguments of every command code, in
// order, with each slot converted in the unit and pulse equivalent of its own axis, and what each
// code does to the commanded positions.
#include "core/StepStarter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/tests/CardTestSupport.h"

namespace {

// ZRV4410 takes distances as doubles, so the log shows the pulses as StartStep works them out.
class StepStarterTest : public CardSimTest {
 protected:
  void SetUp() override {
    CardSimTest::SetUp();
    UseModel(2);
    SetAxisUnit(1, UNIT_MM, 0.5);
    SetAxisUnit(2, UNIT_PULSE, 1);
    SetAxisUnit(3, UNIT_MM, 0.25);
    SetAxisUnit(4, UNIT_DEGREE, 0.5);
    // Home speeds (maximum, start-up, acceleration) of axes 1-4.
    const double home[4][3] = {{6, 2, 60}, {8, 4, 80}, {5, 1, 50}, {7, 3, 70}};
    for (int i = 0; i < 4; ++i) {
      g_dbHighSpd[i] = home[i][0];
      g_dbLowSpd[i] = home[i][1];
      g_dbAccSpd[i] = home[i][2];
    }
  }

  // The slots name the axes out of order, so that a slot converted with another slot's axis
  // shows. In pulses: slot 0 (axis 3) 12, speeds 8 40 400; slot 1 (axis 1) 8, 6 60 300;
  // slot 2 (axis 4) 24, 10 50 600; slot 3 (axis 2) 84, 7 44 444.
  static ProgramStep Standard(std::int32_t code) {
    return ProgramStep{code, {3, 1, 4, 2}, 0.5,  {3, 4, 12, 84}, {2, 3, 5, 7},
                       {10, 30, 25, 44},  {100, 150, 300, 444}};
  }

  // Runs the step from commanded positions of 0; the calls it made.
  std::string Start(const ProgramStep& step) {
    for (auto& pos : g_CmdPos) pos = 0.0;
    TakeLog();
    StartStep(step);
    return TakeLog();
  }
};

struct SlotText {
  const char *axis, *dis, *low, *high, *acc;
};
const SlotText kSlots[4] = {{"3", "12.0", "8.0", "40.0", "400.0"},
                            {"1", "8.0", "6.0", "60.0", "300.0"},
                            {"4", "24.0", "10.0", "50.0", "600.0"},
                            {"2", "84.0", "7.0", "44.0", "444.0"}};

std::string ConSpeeds(int n) {
  std::string s;
  for (int k = 0; k < n; ++k)
    s += std::string("set_maxspeed(") + kSlots[k].axis + "," + kSlots[k].low + ")\n" +
         "set_conspeed(" + kSlots[k].axis + "," + kSlots[k].low + ")\n";
  return s;
}
std::string FastSpeeds(int n) {
  std::string s;
  for (int k = 0; k < n; ++k)
    s += std::string("set_maxspeed(") + kSlots[k].axis + "," + kSlots[k].high + ")\n" +
         "set_profile(" + kSlots[k].axis + "," + kSlots[k].low + "," + kSlots[k].high + "," +
         kSlots[k].acc + ")\n";
  return s;
}
// name(axis, distance, ...) over n slots; with directions, every slot's is +1.
std::string Move(const std::string& name, int n, bool directions = false) {
  std::string s = name + "(";
  for (int k = 0; k < n; ++k)
    s += std::string(k ? "," : "") + kSlots[k].axis + "," + (directions ? "1" : kSlots[k].dis);
  return s + ")\n";
}
// The vector speeds of the standard step for two, three and four axes (start-up, maximum,
// acceleration): each slot's share of the path speed in its own axis's pulses, combined.
const char* const kVector[5][3] = {
    {}, {},
    {"5.7688820407423833", "28.844410203711913", "288.44410203711914"},
    {"4.3076923076923084", "21.538461538461537", "215.38461538461539"},
    {"2.0833829290521089", "10.416914645260544", "104.16914645260545"}};
std::string VectorCon(int n) { return std::string("set_vector_conspeed(") + kVector[n][0] + ")\n"; }
std::string VectorFast(int n) {
  return std::string("set_vector_profile(") + kVector[n][0] + "," + kVector[n][1] + "," +
         kVector[n][2] + ")\n";
}

TEST_F(StepStarterTest, CallsOfEveryCode) {
  const std::string homeSpeeds[4] = {
      "set_maxspeed(3,20.0)\nset_profile(3,4.0,20.0,200.0)\n",
      "set_maxspeed(1,12.0)\nset_profile(1,4.0,12.0,120.0)\n",
      "set_maxspeed(4,14.0)\nset_profile(4,6.0,14.0,140.0)\n",
      "set_maxspeed(2,8.0)\nset_profile(2,4.0,8.0,80.0)\n"};
  struct Case {
    std::int32_t code;
    std::string calls;
    int moved;  // slots whose distance the commanded position takes
  } cases[] = {
      {CODE_CON_PMOVE1, ConSpeeds(1) + Move("con_pmove", 1), 1},
      {CODE_CON_PMOVE2, ConSpeeds(2) + Move("con_pmove2", 2), 2},
      {CODE_CON_PMOVE3, ConSpeeds(3) + Move("con_pmove3", 3), 3},
      {CODE_CON_PMOVE4, ConSpeeds(4) + Move("con_pmove4", 4), 4},
      {CODE_CON_VMOVE1, ConSpeeds(1) + Move("con_vmove", 1, true), 0},
      {CODE_CON_VMOVE2, ConSpeeds(2) + Move("con_vmove2", 2, true), 0},
      {CODE_CON_VMOVE3, ConSpeeds(3) + Move("con_vmove3", 3, true), 0},
      {CODE_CON_VMOVE4, ConSpeeds(4) + Move("con_vmove4", 4, true), 0},
      {CODE_FAST_PMOVE1, FastSpeeds(1) + Move("fast_pmove", 1), 1},
      {CODE_FAST_PMOVE2, FastSpeeds(2) + Move("fast_pmove2", 2), 2},
      {CODE_FAST_PMOVE3, FastSpeeds(3) + Move("fast_pmove3", 3), 3},
      {CODE_FAST_PMOVE4, FastSpeeds(4) + Move("fast_pmove4", 4), 4},
      {CODE_FAST_VMOVE1, FastSpeeds(1) + Move("fast_vmove", 1, true), 0},
      {CODE_FAST_VMOVE2, FastSpeeds(2) + Move("fast_vmove2", 2, true), 0},
      {CODE_FAST_VMOVE3, FastSpeeds(3) + Move("fast_vmove3", 3, true), 0},
      {CODE_FAST_VMOVE4, FastSpeeds(4) + Move("fast_vmove4", 4, true), 0},
      {CODE_CON_LINE2, VectorCon(2) + Move("con_line2", 2), 2},
      {CODE_CON_LINE3, VectorCon(3) + Move("con_line3", 3), 3},
      {CODE_CON_LINE4, VectorCon(4) + Move("con_line4", 4), 4},
      {CODE_FAST_LINE2, VectorFast(2) + Move("fast_line2", 2), 2},
      {CODE_FAST_LINE3, VectorFast(3) + Move("fast_line3", 3), 3},
      {CODE_FAST_LINE4, VectorFast(4) + Move("fast_line4", 4), 4},
      // Homes run at the axes' home speeds, whatever the step's own speeds are.
      {CODE_HOME1, homeSpeeds[0] + "fast_hmove(3,3)\n", 0},
      {CODE_HOME4,
       homeSpeeds[0] + homeSpeeds[1] + homeSpeeds[2] + homeSpeeds[3] +
           "fast_hmove(3,3)\nfast_hmove(1,4)\nfast_hmove(4,12)\nfast_hmove(2,84)\n",
       0},
      {CODE_OUTPUT, "outport_bit(3,1,4)\n", 0},
      // Arcs: slots 0 and 1 the centre in pulses, the angle and ratio as they stand.
      {CODE_ARC_CON,
       "open_list()\nset_vector_conspeed(8.0)\n" + VectorCon(2) +
           "set_ellipse_ratio(84.0)\narc_center(3,1,12.0,8.0,12.0)\nclose_list()\n",
       0},
      {CODE_ARC_FAST,
       "open_list()\nset_ellipse_ratio(84.0)\n" + VectorFast(2) +
           "fast_arc_center(3,1,12.0,8.0,12.0)\nclose_list()\n",
       0},
      // Codes outside the set start nothing.
      {0, "", 0},
      {CODE_CON_PMOVE1 | 1, "", 0},
      {MakeCodeType(1, CODE_LINEAR), "", 0},
      {MakeCodeType(2, CODE_FAST | CODE_HOME), "", 0},
      {MakeCodeType(5, 0), "", 0},
  };
  const ProgramStep probe = Standard(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << c.code);
    EXPECT_EQ(Start(Standard(c.code)), c.calls);
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(g_CmdPos[probe.iAxes[k]], k < c.moved ? probe.dbDis[k] : 0.0) << "slot " << k;
  }
}

TEST_F(StepStarterTest, CommandedPositionsAccumulateInUserUnits) {
  ProgramStep step = Standard(CODE_FAST_LINE2);
  StartStep(step);
  StartStep(step);
  step.iCodeType = CODE_CON_PMOVE1;
  step.dbDis[0] = -1.5;
  StartStep(step);
  EXPECT_EQ(g_CmdPos[3], 3 + 3 - 1.5);
  EXPECT_EQ(g_CmdPos[1], 8);
  EXPECT_EQ(g_CmdPos[4], 0);
}

TEST_F(StepStarterTest, ContinuousDirectionIsTheSignOfTheDistance) {
  ProgramStep step = Standard(CODE_CON_VMOVE3);
  step.dbDis[0] = -0.25;
  step.dbDis[1] = 0;
  step.dbDis[2] = 1e-9;
  EXPECT_EQ(Start(step), ConSpeeds(3) + "con_vmove3(3,-1,1,1,4,1)\n");
}

TEST_F(StepStarterTest, HomeDirectionIsTheDistanceCutTowardZero) {
  struct Case {
    double dis;
    const char* dir;
  } cases[] = {{0.9, "0"},   {-1, "-1"},   {-1.7, "-1"}, {2.2, "2"},
               {1e300, "2147483647"}, {-1e300, "-2147483648"},
               {std::numeric_limits<double>::quiet_NaN(), "0"}};
  for (const Case& c : cases) {
    ProgramStep step = Standard(CODE_HOME1);
    step.dbDis[0] = c.dis;
    EXPECT_EQ(Start(step),
              "set_maxspeed(3,20.0)\nset_profile(3,4.0,20.0,200.0)\nfast_hmove(3," +
                  std::string(c.dir) + ")\n")
        << c.dis;
  }
}

TEST_F(StepStarterTest, VectorSpeedIsThePathSpeedInPulsesWhenTheAxesShareAnEquivalent) {
  SetAxisUnit(5, UNIT_MM, 0.5);
  ProgramStep step{CODE_CON_LINE2, {1, 5, 1, 1}, 0, {3, 4}, {10}, {30}, {100}};
  EXPECT_EQ(Start(step), "set_vector_conspeed(20.0)\ncon_line2(1,6.0,5,8.0)\n");
  step.iCodeType = CODE_FAST_LINE2;
  EXPECT_EQ(Start(step), "set_vector_profile(20.0,60.0,200.0)\nfast_line2(1,6.0,5,8.0)\n");

  // Unequal equivalents weight each axis by its own: shares 12 and 32 pulses/s.
  SetAxisUnit(5, UNIT_MM, 0.25);
  step.iCodeType = CODE_CON_LINE2;
  EXPECT_EQ(Start(step), "set_vector_conspeed(34.176014981270121)\ncon_line2(1,6.0,5,16.0)\n");
}

TEST_F(StepStarterTest, APathOfNoLengthSetsNoVectorSpeed) {
  for (std::int32_t code : {CODE_CON_LINE2, CODE_FAST_LINE3}) {
    ProgramStep step = Standard(code);
    step.dbDis[0] = step.dbDis[1] = step.dbDis[2] = 0;
    std::string calls = Start(step);
    EXPECT_EQ(calls.find("set_vector"), std::string::npos) << calls;
    EXPECT_NE(calls.find("_line"), std::string::npos) << calls;
  }
  ProgramStep arc = Standard(CODE_ARC_FAST);
  arc.dbDis[0] = arc.dbDis[1] = 0;
  EXPECT_EQ(Start(arc),
            "open_list()\nset_ellipse_ratio(84.0)\nfast_arc_center(3,1,0.0,0.0,12.0)\nclose_list()\n");
}

TEST_F(StepStarterTest, AUsedSlotOutsideTheAxesStartsNothing) {
  struct Case {
    std::int32_t code;
    int slot, axis;
    bool starts;
  } cases[] = {
      {CODE_CON_PMOVE2, 1, 9, false},  {CODE_FAST_LINE4, 3, 0, false},
      {CODE_HOME4, 2, -3, false},      {CODE_ARC_CON, 1, 17, false},
      {CODE_CON_PMOVE1, 1, 9, true},   // slot 1 is not used by a one-axis step
      {CODE_ARC_FAST, 2, 99, true},    // an arc uses slots 0 and 1 only
      {CODE_OUTPUT, 0, 12, true},      // an output step holds a card number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "code 0x" << c.code);
    ProgramStep step = Standard(c.code);
    step.iAxes[c.slot] = c.axis;
    EXPECT_EQ(!Start(step).empty(), c.starts);
    if (!c.starts) {
      for (int a = 0; a < kEngineAxes; ++a) EXPECT_EQ(g_CmdPos[a], 0.0) << a;
    }
  }
}

TEST_F(StepStarterTest, Zrv32TakesTheDistancesInWholePulses) {
  UseModel(1);
  ProgramStep step = Standard(CODE_FAST_PMOVE2);
  step.dbDis[0] = 3.1;  // 12.4 pulses on axis 3
  step.dbDis[1] = -1.3;  // -2.6 pulses on axis 1
  std::string calls = Start(step);
  EXPECT_NE(calls.find("fast_pmove2(3,12,1,-3)\n"), std::string::npos) << calls;
}

}  // namespace
