// Program files: the bytes written, reading back field for field, the forward search and the
// stored count deciding the steps, refusing a count beyond the maximum, and the paths of Open,
// Save and Save As.
#include "ui/ProgramFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/ConfigFile.h"
#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "core/tests/ChildProcess.h"
#include "core/tests/TestFolder.h"
#include "platform/win32/MessageBoxRecorder.h"
#include "ui/ProgramLineText.h"

namespace {

// Compares raw bytes, so the match is stricter than == on the fields: 0.0 and -0.0 count as
// different. Values must therefore come back from a file bit for bit, which is why most tests use
// numbers that six decimals hold exactly, such as 1.5 or -3.
bool SameStep(const ProgramStep& a, const ProgramStep& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Copies the global list into a vector, so that a program can be kept and compared after the list
// itself has been refilled.
std::vector<ProgramStep> Program() {
  std::vector<ProgramStep> steps;
  for (int i = 0; i < g_ProgramList.GetSize(); ++i) steps.push_back(g_ProgramList[i]);
  return steps;
}

// Fills the step list and the text rows in parallel, one row per step, each built from the step's
// own code. The edit record, the track segments and both paths stay as they are, so tests that
// need them set them separately.
void SetProgram(const std::vector<ProgramStep>& steps) {
  g_ProgramList.RemoveAll();
  g_ProgramLines.ResetContent();
  for (const ProgramStep& step : steps) {
    g_ProgramList.Add(step);
    g_ProgramLines.AddString(ProgramRowText(step, step.iCodeType));
  }
}

// A step with a different value in every field.
ProgramStep Distinct(std::int32_t code, double base) {
  ProgramStep step{};
  step.iCodeType = code;
  step.dbDelayTime = base + 0.5;
  for (int j = 0; j < 4; ++j) {
    step.iAxes[j] = j + 1;
    // Distances are negative to bring signs into the file and the row texts. With base 0, slot 0
    // becomes -(0 + 0) = -0.0, which the writer stores as -0.000000.
    step.dbDis[j] = -(base + j);
    step.dbLowSpd[j] = base + 10 + j;
    step.dbHighSpd[j] = base + 20 + j;
    step.dbAccSpd[j] = base + 30 + j;
  }
  return step;
}

// The 22 lines that the writer gives step i.
std::vector<std::string> StepLines(int i, const ProgramStep& s) {
  // The order matters because the reader searches forward only: code at index 0, delay at index 1,
  // then five lines for each of the four slots, 2 + 4 * 5 = 22 in all. Tests that swap, blank or
  // erase a line rely on these positions.
  std::string n = std::to_string(i);
  // Numbers go through the same formatter as the config file class, so a comparison with these
  // lines checks keys and order. The literal strings searched for in the tests pin the number
  // format itself.
  auto d = [](double v) { return CConfigFile::FormatDouble(v); };
  std::vector<std::string> lines = {"[iCodeType[" + n + "]]=" + std::to_string(s.iCodeType),
                                    "[dbDelayTime[" + n + "]]=" + d(s.dbDelayTime)};
  for (int j = 0; j < 4; ++j) {
    // The step number and the slot digit are joined with nothing between them: step 12, slot 3
    // gives 123.
    std::string key = n + std::to_string(j) + "]]=";
    lines.push_back("[dbLowSpd[" + key + d(s.dbLowSpd[j]));
    lines.push_back("[dbHighSpd[" + key + d(s.dbHighSpd[j]));
    lines.push_back("[dbAccSpd[" + key + d(s.dbAccSpd[j]));
    lines.push_back("[iAxes[" + key + std::to_string(s.iAxes[j]));
    lines.push_back("[dbDis[" + key + d(s.dbDis[j]));
  }
  return lines;
}

// The terminator follows every line, the last one included, and an empty string becomes a blank
// line. Passing another terminator gives the same content with different line ends.
std::string Join(const std::vector<std::string>& lines, const char* end = "\r\n") {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

// The count is text rather than a number, so that a test can also store an empty, negative,
// non-numeric or oversized one.
std::vector<std::string> Header(const std::string& count) {
  return {"", "[Command Save]", "", "[CommandNo]=" + count};
}

// The commands under test work on global variables, so each test must start from a known state and
// leave none behind. The fixture clears them on both sides and gives every test its own folder and
// message box recorder.
class ProgramFileTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // Static and free of the fixture's members, so it clears only globals: recorded boxes and files
  // on disk remain. The loop over hand-made files calls it again before each case.
  static void Reset() {
    g_ProgramList.RemoveAll();
    g_ProgramLines.ResetContent();
    g_TrackSegments.RemoveAll();
    g_EditStep = ProgramStep{};
    g_strShownFile.clear();
    g_strSavePath.clear();
    // Language 0 gives the English texts that most expected strings use.
    g_nLangVer = 0;
  }

  // Writes the file and opens it through the Open command.
  void OpenText(const std::string& bytes) {
    WriteWholeFile(m_path, bytes);
    OpenProgram(m_path);
  }

  // Must be declared before m_path, whose initializer asks this folder for a file name; members
  // are initialized in order of declaration.
  TestFolder m_folder;
  std::string m_path = m_folder.File("program.vxq");
  // Records the message boxes instead of leaving them to a user, so tests can check how many
  // appeared and with what text.
  win32::MessageBoxRecorder m_boxes;
};

TEST_F(ProgramFileTest, WritesTheHeaderAndTwentyTwoKeysPerStepInOrder) {
  ProgramStep first = Distinct(CODE_CON_PMOVE1, 1);
  ProgramStep second = Distinct(CODE_FAST_LINE3, 2);
  // Replaces the 2.5 from Distinct to give a value below one, whose leading zero and six decimals
  // are checked as literal text further down.
  second.dbDelayTime = 0.5;
  SetProgram({first, second});
  ASSERT_EQ(WriteProgramFile(m_path), 0);

  std::vector<std::string> expected = Header("2");
  for (const std::string& line : StepLines(0, first)) expected.push_back(line);
  for (const std::string& line : StepLines(1, second)) expected.push_back(line);
  std::string bytes = ReadWholeFile(m_path);
  EXPECT_EQ(bytes, Join(expected));
  // Two steps give 4 header lines and 44 step lines, 48 in all. The header's 4 include its two
  // blank ones.
  EXPECT_EQ(SplitCrLf(bytes).size(), 4u + 22u * 2u);
  // Codes are stored in decimal: 33619968 is 0x2010000.
  EXPECT_NE(bytes.find("\r\n[iCodeType[0]]=33619968\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\n[dbDelayTime[1]]=0.500000\r\n"), std::string::npos);
  EXPECT_TRUE(SameStep(g_EditStep, second));  // the last step handled
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ProgramFileTest, EmptyProgramWritesTheHeaderWithCountZero) {
  // SetUp has emptied the list, so this writes a program without steps. That is a valid save, not
  // an error: the count line is still present and says 0.
  ASSERT_EQ(WriteProgramFile(m_path), 0);
  EXPECT_EQ(ReadWholeFile(m_path), "\r\n[Command Save]\r\n\r\n[CommandNo]=0\r\n");
}

TEST_F(ProgramFileTest, StepAndSlotRunTogetherInTheKeys) {
  // Thirteen steps are the fewest that include index 12, where the step number has two digits. A
  // slot is always one digit from 0 to 3, so the last digit of a key is the slot and the digits
  // before it are the step.
  std::vector<ProgramStep> steps(13, Distinct(CODE_CON_PMOVE4, 0));
  steps[12].dbDis[3] = 7.25;
  SetProgram(steps);
  ASSERT_EQ(WriteProgramFile(m_path), 0);
  std::string bytes = ReadWholeFile(m_path);
  EXPECT_NE(bytes.find("\r\n[dbDis[123]]=7.250000\r\n"), std::string::npos);
  // Negative zero keeps its sign in the file.
  EXPECT_NE(bytes.find("\r\n[dbDis[00]]=-0.000000\r\n"), std::string::npos);

  // Emptying the program first means that the 13 steps found afterwards can only come from the
  // file.
  SetProgram({});
  OpenProgram(m_path);
  ASSERT_EQ(g_ProgramList.GetSize(), 13);
  EXPECT_EQ(g_ProgramList[12].dbDis[3], 7.25);
  EXPECT_EQ(g_ProgramList[1].dbDis[3], -3);  // step 1 slot 3 is [dbDis[13]], not step 13
}

TEST_F(ProgramFileTest, SavedProgramOpensAgainFieldForFieldWithTheSameLines) {
  ProgramStep point = Distinct(CODE_FAST_PMOVE2, 0.1234567);  // doubles keep six decimals
  point.iAxes[0] = 5;
  ProgramStep output = Distinct(CODE_OUTPUT, 3);
  output.iAxes[0] = 1;
  output.iAxes[1] = 24;
  output.iAxes[2] = 0;
  SetProgram({point, output});
  // The rows are taken before the save and compared with those rebuilt by the open. They can match
  // although the stored doubles were rounded, because rows show two decimals: 0.1234567 and
  // 0.123457 both appear as 0.12.
  std::vector<std::string> lines = g_ProgramLines.Rows();
  // Gives the list one segment, so that the size 0 checked after the open is not just its starting
  // value.
  g_TrackSegments.Add(TrackSegment{1, 2, 3, 4});
  SaveProgramAs(m_path);

  // Puts a different one-step program in place, so anything the open failed to replace would show
  // up in the comparisons.
  SetProgram({Distinct(CODE_ARC_CON, 9)});
  OpenProgram(m_path);
  EXPECT_EQ(g_strShownFile, m_path);
  EXPECT_EQ(g_TrackSegments.GetSize(), 0);
  ASSERT_EQ(g_ProgramList.GetSize(), 2);
  // Holds what six decimals leave of the first step: the delay 0.1234567 + 0.5 = 0.6234567 is
  // stored as 0.623457. The doubles are compared with EXPECT_DOUBLE_EQ, since 20.123457 + j
  // computed here may differ in its last bits from the value parsed from text.
  ProgramStep rounded = point;
  rounded.dbDelayTime = 0.623457;
  for (int j = 0; j < 4; ++j) {
    rounded.dbDis[j] = -(0.123457 + j);
    rounded.dbLowSpd[j] = 10.123457 + j;
    rounded.dbHighSpd[j] = 20.123457 + j;
    rounded.dbAccSpd[j] = 30.123457 + j;
  }
  for (int j = 0; j < 4; ++j) {
    EXPECT_DOUBLE_EQ(g_ProgramList[0].dbDis[j], rounded.dbDis[j]);
    EXPECT_DOUBLE_EQ(g_ProgramList[0].dbLowSpd[j], rounded.dbLowSpd[j]);
    EXPECT_DOUBLE_EQ(g_ProgramList[0].dbHighSpd[j], rounded.dbHighSpd[j]);
    EXPECT_DOUBLE_EQ(g_ProgramList[0].dbAccSpd[j], rounded.dbAccSpd[j]);
    EXPECT_EQ(g_ProgramList[0].iAxes[j], point.iAxes[j]);
  }
  EXPECT_EQ(g_ProgramList[0].iCodeType, point.iCodeType);
  EXPECT_DOUBLE_EQ(g_ProgramList[0].dbDelayTime, rounded.dbDelayTime);
  EXPECT_TRUE(SameStep(g_ProgramList[1], output));
  // Reading goes through the edit record, which afterwards still holds the last step of the file.
  EXPECT_TRUE(SameStep(g_EditStep, output));
  EXPECT_EQ(g_ProgramLines.Rows(), lines);
  EXPECT_EQ(lines[0], "G00 A-0.12 Y-1.12 FA20.12 FY21.12 M0.62");
  EXPECT_EQ(lines[1], "M09 C1 P24 S0 M3.50");
  EXPECT_EQ(m_boxes.Count(), 0u);
}

// What opening a hand-made file gives. Before each open the edit record holds the marker step,
// so a field that the file does not set shows the marker's value.
TEST_F(ProgramFileTest, StoredCountDecidesTheStepsAndTheSearchRunsForward) {
  const ProgramStep marker = Distinct(CODE_ARC_FAST, 100);
  const ProgramStep a = Distinct(CODE_CON_PMOVE1, 1);
  const ProgramStep b = Distinct(CODE_FAST_PMOVE4, 2);
  auto body = [](std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  };
  // The steps without a header, so that the cases can put the count line before them, after them,
  // or leave it out.
  std::vector<std::string> twoSteps = body(StepLines(0, a), StepLines(1, b));
  std::vector<std::string> swapped = twoSteps;
  std::swap(swapped[0], swapped[1]);  // dbDelayTime[0] before iCodeType[0]
  std::vector<std::string> emptyValue = twoSteps;
  // The key is still present, so the search finds it and goes on from there. Only this field keeps
  // its former value, and every later key is read as usual.
  emptyValue[1] = "[dbDelayTime[0]]=";
  std::vector<std::string> missingSlotKey = twoSteps;
  missingSlotKey.erase(missingSlotKey.begin() + 6);  // [iAxes[00]]

  ProgramStep aWithMarkerDelay = a;
  aWithMarkerDelay.dbDelayTime = marker.dbDelayTime;
  // The search for iCodeType[0] passes over the delay line that now stands before it. The delay is
  // then looked for behind that point and not found, and no later key is found either. Step 1
  // therefore repeats the record as step 0 left it: the code from the file, all else from the
  // marker.
  ProgramStep codeOnly = marker;
  codeOnly.iCodeType = a.iCodeType;
  // Slot 0's three speeds still come from the file, while the distances and the other slots'
  // speeds stay the marker's. Axis numbers cannot tell the two apart, because Distinct gives 1 to
  // 4 to both steps.
  ProgramStep aUntilAxes = marker;
  aUntilAxes.iCodeType = a.iCodeType;
  aUntilAxes.dbDelayTime = a.dbDelayTime;
  aUntilAxes.dbLowSpd[0] = a.dbLowSpd[0];
  aUntilAxes.dbHighSpd[0] = a.dbHighSpd[0];
  aUntilAxes.dbAccSpd[0] = a.dbAccSpd[0];

  // Each case pairs the lines of a file with the exact program it must give. The count decides how
  // many steps are added, and the record is not cleared between steps, so a step with no keys of
  // its own repeats the one before it.
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<ProgramStep> steps;
  } cases[] = {
      {"two steps", body(Header("2"), twoSteps), {a, b}},
      {"no count line", twoSteps, {}},
      {"count 0", body(Header("0"), twoSteps), {}},
      {"count -3", body(Header("-3"), twoSteps), {}},
      {"count without digits", body(Header("two"), twoSteps), {}},
      {"empty count", body(Header(""), twoSteps), {}},
      {"count 3 with two stored: the third a copy of the second", body(Header("3"), twoSteps),
       {a, b, b}},
      {"count 1 of two stored", body(Header("1"), twoSteps), {a}},
      {"keys of step 0 out of order lose those keys and all later ones",
       body(Header("2"), swapped), {codeOnly, codeOnly}},
      {"a missing key loses the rest", body(Header("2"), missingSlotKey),
       {aUntilAxes, aUntilAxes}},
      {"an empty value keeps the record's field", body(Header("2"), emptyValue),
       {aWithMarkerDelay, b}},
      {"the count after the steps: every step a copy of the record",
       body(twoSteps, Header("2")), {marker, marker}},
      {"no steps stored", Header("2"), {marker, marker}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    // Has to follow Reset, which clears the edit record.
    g_EditStep = marker;
    OpenText(Join(c.lines));
    std::vector<ProgramStep> steps = Program();
    ASSERT_EQ(steps.size(), c.steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i)
      EXPECT_TRUE(SameStep(steps[i], c.steps[i])) << "step " << i;
    // Whatever the file lacks, the list and the rows must stay in step, with each row's text made
    // from the step at the same index.
    ASSERT_EQ(g_ProgramLines.GetCount(), static_cast<int>(steps.size()));
    for (std::size_t i = 0; i < steps.size(); ++i)
      EXPECT_EQ(g_ProgramLines.GetText(static_cast<int>(i)),
                ProgramRowText(steps[i], steps[i].iCodeType));
    // A file without a usable count still counts as opened: the program becomes empty, the path is
    // shown and no box appears.
    EXPECT_EQ(g_strShownFile, m_path);
    EXPECT_EQ(m_boxes.Count(), 0u);
  }
}

TEST_F(ProgramFileTest, LinesEndedByLineFeedAloneReadTheSame) {
  const ProgramStep a = Distinct(CODE_HOME1, 1);
  std::vector<std::string> lines = Header("1");
  for (const std::string& line : StepLines(0, a)) lines.push_back(line);
  // The same lines with "\n" as the only terminator, where the writer uses "\r\n".
  OpenText(Join(lines, "\n"));
  ASSERT_EQ(g_ProgramList.GetSize(), 1);
  EXPECT_TRUE(SameStep(g_ProgramList[0], a));
}

TEST_F(ProgramFileTest, ValuesEnterUnchecked) {
  // A code with no line format, axis numbers outside 1 to 8 and a negative speed must survive a
  // write and a read unchanged, since neither direction checks ranges.
  ProgramStep odd = Distinct(12345, 1);
  odd.iAxes[0] = 99;
  odd.iAxes[1] = -7;
  odd.dbLowSpd[2] = -1e9;
  SetProgram({odd});
  ASSERT_EQ(WriteProgramFile(m_path), 0);
  SetProgram({});
  OpenProgram(m_path);
  ASSERT_EQ(g_ProgramList.GetSize(), 1);
  EXPECT_TRUE(SameStep(g_ProgramList[0], odd));
  // The unknown code still gets its row, in hexadecimal: 12345 is 0x3039.
  EXPECT_EQ(g_ProgramLines.GetText(0), "(code 0x3039: no line text)");
}

TEST_F(ProgramFileTest, CountAboveTheMaximumIsRefusedAndChangesNothing) {
  const ProgramStep kept = Distinct(CODE_CON_PMOVE1, 1);
  const ProgramStep edit = Distinct(CODE_FAST_PMOVE1, 2);
  // The limit is exceeded by one, by a large count, and by one that does not fit an int. Language
  // 1 gives the Chinese text, and the unknown language 5 falls back to the text of language 0.
  struct Case {
    std::string count;
    int language;
    std::string text;
  } cases[] = {
      {std::to_string(kMaxProgramSteps + 1), 0,
       "Error:The program file has 1000001 steps, but a program holds at most 1000000 steps; "
       "the file was not opened!"},
      {"2000000000", 1,
       "错误：程序文件的步数 2000000000 太多，程序最多只能有 1000000 步，文件未打开!"},
      {"99999999999999", 0,  // held at the largest int
       "Error:The program file has 2147483647 steps, but a program holds at most 1000000 steps; "
       "the file was not opened!"},
      {"2000000000", 5, TooManyStepsText(2000000000, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // The state is set up anew for each case with values that differ from the file's single home
    // step, so even a partly applied open would be noticed.
    SetProgram({kept});
    g_TrackSegments.RemoveAll();
    g_TrackSegments.Add(TrackSegment{1, 2, 3, 4});
    g_EditStep = edit;
    g_strShownFile = "earlier.vxq";
    g_nLangVer = c.language;
    m_boxes.Clear();
    std::vector<std::string> lines = Header(c.count);
    for (const std::string& line : StepLines(0, Distinct(CODE_HOME1, 3))) lines.push_back(line);
    OpenText(Join(lines));

    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Last().text, c.text);
    EXPECT_EQ(m_boxes.Last().buttons, MB_OK);
    ASSERT_EQ(g_ProgramList.GetSize(), 1);
    EXPECT_TRUE(SameStep(g_ProgramList[0], kept));
    EXPECT_EQ(g_ProgramLines.Rows(), std::vector<std::string>{"G00 X-1.00 FX11.00 M1.50"});
    EXPECT_EQ(g_TrackSegments.GetSize(), 1);
    EXPECT_TRUE(SameStep(g_EditStep, edit));
    EXPECT_EQ(g_strShownFile, "earlier.vxq");
    // The shared config file object must be closed on refusal too, not only after a complete read.
    EXPECT_FALSE(g_ConfigFile.IsOpen());
  }
}

// The limit itself is allowed and only a greater count is refused. The file stores a count but no
// steps, so each of them is a copy of the edit record, and the last list entry and row can be
// checked against it.
TEST_F(ProgramFileTest, CountAtTheMaximumOpensThatManySteps) {
  g_EditStep = Distinct(CODE_CON_LINE2, 1);
  OpenText(Join(Header(std::to_string(kMaxProgramSteps))));
  EXPECT_EQ(m_boxes.Count(), 0u);
  ASSERT_EQ(g_ProgramList.GetSize(), kMaxProgramSteps);
  ASSERT_EQ(g_ProgramLines.GetCount(), kMaxProgramSteps);
  EXPECT_TRUE(SameStep(g_ProgramList[kMaxProgramSteps - 1], g_EditStep));
  EXPECT_EQ(g_ProgramLines.GetText(kMaxProgramSteps - 1), "G01 X-1.00 Y-2.00 F11.00 M1.50");
}

TEST_F(ProgramFileTest, FileThatCannotBeOpenedShowsTheBoxAndChangesNothing) {
  const ProgramStep kept = Distinct(CODE_CON_PMOVE1, 1);
  const ProgramStep edit = Distinct(CODE_FAST_PMOVE1, 2);
  // The program, a segment, the edit record and both paths get recognizable values first, so
  // clearing any of them before the file is known to be readable would fail a check below.
  SetProgram({kept});
  g_TrackSegments.Add(TrackSegment{1, 2, 3, 4});
  g_EditStep = edit;
  g_strShownFile = "shown.vxq";
  g_strSavePath = "saved.vxq";
  const std::string missing = m_folder.File("missing.vxq");
  EXPECT_EQ(OpenProgram(missing), 1);
  ASSERT_EQ(m_boxes.Count(), 1u);
  EXPECT_EQ(m_boxes.Last().text,
            "Open config file " + missing + "failed! System will take default value.");
  ASSERT_EQ(g_ProgramList.GetSize(), 1);
  EXPECT_TRUE(SameStep(g_ProgramList[0], kept));
  EXPECT_EQ(g_ProgramLines.Rows(), std::vector<std::string>{"G00 X-1.00 FX11.00 M1.50"});
  EXPECT_EQ(g_TrackSegments.GetSize(), 1);
  EXPECT_TRUE(SameStep(g_EditStep, edit));
  EXPECT_EQ(g_strShownFile, "shown.vxq");
  EXPECT_EQ(g_strSavePath, "saved.vxq");
}

// The operator's commands in turn, each row checked after its command: which file Save writes,
// what the status bar shows, and that an Open makes the opened file the one Save writes.
TEST_F(ProgramFileTest, SaveSaveAsAndOpenKeepThePathsOfTheShownFile) {
  enum Command { kSteps, kSave, kSaveAs, kOpen };
  struct Row {
    const char* what;
    Command command;
    const char* file;  // "a", "b", "missing", "big"; null: the dialog is cancelled
    int steps;         // kSteps: the program the operator now has
    bool asks;         // Save ran its dialog
    const char* save;  // g_strSavePath after the command, by file name
    const char* shown;
    int program;       // steps in the program after the command
    int aCount, bCount;  // steps stored in a.vxq and b.vxq (-1: no file)
    size_t boxes;
  };
  // The rows form one sequence on shared state, so their order matters and a new row changes what
  // later rows must expect. Save As moves only the shown path: after writing b, Save still writes
  // a and shows a again. A successful Open moves both paths. Where Save must not ask, the row
  // names a different file, so wrongly using the dialog's answer would change that file's stored
  // count.
  const Row rows[] = {
      {"a new program", kSteps, nullptr, 1, false, "", "", 1, -1, -1, 0},
      {"Save asks once and writes a", kSave, "a", 0, true, "a", "a", 1, 1, -1, 0},
      {"the program grows", kSteps, nullptr, 2, false, "a", "a", 2, 1, -1, 0},
      {"Save writes a without asking", kSave, "b", 0, false, "a", "a", 2, 2, -1, 0},
      {"the program grows", kSteps, nullptr, 3, false, "a", "a", 3, 2, -1, 0},
      {"Save As writes b and shows it", kSaveAs, "b", 0, false, "a", "b", 3, 2, 3, 0},
      {"Save still writes a", kSave, "b", 0, false, "a", "a", 3, 3, 3, 0},
      {"another program", kSteps, nullptr, 1, false, "a", "a", 1, 3, 3, 0},
      {"Save As writes b again", kSaveAs, "b", 0, false, "a", "b", 1, 3, 1, 0},
      {"Open a", kOpen, "a", 0, false, "a", "a", 3, 3, 1, 0},
      {"Open b", kOpen, "b", 0, false, "b", "b", 1, 3, 1, 0},
      {"the program grows", kSteps, nullptr, 4, false, "b", "b", 4, 3, 1, 0},
      {"Save after Open writes the opened file, not a", kSave, "a", 0, false, "b", "b", 4, 3, 4, 0},
      {"the program grows", kSteps, nullptr, 5, false, "b", "b", 5, 3, 4, 0},
      {"an Open that fails keeps program and paths", kOpen, "missing", 0, false, "b", "b", 5, 3, 4, 1},
      {"Save after the failed Open writes the whole program to b", kSave, "a", 0, false, "b", "b", 5, 3, 5, 0},
      {"a refused count keeps program and paths", kOpen, "big", 0, false, "b", "b", 5, 3, 5, 1},
      {"Open cancelled", kOpen, nullptr, 0, false, "b", "b", 5, 3, 5, 0},
      {"Save As cancelled clears the shown path only", kSaveAs, nullptr, 0, false, "b", "", 5, 3, 5, 0},
      {"Save writes b and shows it again", kSave, "a", 0, false, "b", "b", 5, 3, 5, 0},
  };
  // Null and "" both give an empty path, which is how the rows describe a cleared g_strSavePath or
  // g_strShownFile.
  auto pathOf = [this](const char* name) -> std::string {
    return name && *name ? m_folder.File(std::string(name) + ".vxq") : std::string();
  };
  // Reads the count straight from the bytes, independently of the reader under test. The result -1
  // for a file without the key, or no file at all, keeps that apart from a stored count of 0.
  auto storedCount = [](const std::string& path) {
    const std::string bytes = ReadWholeFile(path);
    const std::string key = "[CommandNo]=";
    const std::size_t at = bytes.find(key);
    return at == std::string::npos ? -1 : std::atoi(bytes.c_str() + at + key.size());
  };
  // One step above the limit, made before the sequence starts so that the row opening it meets a
  // refusal rather than a missing file.
  WriteWholeFile(pathOf("big"), Join(Header(std::to_string(kMaxProgramSteps + 1))));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    m_boxes.Clear();
    std::optional<std::string> chosen;
    // Left empty when the row names no file, which is what a cancelled dialog returns.
    if (row.file) chosen = pathOf(row.file);
    bool asked = false;
    switch (row.command) {
      case kSteps: {
        std::vector<ProgramStep> steps;
        for (int i = 0; i < row.steps; ++i) steps.push_back(Distinct(CODE_CON_PMOVE1, i));
        SetProgram(steps);
        break;
      }
      case kSave:
        // Save takes the dialog as a function, because it may run only when no save path is known.
        // Save As and Open are handed the dialog's result instead.
        SaveProgram([&] {
          asked = true;
          return chosen;
        });
        break;
      case kSaveAs: SaveProgramAs(chosen); break;
      case kOpen: OpenProgram(chosen); break;
    }
    EXPECT_EQ(asked, row.asks);
    EXPECT_EQ(g_strSavePath, pathOf(row.save));
    EXPECT_EQ(g_strShownFile, pathOf(row.shown));
    EXPECT_EQ(g_ProgramList.GetSize(), row.program);
    EXPECT_EQ(g_ProgramLines.GetCount(), row.program);
    EXPECT_EQ(storedCount(pathOf("a")), row.aCount);
    EXPECT_EQ(storedCount(pathOf("b")), row.bCount);
    EXPECT_EQ(m_boxes.Count(), row.boxes);
  }
}

TEST_F(ProgramFileTest, SaveAsksOnceThenWritesToTheFirstFileEvenAfterSaveAs) {
  std::string first = m_folder.File("first.vxq");
  std::string other = m_folder.File("other.vxq");
  int asked = 0;
  // Offers the same file each time and counts its calls; the count must stay at 1 for the whole
  // test.
  auto dialog = [&]() -> std::optional<std::string> {
    ++asked;
    return first;
  };
  SetProgram({Distinct(CODE_CON_PMOVE1, 1)});
  SaveProgram(dialog);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(g_strSavePath, first);
  EXPECT_EQ(g_strShownFile, first);
  EXPECT_NE(ReadWholeFile(first).find("[CommandNo]=1\r\n"), std::string::npos);

  SetProgram({Distinct(CODE_CON_PMOVE1, 1), Distinct(CODE_CON_PMOVE1, 2)});
  SaveProgram(dialog);
  EXPECT_EQ(asked, 1);  // no dialog the second time
  EXPECT_NE(ReadWholeFile(first).find("[CommandNo]=2\r\n"), std::string::npos);

  // The empty program gives the other file the count 0, so a later Save that wrongly went there
  // would be seen at once.
  SetProgram({});
  SaveProgramAs(other);
  EXPECT_EQ(g_strShownFile, other);
  EXPECT_EQ(g_strSavePath, first);
  EXPECT_NE(ReadWholeFile(other).find("[CommandNo]=0\r\n"), std::string::npos);

  // Three steps match no earlier save, so the count 3 proves that this Save reached the first file
  // even though the other one was being shown.
  SetProgram({Distinct(CODE_HOME1, 1), Distinct(CODE_HOME1, 2), Distinct(CODE_HOME1, 3)});
  SaveProgram(dialog);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(g_strShownFile, first);
  EXPECT_NE(ReadWholeFile(first).find("[CommandNo]=3\r\n"), std::string::npos);
  EXPECT_NE(ReadWholeFile(other).find("[CommandNo]=0\r\n"), std::string::npos);
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ProgramFileTest, CancelledSavesWriteNothingAndLeaveTheShownPathEmpty) {
  SetProgram({Distinct(CODE_CON_PMOVE1, 1)});
  int asked = 0;
  SaveProgram([&]() -> std::optional<std::string> {
    ++asked;
    return std::nullopt;
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(g_strSavePath, "");
  EXPECT_EQ(g_strShownFile, "");

  g_strShownFile = "shown.vxq";
  g_strSavePath = m_path;
  // With a save path already set, cancelling Save As empties the shown path and leaves the save
  // path alone.
  SaveProgramAs(std::nullopt);
  EXPECT_EQ(g_strShownFile, "");
  EXPECT_EQ(g_strSavePath, m_path);
  // Neither cancelled dialog may create a file, not even at m_path, which was the save path during
  // the second one.
  EXPECT_TRUE(m_folder.Names().empty());
}

TEST_F(ProgramFileTest, FailedSaveKeepsTheOldFileAndStillKeepsThePaths) {
  SetProgram({Distinct(CODE_CON_PMOVE1, 1)});
  SaveProgramAs(m_path);
  std::string old = ReadWholeFile(m_path);

  // A folder that does not exist: the create box, nothing written, the paths as for a save.
  std::string nowhere = m_folder.File("no/such.vxq");
  // Save asks here although a file was just written, because Save As left g_strSavePath empty.
  SaveProgram([&]() -> std::optional<std::string> { return nowhere; });
  ASSERT_EQ(m_boxes.Count(), 1u);
  EXPECT_EQ(m_boxes.Last().text, "Create config file " + nowhere + " Failed!");
  // Both paths are taken over even though the write failed, so the next Save would go to the same
  // place without asking.
  EXPECT_EQ(g_strSavePath, nowhere);
  EXPECT_EQ(g_strShownFile, nowhere);
  EXPECT_EQ(ReadWholeFile(m_path), old);
  EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"program.vxq"});
}

// Program saves lose nothing: through a link to the file, in a folder that the user may not
// write, killed part-way (its leftover removed by the next save), and on a full disk.
TEST_F(ProgramFileTest, SavesWriteThroughLinksAndInPlaceAndLoseNothing) {
  // Runs the save in a child process, so that the kill, the file size limit and the reduced rights
  // do not touch the test itself. The report is the writer's result followed by the text of any
  // box: "0" means success without a box.
  auto saveInChild = [&](const std::vector<ProgramStep>& steps, CConfigFile::SaveFault fault,
                         std::size_t sizeLimit, bool unprivileged) {
    return RunInChild(
        [&] {
          SetProgram(steps);
          CConfigFile::SetSaveFaultForTesting(fault);
          // A limit of 0 means none. Otherwise the object has to live until the write is over.
          std::unique_ptr<FileSizeLimit> limit(sizeLimit ? new FileSizeLimit(sizeLimit) : nullptr);
          std::string report = std::to_string(WriteProgramFile(m_path));
          for (const std::string& text : m_boxes.Texts()) report += "\n" + text;
          return report;
        },
        unprivileged);
  };
  // Calls the reader directly instead of the Open command, so it empties the list itself first.
  auto opened = [&](const std::string& path) {
    g_ProgramList.RemoveAll();
    EXPECT_EQ(ReadProgramFile(path), 0);
    return Program();
  };
  auto same = [](const std::vector<ProgramStep>& a, const std::vector<ProgramStep>& b) {
    // The sizes are compared first because std::equal is given only the start of b and would read
    // past its end if b were shorter.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameStep);
  };
  const std::vector<ProgramStep> first = {Distinct(CODE_CON_PMOVE1, 1)};
  const std::vector<ProgramStep> second = {Distinct(CODE_FAST_PMOVE1, 2), Distinct(CODE_HOME1, 3)};
  const std::vector<ProgramStep> third = {Distinct(CODE_CON_PMOVE1, 4)};
  SetProgram(first);
  ASSERT_EQ(WriteProgramFile(m_path), 0);

  // Through a link: the program file gets the program, the link stays.
  const std::string link = m_folder.File("link.vxq");
  // The target is relative, so it is resolved from the link's own folder.
  std::filesystem::create_symlink("program.vxq", link);
  SetProgram(second);
  EXPECT_EQ(WriteProgramFile(link), 0);
  // Putting a new file in place of the given path would destroy the link, so the writer has to
  // reach the file behind it.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(same(opened(m_path), second));
  EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"link.vxq", "program.vxq"}));

  // A folder that the user may not write: the file is written in place.
  if (RunningAsSuperuser()) {
    // A superuser ignores folder permissions, so the child runs as an unprivileged user, who must
    // own the file to write it.
    ASSERT_EQ(chown(m_path.c_str(), kUnprivilegedUser, kUnprivilegedUser), 0);
  }
  // Without write permission on the folder no second file can be created beside the program. Mode
  // 0700 is restored afterwards, because the following saves need to create files there again.
  ASSERT_EQ(chmod(m_folder.Path().c_str(), 0555), 0);
  EXPECT_EQ(saveInChild(third, CConfigFile::SaveFault::kNone, 0, true).report, "0");
  ASSERT_EQ(chmod(m_folder.Path().c_str(), 0700), 0);
  EXPECT_TRUE(same(opened(m_path), third));
  EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"link.vxq", "program.vxq"}));

  // Killed part-way: the old program stays; the next save removes the leftover.
  const std::string old = ReadWholeFile(m_path);
  ChildResult killed = saveInChild(second, CConfigFile::SaveFault::kKillWhileWriting, 0, false);
  EXPECT_TRUE(killed.killed && killed.signal == SIGKILL);
  EXPECT_EQ(ReadWholeFile(m_path), old);
  // The link, the program and the unfinished file that the killed child left behind.
  EXPECT_EQ(m_folder.Names().size(), 3u);
  SetProgram(first);
  EXPECT_EQ(WriteProgramFile(m_path), 0);
  EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"link.vxq", "program.vxq"}));

  // A full disk: the box, the old program as it was.
  const std::string saved = ReadWholeFile(m_path);
  // A hundred steps of 22 lines far exceed the limit of the one-step file's size plus 100 bytes,
  // so the write is certain to fail part-way.
  std::vector<ProgramStep> many(100, Distinct(CODE_HOME1, 9));
  EXPECT_EQ(saveInChild(many, CConfigFile::SaveFault::kNone, saved.size() + 100, false).report,
            "1\nCreate config file " + m_path + " Failed!");
  EXPECT_EQ(ReadWholeFile(m_path), saved);
  EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"link.vxq", "program.vxq"}));
}

}  // namespace
