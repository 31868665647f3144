// Coverage-guided fuzz target of the program reader: any bytes as a *.vxq file opened by the
// operator.
//
// Rules: reading leaves the file as it is and never leaves it open; the program gets one row per
// step, showing that step; the number of steps is the stored count (none below 1); a count above
// the most a program holds is refused and changes nothing (program, rows and edit record stay);
// and a program read, saved and read again comes out as it is saved again.
#include <cstring>
#include <string>

#include "core/ConfigFile.h"
#include "core/ProgramStep.h"
#include "ui/ProgramFile.h"
#include "ui/tests/fuzz/ProgramFuzzSupport.h"
#include "ui/tests/ProgramFileModel.h"

namespace {

using fuzz::Check;

// Counts this large are read correctly but take seconds each; the target leaves them to the
// reader's own tests so that a run tries many inputs.
constexpr int kLargestCountTried = 5000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  const int count = StoredStepCount(bytes);
  if (count > kLargestCountTried && count <= kMaxProgramSteps) return 0;
  const std::string input = fuzz::File("input.vxq");
  fuzz::WriteWhole(input, bytes);

  // A program of one step beforehand, to see that a refused count keeps it.
  g_ProgramList.RemoveAll();
  g_ProgramLines.ResetContent();
  g_EditStep = ProgramStep{};
  g_EditStep.iCodeType = CODE_HOME1;
  g_EditStep.iAxes[0] = 1;
  g_EditStep.dbDis[2] = 0.75;
  g_ProgramList.Add(g_EditStep);
  AddProgramLineText(g_EditStep.iCodeType);
  const ProgramStep before = g_EditStep;
  fuzz::Boxes(true);

  int result = ReadProgramFile(input);
  Check(!g_ConfigFile.IsOpen(), "the file is closed after reading");
  Check(fuzz::ReadWhole(input) == bytes, "reading leaves the file as it is");
  fuzz::CheckRows();
  if (count > kMaxProgramSteps) {
    Check(result == 2 && fuzz::Boxes() == 1, "a count beyond the most is refused with a box");
    Check(g_ProgramList.GetSize() == 1 && fuzz::SameStep(g_ProgramList[0], before) &&
              fuzz::SameStep(g_EditStep, before),
          "a refused file changes nothing");
    return 0;
  }
  Check(result == 0 && fuzz::Boxes() == 0, "a readable file is read without a box");
  Check(g_ProgramList.GetSize() == (count > 0 ? count : 0), "the steps are the stored count");

  // Values that do not survive one pass as written (six decimals) settle after it.
  const std::string first = fuzz::File("first.vxq"), second = fuzz::File("second.vxq");
  Check(WriteProgramFile(first) == 0, "the program read can be saved");
  Check(ReadProgramFile(first) == 0, "a saved program can be read");
  fuzz::CheckRows();
  Check(WriteProgramFile(second) == 0 && ReadProgramFile(second) == 0, "and saved and read again");
  Check(WriteProgramFile(first) == 0, "and saved once more");
  Check(fuzz::ReadWhole(first) == fuzz::ReadWhole(second), "a program read back saves the same");
  return 0;
}
