// Random and mutated files fed to the key-value reader and to the parameter loader for a fixed
// time (VEXO_FUZZ_SECONDS, default 3). Each input is checked against a plain model of the line
// search, the conversions against the C library's, and loading against saving: a file loaded
// and saved, then loaded and saved again, comes out the same. A failure names its seed; set
// VEXO_FUZZ_SEED to run that sequence again.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/ConfigFile.h"
#include "core/SysParam.h"
#include "core/tests/ReaderModel.h"
#include "core/tests/TestFolder.h"
#include "platform/win32/MessageBoxRecorder.h"

namespace {

// The values of every line with this key, in file order.
std::vector<std::string> ModelValues(const std::vector<std::string>& lines, const std::string& key) {
  std::vector<std::string> values;
  for (const std::string& line : lines) {
    std::string::size_type equals = line.find('=');
    if (equals != std::string::npos && line.compare(0, equals, "[" + key + "]") == 0)
      values.push_back(line.substr(equals + 1));
  }
  return values;
}

int LibraryInt(const std::string& text) {
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

class Mutator {
 public:
  explicit Mutator(unsigned seed) : m_random(seed) {}
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : m_random() % n; }

  std::string Mutate(std::string bytes, const std::vector<std::string>& corpus) {
    static const char* const kTokens[] = {
        "\r\n", "\n", "\r", "=", "[", "]", "[]=", "[Ctrler]=", "[CheckTime]=", "[Unit[0]]=",
        "[TitleNameChs]=", "[LangVer]=", "-", "+", ".", " ", "\t", "e", "E-", "9", "0x",
        "99999999999999999999", "1e400", "" /* a NUL byte */, "\xff", "中", "inf"};
    int rounds = 1 + static_cast<int>(Below(8));
    for (int r = 0; r < rounds; ++r) {
      std::size_t at = Below(bytes.size() + 1);
      switch (Below(7)) {
        case 0:
          if (!bytes.empty()) bytes[Below(bytes.size())] ^= static_cast<char>(1u << Below(8));
          break;
        case 1: bytes.insert(at, 1, static_cast<char>(Below(256))); break;
        case 2: {
          const char* token = kTokens[Below(std::size(kTokens))];
          bytes.insert(at, *token ? std::string(token) : std::string(1, '\0'));
          break;
        }
        case 3: bytes.erase(at, Below(64)); break;
        case 4: {
          std::string piece = bytes.substr(at, Below(256));
          bytes.insert(Below(bytes.size() + 1), piece);
          break;
        }
        case 5: bytes.resize(at); break;
        default: {
          const std::string& other = corpus[Below(corpus.size())];
          std::size_t from = Below(other.size());
          bytes.insert(at, other.substr(from, Below(512)));
          break;
        }
      }
    }
    if (bytes.size() > 65536) bytes.resize(65536);
    return bytes;
  }

  std::string RandomBytes() {
    std::string bytes(Below(512), '\0');
    for (char& c : bytes) c = static_cast<char>(Below(4) == 0 ? "[]=\r\n"[Below(5)] : Below(256));
    return bytes;
  }

 private:
  std::mt19937 m_random;
};

class ConfigFileFuzz : public testing::Test {
 protected:
  void SetUp() override {
    ResetSysParam();
    SetProgramFileNameForTesting(m_folder.File("vexo"));
  }
  void TearDown() override {
    ResetProgramFileNameForTesting();
    ResetSysParam();
  }

  // The reader's results for one key against the model.
  void CheckKey(const std::string& path, const std::vector<std::string>& lines,
                const std::string& key) {
    std::vector<std::string> expected = ModelValues(lines, key);
    CConfigFile file;
    ASSERT_EQ(file.OpenRead(path), 0);
    std::string value;
    ASSERT_EQ(file.FindValue(key, value), expected.empty() ? 1 : 0) << "key [" << key << "]";
    if (!expected.empty()) {
      ASSERT_EQ(value, expected[0]);
    }
    ASSERT_EQ(file.FindValue(key, value), expected.empty() ? 1 : 0);
    for (std::size_t i = 1; i < expected.size() && i < 64; ++i) {
      ASSERT_EQ(file.FindNextValue(key, value), 0) << "match " << i << " of [" << key << "]";
      ASSERT_EQ(value, expected[i]);
    }
    if (expected.size() < 64) {
      ASSERT_EQ(file.FindNextValue(key, value), 1);
    }
    if (expected.empty() || expected[0].empty()) return;

    const std::string& text = expected[0];
    int n = 12345;
    ASSERT_EQ(file.ReadInt(key, n), 0);
    ASSERT_EQ(n, LibraryInt(text)) << "value \"" << text << "\"";
    double d = 12345;
    ASSERT_EQ(file.ReadDouble(key, d), 0);
    // The C library also reads hexadecimal numbers, which are no decimals.
    if (text.find_first_of("xX") == std::string::npos) {
      double library = std::strtod(text.c_str(), nullptr);
      ASSERT_TRUE(d == library || (std::isnan(d) && std::isnan(library)))
          << "value \"" << text << "\": " << d << " against " << library;
    }
  }

  // Load and save, twice over: the second file must be the first.
  void CheckLoadSaveFixpoint(const std::string& bytes) {
    std::string path = m_folder.File("sysparam.cfg");
    WriteWholeFile(path, bytes);
    ResetSysParam();
    LoadSysParam();
    SaveSysParam();
    std::string first = ReadWholeFile(path);
    ResetSysParam();
    LoadSysParam();
    SaveSysParam();
    ASSERT_EQ(ReadWholeFile(path), first);
    ASSERT_EQ(m_boxes.Count(), 0u);
  }

  TestFolder m_folder;
  win32::MessageBoxRecorder m_boxes;
};

TEST_F(ConfigFileFuzz, ReaderAgreesWithItsModelOnRandomFiles) {
  const char* secondsText = std::getenv("VEXO_FUZZ_SECONDS");
  const double seconds = secondsText ? std::atof(secondsText) : 3.0;
  const char* seedText = std::getenv("VEXO_FUZZ_SEED");
  const unsigned seed = seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                                 : std::random_device{}();
  SCOPED_TRACE("VEXO_FUZZ_SEED=" + std::to_string(seed));
  Mutator mutator(seed);

  // The corpus: a complete parameter file, a program-like file, and lines that the search
  // treats in special ways.
  LoadSysParam();
  std::vector<std::string> corpus = {ReadWholeFile(m_folder.File("sysparam.cfg"))};
  corpus.push_back(
      "\r\n[Command Save]\r\n\r\n[CommandNo]=2\r\n[iCodeType[0]]=33619968\r\n"
      "[dbDelayTime[0]]=0.500000\r\n[dbLowSpd[00]]=20.000000\r\n[iAxes[00]]=1\r\n"
      "[iCodeType[1]]=73\r\n[dbDis[13]]=-1e-3\r\n");
  corpus.push_back("[a]=1\n[a]=2\n [a]=3\n[a]x=4\n[a]=\n=[a]\n[[a]]=5\n[a]==6\n[a]=7");
  m_boxes.Clear();

  std::string path = m_folder.File("input.cfg");
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long iterations = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::string bytes = mutator.Below(8) == 0
                            ? mutator.RandomBytes()
                            : mutator.Mutate(corpus[mutator.Below(corpus.size())], corpus);
    WriteWholeFile(path, bytes);
    std::vector<std::string> lines = readermodel::Lines(bytes);

    std::vector<std::string> keys = {"Ctrler", "CheckTime", "Unit[0]", "TitleNameChs", "a", ""};
    for (int k = 0; k < 3 && !lines.empty(); ++k) {
      const std::string& line = lines[mutator.Below(lines.size())];
      std::string::size_type equals = line.find('=');
      if (equals != std::string::npos && equals >= 2 && line[0] == '[' && line[equals - 1] == ']')
        keys.push_back(line.substr(1, equals - 2));
    }
    for (const std::string& key : keys) {
      CheckKey(path, lines, key);
      if (HasFatalFailure()) {
        ADD_FAILURE() << "input of " << bytes.size() << " bytes after " << iterations
                      << " inputs";
        return;
      }
    }
    if (iterations % 16 == 0) {
      CheckLoadSaveFixpoint(bytes);
      if (HasFatalFailure()) return;
    }
    // Keep the inputs that grew the file's set of keys, as a guided fuzzer would.
    if (corpus.size() < 64 && keys.size() > 7) corpus.push_back(bytes);
    ++iterations;
  }
  EXPECT_GT(iterations, 0);
  std::printf("%ld inputs in %.1f s, seed %u\n", iterations, seconds, seed);
}

}  // namespace
