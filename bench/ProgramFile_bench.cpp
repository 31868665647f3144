// Writing and reading a program file of 100,000 steps (2.2 million lines), with the row text of
// every step built as the reader does. Goal: each under 1 s.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/ProgramStep.h"
#include "platform/win32/MessageBox.h"
#include "ui/ProgramFile.h"
#include "ui/ProgramLineText.h"

namespace {

constexpr int kSteps = 100000;

// A folder of its own, removed at the end.
struct Folder {
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexo-bench-XXXXXX";
    // mkdtemp overwrites the six X characters in the buffer with the name it made, so pattern
    // names a real folder only once the call succeeds. On failure path stays empty, which tells
    // the destructor that there is nothing to remove.
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

// Fills the global list with the same steps on each call, so both benchmarks handle equal data.
// Step 7, for example, gets CODE_HOME1 (7 % 5 = 2), a delay of 0.007, axes 8, 1, 2, 3 and
// distances from 86.419746 down; the first few steps also give negative distances.
void FillProgram() {
  static const std::int32_t kCodes[] = {CODE_FAST_PMOVE4, CODE_CON_LINE3, CODE_HOME1,
                                        CODE_OUTPUT, CODE_FAST_PMOVE2};
  g_ProgramList.RemoveAll();
  for (int i = 0; i < kSteps; ++i) {
    ProgramStep step{};
    step.iCodeType = kCodes[i % 5];
    step.dbDelayTime = 0.001 * i;
    for (int j = 0; j < 4; ++j) {
      step.iAxes[j] = 1 + (i + j) % 8;
      step.dbDis[j] = 12.345678 * (i - j);
      step.dbLowSpd[j] = 10 + j;
      step.dbHighSpd[j] = 50.5 + j;
      step.dbAccSpd[j] = 200.25 + j;
    }
    g_ProgramList.Add(step);
  }
}

void BM_WriteProgram(benchmark::State& state) {
  Folder folder;
  std::string path = folder.path + "/program.vxq";
  FillProgram();
  for (auto _ : state) {
    if (WriteProgramFile(path) != 0) state.SkipWithError("the program could not be written");
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
  g_ProgramList.RemoveAll();
}

void BM_ReadProgram(benchmark::State& state) {
  Folder folder;
  std::string path = folder.path + "/program.vxq";
  FillProgram();
  // Written once before the loop, so that the timed part is the reading alone.
  if (WriteProgramFile(path) != 0) state.SkipWithError("the program could not be written");
  for (auto _ : state) {
    if (ReadProgramFile(path) != 0 || g_ProgramList.GetSize() != kSteps)
      state.SkipWithError("the program was not read whole");
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
  g_ProgramList.RemoveAll();
  // Reading also builds the row texts, so they are emptied along with the steps.
  g_ProgramLines.ResetContent();
}

BENCHMARK(BM_WriteProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
