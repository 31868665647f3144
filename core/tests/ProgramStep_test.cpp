// The command-code set and the program array's growth, insertion and removal.
#include "core/ProgramStep.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the command codes against literal values and then the array that holds program steps. The
// known codes must be accepted with their axis count, and near misses refused. The array tests
// build recognisable steps with StepWithCode and compare whole lists through Codes, so a lost,
// doubled or misplaced element shows at once. They cover the growth rule, zero filling, shifting,
// elements taken from the list itself, and indexes outside it.
TEST(CodeType, ExactlyTheTableCodesAndThreeSpecialOnes) {
  struct Case {
    std::int32_t constant;
    std::int32_t value;
    // The count stands twice in an axis code: 0x6030000 holds 3 above its low 16 bits and the
    // double, 6, in the top byte.
    int axes;
  } known[] = {
      {CODE_CON_PMOVE1, 0x2010000, 1}, {CODE_CON_VMOVE1, 0x2010100, 1},
      {CODE_FAST_PMOVE1, 0x2014000, 1}, {CODE_FAST_VMOVE1, 0x2014100, 1},
      {CODE_HOME1, 0x2014200, 1},
      {CODE_CON_PMOVE2, 0x4020000, 2}, {CODE_CON_VMOVE2, 0x4020100, 2},
      {CODE_CON_LINE2, 0x4022000, 2}, {CODE_FAST_PMOVE2, 0x4024000, 2},
      {CODE_FAST_VMOVE2, 0x4024100, 2}, {CODE_FAST_LINE2, 0x4026000, 2},
      {CODE_CON_PMOVE3, 0x6030000, 3}, {CODE_CON_VMOVE3, 0x6030100, 3},
      {CODE_CON_LINE3, 0x6032000, 3}, {CODE_FAST_PMOVE3, 0x6034000, 3},
      {CODE_FAST_VMOVE3, 0x6034100, 3}, {CODE_FAST_LINE3, 0x6036000, 3},
      {CODE_CON_PMOVE4, 0x8040000, 4}, {CODE_CON_VMOVE4, 0x8040100, 4},
      {CODE_CON_LINE4, 0x8042000, 4}, {CODE_FAST_PMOVE4, 0x8044000, 4},
      {CODE_FAST_VMOVE4, 0x8044100, 4}, {CODE_FAST_LINE4, 0x8046000, 4},
      {CODE_HOME4, 0x8044200, 4},
      {CODE_OUTPUT, 0x3000105, 0}, {CODE_ARC_CON, 73, 0}, {CODE_ARC_FAST, 74, 0},
  };
  int axisCodes = 0;
  for (const Case& c : known) {
    EXPECT_EQ(c.constant, c.value) << std::hex << c.value;
    EXPECT_EQ(CodeAxisCount(c.value), c.axes) << std::hex << c.value;
    EXPECT_TRUE(IsKnownCode(c.value)) << std::hex << c.value;
    axisCodes += c.axes != 0;
  }
  EXPECT_EQ(axisCodes, 24);  // and the three special codes: 27 values in all

  // Mostly near misses of valid codes: a wrong flag for the axis count, or a neighbour such as
  // 0x48 and 0x4b around 73 and 74. A loose mask or range test would let some of them through.
  const std::int32_t unknown[] = {
      0,          0x2012000 /* one-axis linear */, 0x2016000 /* one-axis fast linear */,
      0x4024200 /* two-axis home */, 0x6034200, 0x2010200 /* home without the profile */,
      0x4022100 /* continuous linear */, 0x2010001, 0x0A050000 /* five axes */,
      0x2020000 /* count and double count disagree */, 0x3000104, 0x48, 0x4b, -1};
  for (std::int32_t code : unknown) {
    EXPECT_EQ(CodeAxisCount(code), 0) << std::hex << code;
    EXPECT_FALSE(IsKnownCode(code)) << std::hex << code;
  }
}

ProgramStep StepWithCode(std::int32_t code) {
  ProgramStep step{};
  step.iCodeType = code;
  // A second value derived from the code, 3.5 for code 7, shows that the record's other fields
  // travel with it.
  step.dbDis[3] = code * 0.5;
  return step;
}

std::vector<std::int32_t> Codes(const CRecordArray<ProgramStep>& list) {
  std::vector<std::int32_t> codes;
  for (int i = 0; i < list.GetSize(); ++i) codes.push_back(list[i].iCodeType);
  return codes;
}

TEST(ProgramList, GrowsByAnEighthOfItsSizeAtLeastFourAtMost1024) {
  CRecordArray<ProgramStep> list;
  std::vector<int> allocations;
  for (int i = 0; i < 100; ++i) {
    list.Add(StepWithCode(i));
    // Notes a capacity only when it changes, so the list below is the sequence of reallocations.
    if (allocations.empty() || allocations.back() != list.GetAllocatedSize())
      allocations.push_back(list.GetAllocatedSize());
  }
  // The step is size / 8 rounded down, but at least 4: 36 / 8 = 4 gives 40, 40 / 8 = 5 gives 45,
  // and 97 / 8 = 12 gives 109.
  EXPECT_EQ(allocations, (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63,
                                           70, 78, 87, 97, 109}));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(list[i].dbDis[3], i * 0.5);

  CRecordArray<TrackSegment> big;
  // Sizing an empty array allocates exactly what is asked. The next Add would grow by 9000 / 8 =
  // 1125, which the upper bound cuts to 1024.
  big.SetSize(9000);
  EXPECT_EQ(big.GetAllocatedSize(), 9000);
  big.Add(TrackSegment{1, 2, 3, 4});
  EXPECT_EQ(big.GetAllocatedSize(), 9000 + 1024);
  EXPECT_EQ(big[9000].y2, 4);
}

TEST(ProgramList, NewElementsAreZeroEvenWhereOldOnesStood) {
  CRecordArray<ProgramStep> list;
  for (int i = 1; i <= 5; ++i) list.Add(StepWithCode(i));
  list.SetSize(2);
  // Growing back reuses the memory where steps 3 and 4 stood, so the new elements must be cleared
  // rather than just counted in.
  list.SetSize(4);
  EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{1, 2, 0, 0}));
  EXPECT_EQ(list[3].dbDis[3], 0.0);
  list.RemoveAt(0);
  list.SetSize(4);
  EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{2, 0, 0, 0}));
  list.InsertAt(6, StepWithCode(9));  // beyond the end: the gap is zero-filled
  EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{2, 0, 0, 0, 0, 0, 9}));
}

TEST(ProgramList, InsertAndRemoveShiftTheFollowingSteps) {
  CRecordArray<ProgramStep> list;
  for (int i = 1; i <= 4; ++i) list.Add(StepWithCode(i));  // fills the first four exactly
  list.InsertAt(1, StepWithCode(7), 2);
  EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{1, 7, 7, 2, 3, 4}));
  // The source lies in the part that shifts: after the shift slot 5 holds 3, so the value 4 has to
  // be copied out before anything moves.
  list.InsertAt(0, list[5]);  // an element of the list itself, while the list grows
  EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{4, 1, 7, 7, 2, 3, 4}));
  list.RemoveAt(2, 2);
  EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{4, 1, 2, 3, 4}));
  list.RemoveAt(3, 10);  // cut at the end
  EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{4, 1, 2}));
  // Index 3 equals the size and -1 lies below it; removing or setting there changes nothing, and
  // SetAt does not extend the list.
  list.RemoveAt(3);
  list.RemoveAt(-1);
  list.SetAt(3, StepWithCode(5));
  EXPECT_EQ(Codes(list), (std::vector<std::int32_t>{4, 1, 2}));
  list.SetAt(2, StepWithCode(5));
  EXPECT_EQ(list.GetUpperBound(), 2);
  EXPECT_EQ(list.GetAt(2).iCodeType, 5);
  // A full list adding an element of its own, so that it grows under the element.
  while (list.GetSize() < list.GetAllocatedSize()) list.Add(StepWithCode(0));
  // The list is full, so this Add moves to a new block; the argument refers into the old one and
  // must be copied before that is released.
  list.Add(list[0]);
  EXPECT_EQ(list[list.GetUpperBound()].iCodeType, 4);
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  // RemoveAll gives the memory back as well, whereas SetSize to a smaller size keeps old elements'
  // room for reuse.
  EXPECT_EQ(list.GetAllocatedSize(), 0);
  EXPECT_EQ(list.GetData(), nullptr);
}

TEST(ProgramListDeathTest, ElementOutsideTheArrayStopsTheProgram) {
  CRecordArray<ProgramStep> list;
  list.Add(StepWithCode(1));
  // EXPECT_DEATH runs the access in a child process and matches its error output, so the list here
  // survives for the next check. Reading outside the array ends the program, while RemoveAt and
  // SetAt ignore such an index.
  EXPECT_DEATH(list[1], "index 1 outside 0..0");
  EXPECT_DEATH(list.GetAt(-1), "outside");
}

}  // namespace
