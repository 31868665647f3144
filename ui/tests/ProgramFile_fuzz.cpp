// Damaged and random program files fed to the program reader. Each input must load without a
// crash; the program and its rows must stay one row per step with the row text of that step; the
// number of steps must be the stored count (none for a count below 1, the old program kept for a
// count above the maximum); and a program read, saved and read again must come out the same as
// it is saved again.
//
// LLVMFuzzerTestOneInput is the one-input check. In the test build a mutation loop drives it for
// a fixed time (VEXO_FUZZ_SECONDS, default 3; a failure names its seed, VEXO_FUZZ_SEED repeats
// it). With clang it also builds as a coverage-guided fuzzer on its own:
//   clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -DVEXO_LIBFUZZER -I.
//     ui/tests/ProgramFile_fuzz.cpp ui/Program*.cpp core/*.cpp platform/win32/*.cpp -o fuzz
// (one command, run from the source root).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/ConfigFile.h"
#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "platform/win32/MessageBox.h"
#include "ui/ProgramFile.h"
#include "ui/ProgramLineText.h"
#include "ui/tests/ProgramFileModel.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "program reader fuzz: %s\n", what);
  std::abort();
}
void Check(bool condition, const char* what) {
  if (!condition) Fail(what);
}

std::string Slurp(const std::string& path) {
  std::string bytes;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

void Spill(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Check(file != nullptr, "cannot write the input file");
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

void CheckRows() {
  Check(g_ProgramLines.GetCount() == g_ProgramList.GetSize(), "rows and steps differ in number");
  for (int i = 0; i < g_ProgramList.GetSize(); ++i)
    Check(g_ProgramLines.GetText(i) == ProgramRowText(g_ProgramList[i], g_ProgramList[i].iCodeType),
          "a row does not show its step");
}

const std::string& Folder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexo-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) Fail("no temporary folder");
    // Boxes are answered at once and counted, not shown.
    win32::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) {
      return IDOK;
    });
    return pattern;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input = Folder() + "/input.vxq";
  const std::string first = Folder() + "/first.vxq";
  const std::string second = Folder() + "/second.vxq";
  Spill(input, data, size);
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // A program of one step beforehand, to see that a refused count keeps it.
  g_ProgramList.RemoveAll();
  g_ProgramLines.ResetContent();
  g_EditStep = ProgramStep{};
  g_EditStep.iCodeType = CODE_HOME1;
  g_EditStep.iAxes[0] = 1;
  g_ProgramList.Add(g_EditStep);
  AddProgramLineText(g_EditStep.iCodeType);

  int count = StoredStepCount(bytes);
  int result = ReadProgramFile(input);
  Check(!g_ConfigFile.IsOpen(), "the file was left open");
  CheckRows();
  if (count > kMaxProgramSteps) {
    Check(result == 2 && g_ProgramList.GetSize() == 1, "a count beyond the maximum was taken");
    return 0;
  }
  Check(result == 0, "a readable file was not read");
  Check(g_ProgramList.GetSize() == (count > 0 ? count : 0), "the steps are not the stored count");

  // Saved and read again, then saved once more: the two saves are the same bytes. (Values that
  // do not survive one pass as written, such as infinities, settle after it.)
  Check(WriteProgramFile(first) == 0, "the program could not be saved");
  Check(ReadProgramFile(first) == 0, "a saved program could not be read");
  CheckRows();
  Check(WriteProgramFile(second) == 0, "the program could not be saved again");
  Check(ReadProgramFile(second) == 0, "a program saved again could not be read");
  Check(WriteProgramFile(first) == 0, "the program could not be saved a third time");
  Check(Slurp(first) == Slurp(second), "saving a program read back changed it");
  return 0;
}

#ifndef VEXO_LIBFUZZER
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

class Mutator {
 public:
  explicit Mutator(unsigned seed) : m_random(seed) {}
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : m_random() % n; }

  std::string Mutate(std::string bytes, const std::vector<std::string>& corpus) {
    static const char* const kTokens[] = {
        "\r\n", "\n", "=", "[", "]", "[CommandNo]=", "[CommandNo]=3\r\n", "[CommandNo]=1000001",
        "[CommandNo]=-1", "[iCodeType[0]]=", "[iCodeType[1]]=73\r\n", "[dbDis[03]]=",
        "[iAxes[00]]=9", "[dbDelayTime[0]]=1e400", "-", ".", " ", "e", "99999999999", "0", "\xff",
        "中"};
    int rounds = 1 + static_cast<int>(Below(6));
    for (int r = 0; r < rounds; ++r) {
      std::size_t at = Below(bytes.size() + 1);
      switch (Below(6)) {
        case 0:
          if (!bytes.empty()) bytes[Below(bytes.size())] ^= static_cast<char>(1u << Below(8));
          break;
        case 1: bytes.insert(at, 1, static_cast<char>(Below(256))); break;
        case 2: bytes.insert(at, kTokens[Below(std::size(kTokens))]); break;
        case 3: bytes.erase(at, Below(64)); break;
        case 4: {
          // Swap two lines, so keys come out of order.
          std::size_t a = bytes.find('\n', at), b = a == std::string::npos ? a : bytes.find('\n', a + 1);
          if (b != std::string::npos) {
            std::string line = bytes.substr(a + 1, b - a);
            bytes.erase(a + 1, b - a);
            bytes.insert(Below(bytes.size() + 1), line);
          }
          break;
        }
        default: {
          const std::string& other = corpus[Below(corpus.size())];
          bytes.insert(at, other.substr(Below(other.size()), Below(256)));
          break;
        }
      }
    }
    // Counts up to the maximum are the reader's business, but inputs that ask for a large part
    // of a million steps would spend the whole run on a few of them.
    std::size_t count = bytes.find("[CommandNo]=");
    if (count != std::string::npos && CConfigFile::ToInt(bytes.substr(count + 12, 16)) > 5000 &&
        CConfigFile::ToInt(bytes.substr(count + 12, 16)) <= kMaxProgramSteps)
      bytes.insert(count + 12, 1, '-');  // as a char: GCC 12 -O3 falsely warns on a literal
    if (bytes.size() > 65536) bytes.resize(65536);
    return bytes;
  }

 private:
  std::mt19937 m_random;
};

TEST(ProgramFileFuzz, ReaderHoldsItsRulesOnDamagedFiles) {
  const char* secondsText = std::getenv("VEXO_FUZZ_SECONDS");
  const double seconds = secondsText ? std::atof(secondsText) : 3.0;
  const char* seedText = std::getenv("VEXO_FUZZ_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                 : std::random_device{}();
  std::printf("VEXO_FUZZ_SEED=%u\n", seed);
  std::fflush(stdout);
  Mutator mutator(seed);

  // The corpus: a saved program of every kind of step.
  const std::int32_t codes[] = {CODE_CON_PMOVE1, CODE_FAST_PMOVE4, CODE_FAST_LINE3, CODE_HOME1,
                                CODE_OUTPUT, CODE_ARC_CON, CODE_FAST_VMOVE2};
  g_ProgramList.RemoveAll();
  for (std::int32_t code : codes) {
    ProgramStep step{};
    step.iCodeType = code;
    step.dbDelayTime = 0.25;
    for (int j = 0; j < 4; ++j) {
      step.iAxes[j] = 1 + j;
      step.dbDis[j] = -1.5 * j;
      step.dbLowSpd[j] = 10 + j;
      step.dbHighSpd[j] = 20 + j;
      step.dbAccSpd[j] = 30 + j;
    }
    g_ProgramList.Add(step);
  }
  const std::string seedFile = Folder() + "/seed.vxq";
  ASSERT_EQ(WriteProgramFile(seedFile), 0);
  std::vector<std::string> corpus = {Slurp(seedFile), "[CommandNo]=2\n[iCodeType[0]]=1\n"};

  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long inputs = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::string bytes = mutator.Mutate(corpus[mutator.Below(corpus.size())], corpus);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (corpus.size() < 32 && mutator.Below(16) == 0) corpus.push_back(bytes);
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
  std::printf("%ld inputs in %.1f s\n", inputs, seconds);
  g_ProgramList.RemoveAll();
  g_ProgramLines.ResetContent();
}

}  // namespace
#endif
