// The program line text: the format of every code that has one, the speed each shows, the
// letters of the slots, the row of a code without a format, and the rows built from the edit
// record.
#include "ui/ProgramLineText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/SysParam.h"

namespace {

// A step whose four slots hold distinct values, so a line that takes the wrong field shows it:
// slot k distance 1+k, start-up speed 10+k, maximum speed 20+k, acceleration 30+k; axes 1-4.
ProgramStep Step(std::int32_t code, double delay = 0.0) {
  // Distances and speeds are whole numbers, so a row shows them with .00 and any wrong field is
  // easy to recognize: 11.00 can only be slot 1's start-up speed.
  ProgramStep step{};
  step.iCodeType = code;
  for (int k = 0; k < 4; ++k) {
    step.iAxes[k] = k + 1;
    step.dbDis[k] = 1 + k;
    step.dbLowSpd[k] = 10 + k;
    step.dbHighSpd[k] = 20 + k;
    step.dbAccSpd[k] = 30 + k;
  }
  step.dbDelayTime = delay;
  return step;
}

// Pairs a step with its exact row text; the step's own code selects the format.
struct LineCase {
  const char* what;
  ProgramStep step;
  const char* line;
};

// Works on a copy and returns it. The defaults repeat the axes that Step assigns, so a one-axis
// case names only the first.
ProgramStep WithAxes(ProgramStep step, int a0, int a1 = 2, int a2 = 3, int a3 = 4) {
  step.iAxes[0] = a0;
  step.iAxes[1] = a1;
  step.iAxes[2] = a2;
  step.iAxes[3] = a3;
  return step;
}

TEST(ProgramLineText, EveryFormattedCode) {
  // The maximum speed of 99 is a decoy: a constant-speed move must show the start-up speed, 20.
  // Axis 5 takes the letter A, as axes 1 to 4 print X, Y, Z, T and 5 to 8 print A, B, C, D.
  ProgramStep onAxis5 = WithAxes(Step(CODE_CON_PMOVE1, 1.0), 5);
  onAxis5.dbDis[0] = 12.5;
  onAxis5.dbLowSpd[0] = 20;
  onAxis5.dbHighSpd[0] = 99;
  ProgramStep xy = Step(CODE_FAST_PMOVE2, 0.5);
  xy.dbDis[0] = 10;
  xy.dbDis[1] = -5;
  xy.dbHighSpd[0] = xy.dbHighSpd[1] = 50;
  // An output step uses its first three axis fields for the numbers after C, P and S instead of
  // for axes.
  ProgramStep output = Step(CODE_OUTPUT);
  output.iAxes[0] = 1;
  output.iAxes[1] = 24;
  output.iAxes[2] = 0;
  // Each value rounds differently: 1.239 up to 1.24, the delay 0.126 to 0.13, and -0.004 to a zero
  // that keeps its minus sign.
  ProgramStep rounding = Step(CODE_CON_PMOVE1, 0.126);
  rounding.dbDis[0] = 1.239;
  rounding.dbLowSpd[0] = -0.004;

  const LineCase cases[] = {
      {"constant one axis shows the start-up speed", onAxis5, "G00 A12.50 FA20.00 M1.00"},
      {"fast one axis shows the maximum speed", Step(CODE_FAST_PMOVE1), "G00 X1.00 FX20.00 M0.00"},
      {"fast two axes", xy, "G00 X10.00 Y-5.00 FX50.00 FY50.00 M0.50"},
      {"constant two axes", Step(CODE_CON_PMOVE2), "G00 X1.00 Y2.00 FX10.00 FY11.00 M0.00"},
      {"constant three axes", Step(CODE_CON_PMOVE3),
       "G00 X1.00 Y2.00 Z3.00 FX10.00 FY11.00 FZ12.00 M0.00"},
      {"fast three axes", Step(CODE_FAST_PMOVE3),
       "G00 X1.00 Y2.00 Z3.00 FX20.00 FY21.00 FZ22.00 M0.00"},
      {"constant four axes on card 2", WithAxes(Step(CODE_CON_PMOVE4), 5, 6, 7, 8),
       "G00 A1.00 B2.00 C3.00 D4.00 FA10.00 FB11.00 FC12.00 FD13.00 M0.00"},
      {"fast four axes", Step(CODE_FAST_PMOVE4, 2),
       "G00 X1.00 Y2.00 Z3.00 T4.00 FX20.00 FY21.00 FZ22.00 FT23.00 M2.00"},
      {"constant linear two axes: slot 0's start-up speed", Step(CODE_CON_LINE2),
       "G01 X1.00 Y2.00 F10.00 M0.00"},
      {"fast linear two axes", Step(CODE_FAST_LINE2), "G01 X1.00 Y2.00 F20.00 M0.00"},
      {"constant linear three axes", Step(CODE_CON_LINE3), "G01 X1.00 Y2.00 Z3.00 F10.00 M0.00"},
      {"fast linear three axes: only slot 0's maximum speed", Step(CODE_FAST_LINE3),
       "G01 X1.00 Y2.00 Z3.00 F20.00 M0.00"},
      {"constant linear four axes", Step(CODE_CON_LINE4),
       "G01 X1.00 Y2.00 Z3.00 T4.00 F10.00 M0.00"},
      {"fast linear four axes", Step(CODE_FAST_LINE4), "G01 X1.00 Y2.00 Z3.00 T4.00 F20.00 M0.00"},
      {"home one axis", Step(CODE_HOME1), "G29 X00 M0.00"},
      {"home on axis 8 with a delay", WithAxes(Step(CODE_HOME1, 1.5), 8), "G29 D00 M1.50"},
      {"output switch", output, "M09 C1 P24 S0 M0.00"},
      {"axis 0 and 9 print no letter", WithAxes(Step(CODE_CON_PMOVE2), 0, 9),
       "G00 1.00 2.00 F10.00 F11.00 M0.00"},
      {"negative axis prints no letter", WithAxes(Step(CODE_HOME1), -1), "G29 00 M0.00"},
      {"two decimals", rounding, "G00 X1.24 FX-0.00 M0.13"},
  };
  for (const LineCase& c : cases) {
    // Starts with other text, so success requires that the row replaces it rather than being
    // appended.
    std::string text = "unchanged";
    EXPECT_TRUE(FormatProgramLine(c.step, c.step.iCodeType, text)) << c.what;
    EXPECT_EQ(text, c.line) << c.what;
  }
}

TEST(ProgramLineText, NumbersHaveTwoDecimalsWithTypedHalvesAwayFromZero) {
  struct Case {
    double value;
    const char* shown;
  };
  // A plain "%.2f" rounds the stored binary value, so 1.005, held slightly below the half, would
  // print as 1.00. The row must show 1.01, as someone who typed 1.005 expects.
  const Case cases[] = {
      // Halves as typed, whether the double holds them exactly (0.125) or just below (1.005,
      // 2.675, 0.145) or just above (0.135): away from zero.
      {0.125, "0.13"},
      {-0.125, "-0.13"},
      {0.625, "0.63"},
      {0.005, "0.01"},
      {-0.005, "-0.01"},
      {1.005, "1.01"},
      {-1.005, "-1.01"},
      {2.675, "2.68"},
      {0.145, "0.15"},
      {0.135, "0.14"},
      {9.995, "10.00"},
      {-99.995, "-100.00"},
      {123456789.995, "123456790.00"},
      // No half: as "%.2f" shows them.
      {0.0, "0.00"},
      {-0.0, "-0.00"},
      {-0.004, "-0.00"},
      {1.239, "1.24"},
      {0.1249, "0.12"},
      {0.12500001, "0.13"},
      {1.0049999, "1.00"},
      {0.1 + 0.2, "0.30"},
      {-7.0 / 3.0, "-2.33"},
      {12.5, "12.50"},
      // Held exactly, but its shortest decimal is ...000.1: not a value typed as a half.
      {1e15 + 0.125, "1000000000000000.12"},
      {1e300, nullptr},
  };
  for (const Case& c : cases) {
    // A home step shows a single number, its delay, which isolates the rounding from the rest of
    // the line.
    ProgramStep step = Step(CODE_HOME1, c.value);
    std::string text;
    ASSERT_TRUE(FormatProgramLine(step, CODE_HOME1, text));
    // Large enough for 1e300, which prints 301 digits before the point. That case has no literal
    // text, so its expected row is built with "%.2f" instead.
    char expected[512];
    if (c.shown) std::snprintf(expected, sizeof expected, "G29 X00 M%s", c.shown);
    else std::snprintf(expected, sizeof expected, "G29 X00 M%.2f", c.value);
    EXPECT_EQ(text, expected) << c.value;
  }
  // Every field of a line is rounded the same way.
  ProgramStep xy = Step(CODE_FAST_PMOVE2, 0.625);
  // Covers distances, speeds and the delay in one row, with halves on both sides of zero: 0.015
  // becomes 0.02 and -0.125 becomes -0.13.
  xy.dbDis[0] = 0.125;
  xy.dbDis[1] = -0.125;
  xy.dbHighSpd[0] = 2.675;
  xy.dbHighSpd[1] = 0.015;
  std::string text;
  ASSERT_TRUE(FormatProgramLine(xy, CODE_FAST_PMOVE2, text));
  EXPECT_EQ(text, "G00 X0.13 Y-0.13 FX2.68 FY0.02 M0.63");
}

TEST(ProgramLineText, CodesWithoutAFormatGetANoteRow) {
  // The number is printed as unsigned 32-bit hexadecimal in capitals without leading zeros, so -1
  // appears as 0xFFFFFFFF and 0 as 0x0.
  struct Case {
    std::int32_t code;
    const char* english;
    const char* chinese;
  } cases[] = {
      {CODE_ARC_CON, "(code 0x49: no line text)", "(代码 0x49：无行文本)"},
      {CODE_ARC_FAST, "(code 0x4A: no line text)", "(代码 0x4A：无行文本)"},
      {CODE_CON_VMOVE1, "(code 0x2010100: no line text)", "(代码 0x2010100：无行文本)"},
      {CODE_FAST_VMOVE4, "(code 0x8044100: no line text)", "(代码 0x8044100：无行文本)"},
      {CODE_HOME4, "(code 0x8044200: no line text)", "(代码 0x8044200：无行文本)"},
      {0, "(code 0x0: no line text)", "(代码 0x0：无行文本)"},
      {-1, "(code 0xFFFFFFFF: no line text)", "(代码 0xFFFFFFFF：无行文本)"},
  };
  for (const Case& c : cases) {
    ProgramStep step = Step(c.code);
    std::string text = "unchanged";
    // On failure the formatter returns false and leaves the caller's string untouched; the note
    // comes from ProgramRowText alone.
    EXPECT_FALSE(FormatProgramLine(step, c.code, text)) << std::hex << c.code;
    EXPECT_EQ(text, "unchanged");
    g_nLangVer = 0;
    EXPECT_EQ(ProgramRowText(step, c.code), c.english);
    g_nLangVer = 1;
    EXPECT_EQ(ProgramRowText(step, c.code), c.chinese);
  }
  // An unknown language gets the English note, and a code that has a format gives the same row as
  // in language 0.
  g_nLangVer = 7;
  EXPECT_EQ(ProgramRowText(Step(CODE_ARC_CON), CODE_ARC_CON), "(code 0x49: no line text)");
  EXPECT_EQ(ProgramRowText(Step(CODE_HOME1), CODE_HOME1), "G29 X00 M0.00");
  // These tests have no fixture to reset globals, so the language is put back by hand for whatever
  // runs next.
  g_nLangVer = 0;
}

TEST(ProgramLineText, AddAppendsOneRowPerStepFromTheEditRecordByTheCodeGiven) {
  g_ProgramLines.ResetContent();
  g_EditStep = Step(CODE_FAST_PMOVE1);
  // The numbers come from the edit record while the argument picks the format. The record stays
  // the same over the three calls, so only the speed shown changes, 20.00 and then 10.00, until a
  // code without a format gives the note.
  AddProgramLineText(g_EditStep.iCodeType);
  AddProgramLineText(CODE_CON_PMOVE1);  // the code given decides, not the record's
  AddProgramLineText(CODE_ARC_FAST);
  EXPECT_EQ(g_ProgramLines.Rows(),
            (std::vector<std::string>{"G00 X1.00 FX20.00 M0.00", "G00 X1.00 FX10.00 M0.00",
                                      "(code 0x4A: no line text)"}));
  g_ProgramLines.ResetContent();
}

TEST(ProgramLines, RowsFollowListBoxIndexing) {
  // Indexes start at 0. Adding or inserting returns the new row's index, deleting returns the
  // number of rows left, and a bad index gives -1.
  CProgramLines lines;
  EXPECT_EQ(lines.AddString("a"), 0);
  EXPECT_EQ(lines.AddString("c"), 1);
  EXPECT_EQ(lines.InsertString(1, "b"), 1);
  // Index -1 means append: three rows exist, so the new one gets index 3. Other negative indexes
  // and those beyond the end are refused.
  EXPECT_EQ(lines.InsertString(-1, "d"), 3);
  EXPECT_EQ(lines.InsertString(5, "x"), -1);
  EXPECT_EQ(lines.InsertString(-2, "x"), -1);
  lines.SetString(3, "e");
  // There is no row 4, so this call changes nothing and reports nothing.
  lines.SetString(4, "x");
  EXPECT_EQ(lines.Rows(), (std::vector<std::string>{"a", "b", "c", "e"}));
  EXPECT_EQ(lines.DeleteString(3), 3);  // the last row
  EXPECT_EQ(lines.DeleteString(3), -1);
  EXPECT_EQ(lines.DeleteString(-1), -1);
  EXPECT_EQ(lines.DeleteString(0), 2);
  EXPECT_EQ(lines.Rows(), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(lines.GetText(1), "c");
  // Asking for a row past the end gives an empty string.
  EXPECT_EQ(lines.GetText(2), "");
  lines.ResetContent();
  EXPECT_EQ(lines.GetCount(), 0);
}

TEST(ProgramLines, RowsKeepTheirTextsThroughManyChangesAndLongTexts) {
  CProgramLines lines;
  // Rows that fill several blocks, then replaced and deleted until the kept texts are stored
  // anew more than once.
  auto text = [](int i, int size) { return std::to_string(i) + std::string(static_cast<size_t>(size), 'x'); };
  for (int i = 0; i < 3000; ++i) lines.AddString(text(i, 900));
  for (int i = 0; i < 3000; i += 2) lines.SetString(i, text(i, 3));
  // Runs from the highest index down, because a deletion shifts only the rows after it and the
  // indexes still to come stay valid. It removes 2999, 2996 and so on to 2, which is 1000 rows.
  for (int i = 2999; i >= 0; i -= 3) lines.DeleteString(i);
  ASSERT_EQ(lines.GetCount(), 2000);
  int row = 0;
  for (int i = 0; i < 3000; ++i) {
    // Skips the deleted originals. The others keep their order, with 3 filler characters where the
    // row was replaced (even numbers) and 900 where it was not.
    if (i % 3 == 2) continue;
    EXPECT_EQ(lines.GetText(row), text(i, i % 2 == 0 ? 3 : 900)) << i;
    ++row;
  }
  // A text is kept up to 65535 bytes.
  lines.ResetContent();
  // The text is cut to its first 65535 bytes, and the row added after it must come back whole.
  lines.AddString(std::string(70000, 'y'));
  lines.AddString("after");
  EXPECT_EQ(lines.GetText(0), std::string(65535, 'y'));
  EXPECT_EQ(lines.GetText(1), "after");
}

}  // namespace
