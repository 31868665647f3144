// Coverage-guided fuzz target of the program writer: any bytes as a program the operator built
// (codes, axis numbers, delays, distances and speeds of every value a double can hold), saved as
// a *.vxq file and opened again.
//
// Rules: the save succeeds and writes the header and 22 lines per step; the file read back is
// the program saved, field for field (integers exactly, doubles as written, to six decimals),
// one row per step; and the edit record holds the last step.
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "core/ConfigFile.h"
#include "core/ProgramStep.h"
#include "ui/ProgramFile.h"
#include "ui/tests/fuzz/ProgramFuzzSupport.h"

namespace {

using fuzz::Check;

// Takes values off the front of the input; zeros once it is used up.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool Empty() const { return m_at >= m_size; }
  template <typename T>
  T Take() {
    T value{};
    std::size_t n = std::min(sizeof value, m_size - std::min(m_at, m_size));
    std::memcpy(&value, m_data + m_at, n);
    m_at += sizeof value;
    return value;
  }
  // Raw bits (any double: infinities, not-a-numbers, the smallest and largest), or an ordinary
  // value in hundredths.
  double TakeDouble(bool raw) {
    return raw ? Take<double>() : Take<std::int16_t>() / 100.0;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_at = 0;
};

bool SameAsWritten(double written, double read) {
  return CConfigFile::FormatDouble(written) == CConfigFile::FormatDouble(read);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  g_ProgramList.RemoveAll();
  g_ProgramLines.ResetContent();
  while (!input.Empty() && g_ProgramList.GetSize() < 64) {
    ProgramStep step{};
    const std::uint8_t form = input.Take<std::uint8_t>();
    step.iCodeType = input.Take<std::int32_t>();
    for (std::int32_t& axis : step.iAxes) axis = input.Take<std::int32_t>();
    step.dbDelayTime = input.TakeDouble(form & 1);
    for (int j = 0; j < 4; ++j) {
      step.dbDis[j] = input.TakeDouble(form & 2);
      step.dbLowSpd[j] = input.TakeDouble(form & 4);
      step.dbHighSpd[j] = input.TakeDouble(form & 8);
      step.dbAccSpd[j] = input.TakeDouble(form & 16);
    }
    g_ProgramList.Add(step);
  }
  std::vector<ProgramStep> saved;
  for (int i = 0; i < g_ProgramList.GetSize(); ++i) saved.push_back(g_ProgramList[i]);
  const int count = static_cast<int>(saved.size());
  fuzz::Boxes(true);

  const std::string path = fuzz::File("saved.vxq");
  Check(WriteProgramFile(path) == 0, "a program saves to a writable folder");
  const std::string bytes = fuzz::ReadWhole(path);
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  Check(lines == 4 + 22 * saved.size(), "the header and 22 lines a step");

  g_ProgramList.RemoveAll();
  g_EditStep = ProgramStep{};
  Check(ReadProgramFile(path) == 0 && g_ProgramList.GetSize() == count,
        "the saved program opens with its steps");
  for (int i = 0; i < count; ++i) {
    const ProgramStep& a = saved[i];
    const ProgramStep& b = g_ProgramList[i];
    Check(a.iCodeType == b.iCodeType && std::memcmp(a.iAxes, b.iAxes, sizeof a.iAxes) == 0,
          "codes and axis numbers read back exactly");
    bool same = SameAsWritten(a.dbDelayTime, b.dbDelayTime);
    for (int j = 0; j < 4; ++j)
      same = same && SameAsWritten(a.dbDis[j], b.dbDis[j]) && SameAsWritten(a.dbLowSpd[j], b.dbLowSpd[j]) &&
             SameAsWritten(a.dbHighSpd[j], b.dbHighSpd[j]) && SameAsWritten(a.dbAccSpd[j], b.dbAccSpd[j]);
    Check(same, "doubles read back as written, to six decimals");
  }
  fuzz::CheckRows();
  if (count > 0)
    Check(fuzz::SameStep(g_EditStep, g_ProgramList[count - 1]),
          "the edit record holds the last step");
  Check(fuzz::Boxes() == 0, "no box for a save and an open that succeed");
  return 0;
}
