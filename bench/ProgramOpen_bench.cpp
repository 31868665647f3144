// program_open_ratio: opens a program file of 1,000,000 steps (22 million key lines) the way the
// frame's Open does, with the status page's list box filled, beside a plain parse of the same
// file (getline, then strtol / strtod of each value in the writer's order into an array of
// steps reserved at the stored count), and prints the two ratios: time and peak memory of the
// open over those of the plain parse. Goal: both at most 1.3.
//
//   program_open_ratio [STEPS [RUNS]]     (defaults 1000000 and 3)
//
// Every measurement runs in a child process of its own, made by fork from this small parent
// before any window exists, so that one run's memory cannot hide in another's. Both children
// first make the same surroundings (the application object and the status page with its list
// box); then the peak resident size is reset (/proc/self/clear_refs) and the memory measured is
// the peak during the open or the parse over the resident size just before it. The time is the
// wall-clock time of the open or the parse alone; the figures printed are the fastest of the
// runs for the time and the largest for the memory.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramStep.h"
#include "platform/classlib/TestSupport.h"
#include "platform/win32/MessageBox.h"
#include "ui/DlgBar1.h"
#include "ui/ProgInputDlg.h"
#include "ui/ProgramFile.h"
#include "ui/ProgramLineText.h"

namespace {

struct Result {
  double seconds = 0;
  long peakKb = 0;  // peak resident size during the work over the size just before it
  long steps = 0;   // steps read (and, for the open, rows in the list box)
  long rows = 0;
};

long StatusKb(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long value = -1;
  const std::size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') value = std::strtol(line + n + 1, nullptr, 10);
  std::fclose(f);
  return value;
}

// Resets the peak resident size to the present one; false where the system does not allow it.
bool ResetPeak() {
  int fd = open("/proc/self/clear_refs", O_WRONLY);
  if (fd < 0) return false;
  bool ok = write(fd, "5", 1) == 1;
  close(fd);
  return ok;
}

// The plain parse: every line read with getline, its value after '=' converted with strtol or
// strtod, the 22 values of a step taken in the writer's order.
long PlainParse(const std::string& path, std::vector<ProgramStep>& steps) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return -1;
  char* line = nullptr;
  std::size_t capacity = 0;
  auto value = [&]() -> const char* {
    if (getline(&line, &capacity, f) <= 0) return nullptr;
    const char* eq = std::strchr(line, '=');
    return eq ? eq + 1 : "";
  };
  long count = 0;
  while (getline(&line, &capacity, f) > 0) {
    if (std::strncmp(line, "[CommandNo]=", 12) == 0) {
      count = std::strtol(line + 12, nullptr, 10);
      break;
    }
  }
  steps.reserve(static_cast<std::size_t>(std::max(0L, count)));
  for (long i = 0; i < count; ++i) {
    ProgramStep s{};
    const char* v;
    if (!(v = value())) break;
    s.iCodeType = static_cast<std::int32_t>(std::strtol(v, nullptr, 10));
    if (!(v = value())) break;
    s.dbDelayTime = std::strtod(v, nullptr);
    for (int j = 0; j < 4; ++j) {
      if (!(v = value())) break;
      s.dbLowSpd[j] = std::strtod(v, nullptr);
      if (!(v = value())) break;
      s.dbHighSpd[j] = std::strtod(v, nullptr);
      if (!(v = value())) break;
      s.dbAccSpd[j] = std::strtod(v, nullptr);
      if (!(v = value())) break;
      s.iAxes[j] = static_cast<std::int32_t>(std::strtol(v, nullptr, 10));
      if (!(v = value())) break;
      s.dbDis[j] = std::strtod(v, nullptr);
    }
    steps.push_back(s);
  }
  std::free(line);
  std::fclose(f);
  return static_cast<long>(steps.size());
}

// A program of every kind of line the list shows, with distances that grow along the program.
void FillProgram(int count) {
  static const std::int32_t kCodes[] = {CODE_FAST_PMOVE2, CODE_CON_LINE2, CODE_CON_PMOVE1, CODE_FAST_LINE3,
                                        CODE_FAST_PMOVE4, CODE_HOME1, CODE_OUTPUT, CODE_CON_PMOVE3};
  g_ProgramList.SetSize(count);
  for (int i = 0; i < count; ++i) {
    ProgramStep& step = g_ProgramList[i];
    step.iCodeType = kCodes[i % 8];
    step.dbDelayTime = (i % 4) * 0.25;
    for (int j = 0; j < 4; ++j) {
      step.iAxes[j] = 1 + (i + j) % 8;
      step.dbDis[j] = 0.01 * ((i * 37 + j * 11) % 100000) * (j % 2 ? -1 : 1);
      step.dbLowSpd[j] = 10 + j;
      step.dbHighSpd[j] = 50.5 + j;
      step.dbAccSpd[j] = 200.25 + j;
    }
    if (step.iCodeType == CODE_OUTPUT) {
      step.iAxes[0] = 1;
      step.iAxes[1] = i % 32;
      step.iAxes[2] = i % 2;
    }
  }
}

// Runs work in a child process and returns what it wrote back; exits on a failed child.
template <typename Work>
Result InChild(Work work) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(2);
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) std::exit(2);
  if (pid == 0) {
    close(fds[0]);
    Result r = work();
    ssize_t written = write(fds[1], &r, sizeof r);
    _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 3);
  }
  close(fds[1]);
  Result r;
  ssize_t got = read(fds[0], &r, sizeof r);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != static_cast<ssize_t>(sizeof r) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "a measuring child failed\n");
    std::exit(2);
  }
  return r;
}

// The same surroundings for both: the application object and the status page, whose list box
// is the program list window.
struct Surroundings {
  Surroundings() {
    win32::SetMessageBoxHandler([](HWND, const std::string& text, const std::string&, UINT) {
      std::fprintf(stderr, "box: %s\n", text.c_str());
      return IDOK;
    });
    parent = std::make_unique<classlib::RecordingWindow>(1100, 700);
    page = std::make_unique<CDlgBar_1>();
    page->Create(IDD_STATUS_PAGE, parent.get());
  }
  std::unique_ptr<classlib::RecordingWindow> parent;
  std::unique_ptr<CDlgBar_1> page;
};

template <typename Body>
Result Measure(Body body) {
  Surroundings surroundings;
  if (!ResetPeak()) std::fprintf(stderr, "the peak resident size cannot be reset here: it includes the set-up\n");
  const long before = StatusKb("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  Result r = body(surroundings);
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peakKb = StatusKb("VmHWM") - before;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const long steps = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
  const int runs = argc > 2 ? static_cast<int>(std::strtol(argv[2], nullptr, 10)) : 3;
  if (steps < 1 || steps > kMaxProgramSteps || runs < 1 || runs > 20) {
    std::fprintf(stderr, "usage: program_open_ratio [STEPS (1..%d) [RUNS (1..20)]]\n", kMaxProgramSteps);
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexo-open-XXXXXX";
  if (!mkdtemp(folder.data())) return 2;
  const std::string path = folder + "/program.vxq";

  InChild([&] {
    FillProgram(static_cast<int>(steps));
    Result r;
    r.steps = WriteProgramFile(path) == 0 ? steps : -1;
    return r;
  });
  std::error_code ec;
  std::printf("file: %ld steps, %.1f MB\n", steps, std::filesystem::file_size(path, ec) / 1e6);

  Result plain{1e9, 0, 0, 0}, opened{1e9, 0, 0, 0};
  for (int run = 0; run < runs; ++run) {
    Result p = InChild([&] {
      classlib::EnsureApplicationForTesting();
      return Measure([&](Surroundings&) {
        std::vector<ProgramStep> parsed;
        Result r;
        r.steps = PlainParse(path, parsed);
        return r;
      });
    });
    Result o = InChild([&] {
      classlib::EnsureApplicationForTesting();
      return Measure([&](Surroundings& s) {
        Result r;
        // What the frame's Open does once the dialog gave the path.
        if (OpenProgram(path) == 0) ProgramListShowRows();
        r.steps = g_ProgramList.GetSize();
        r.rows = s.page->m_ProgramList.GetCount();
        return r;
      });
    });
    if (p.steps != steps || o.steps != steps || o.rows != steps) {
      std::fprintf(stderr, "not read whole: plain %ld, open %ld steps and %ld rows\n", p.steps, o.steps, o.rows);
      return 2;
    }
    std::printf("run %d: plain parse %.3f s %.1f MB; open %.3f s %.1f MB\n", run + 1, p.seconds, p.peakKb / 1024.0,
                o.seconds, o.peakKb / 1024.0);
    plain.seconds = std::min(plain.seconds, p.seconds);
    opened.seconds = std::min(opened.seconds, o.seconds);
    plain.peakKb = std::max(plain.peakKb, p.peakKb);
    opened.peakKb = std::max(opened.peakKb, o.peakKb);
  }
  std::filesystem::remove_all(folder, ec);
  const double timeRatio = opened.seconds / plain.seconds;
  const double memoryRatio = static_cast<double>(opened.peakKb) / static_cast<double>(plain.peakKb);
  std::printf("plain parse: %.3f s, %.1f MB peak\n", plain.seconds, plain.peakKb / 1024.0);
  std::printf("open:        %.3f s, %.1f MB peak, %ld rows in the list box\n", opened.seconds,
              opened.peakKb / 1024.0, steps);
  std::printf("time ratio %.2f, memory ratio %.2f (goal: both at most 1.30)\n", timeRatio, memoryRatio);
  return 0;
}
