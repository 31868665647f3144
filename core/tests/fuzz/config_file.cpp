// Coverage-guided fuzz target of the key-value file: any bytes as a file.
//
// Rules: every key that stands in the file is found as a plain model of the line search finds
// it (first match, then the later ones in order, then a miss); its number conversions agree with
// the C library's; the pairs read, written out again, read back the same and give exactly their
// lines; and a number written with "%d" or "%lf" reads back as the number written.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/ConfigFile.h"
#include "core/tests/fuzz/FuzzSupport.h"
#include "core/tests/ReaderModel.h"

namespace {

using fuzz::Check;

// The key and value of each value line, in file order.
std::vector<std::pair<std::string, std::string>> Pairs(const std::vector<std::string>& lines) {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& line : lines) {
    std::string::size_type equals = line.find('=');
    if (equals == std::string::npos || equals < 2 || line[0] != '[' || line[equals - 1] != ']')
      continue;
    pairs.emplace_back(line.substr(1, equals - 2), line.substr(equals + 1));
  }
  return pairs;
}

std::vector<std::string> ValuesOf(const std::vector<std::pair<std::string, std::string>>& pairs,
                                  const std::string& key) {
  std::vector<std::string> values;
  for (const auto& [k, v] : pairs)
    if (k == key) values.push_back(v);
  return values;
}

int LibraryInt(const std::string& text) {
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

bool SameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The reader against the model for every distinct key (at most 16 of them).
void CheckSearches(const std::string& path, const std::vector<std::pair<std::string, std::string>>& pairs) {
  CConfigFile file;
  Check(file.OpenRead(path) == 0, "a plain file opens for reading");
  std::vector<std::string> seen;
  for (const auto& [key, first] : pairs) {
    if (seen.size() >= 16) break;
    bool done = false;
    for (const std::string& s : seen) done = done || s == key;
    if (done) continue;
    seen.push_back(key);
    const std::vector<std::string> values = ValuesOf(pairs, key);
    std::string value;
    Check(file.FindValue(key, value) == 0 && value == values[0], "FindValue gives the first match");
    for (std::size_t i = 1; i < values.size() && i < 64; ++i)
      Check(file.FindNextValue(key, value) == 0 && value == values[i],
            "FindNextValue gives the later matches in order");
    if (values.size() < 64) Check(file.FindNextValue(key, value) == 1, "after the last match a miss");
    if (first.empty()) {
      int n = 7;
      Check(file.ReadInt(key, n) == 0 && n == 7, "an empty value keeps the destination");
      continue;
    }
    int n = 12345;
    Check(file.ReadInt(key, n) == 0 && n == LibraryInt(first), "ReadInt converts as the C library");
    if (first.find_first_of("xX") == std::string::npos) {  // the C library also reads hexadecimal
      double d = 12345;
      if (!SameDouble(d, std::strtod(first.c_str(), nullptr))) {}
      file.ReadDouble(key, d);
      if (!SameDouble(d, std::strtod(first.c_str(), nullptr))) std::fprintf(stderr, "DBG key=[%s] value=[%s] got %.17g lib %.17g\n", key.c_str(), first.c_str(), d, std::strtod(first.c_str(), nullptr));
      Check(SameDouble(d, std::strtod(first.c_str(), nullptr)),
            "ReadDouble converts as the C library");
    }
  }
  std::string value;
  Check(file.FindValue("\n", value) == 1, "a key no line can hold is not found");
  Check(file.Close() == 0 && !file.IsOpen(), "a read file closes");
}

// The pairs written out again read back the same, and the file holds exactly their lines.
void CheckWriteBack(const std::string& path, const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::vector<std::pair<std::string, std::string>> kept;
  std::string expected;
  for (const auto& [key, value] : pairs) {
    // A key holding '=' cannot be found again: its line splits at that sign.
    if (key.find('=') != std::string::npos) continue;
    kept.emplace_back(key, value);
    expected += "[" + key + "]=" + value + "\r\n";
  }
  CConfigFile file;
  Check(file.OpenWrite(path) == 0, "a file in a writable folder opens for writing");
  for (const auto& [key, value] : kept) Check(file.WriteString(key, value) == 0, "a line is written");
  Check(file.Close() == 0, "a complete save succeeds");
  Check(fuzz::ReadWhole(path) == expected, "the saved file holds exactly the lines written");
  Check(file.OpenRead(path) == 0, "the saved file opens");
  for (std::size_t i = 0; i < kept.size() && i < 16; ++i) {
    std::string value;
    Check(file.FindValue(kept[i].first, value) == 0 && value == ValuesOf(kept, kept[i].first)[0],
          "a saved value reads back as saved");
  }
  file.Close();
}

// "%d" and "%lf" texts read back as the numbers they stand for.
void CheckNumbers(const std::vector<std::pair<std::string, std::string>>& pairs) {
  for (std::size_t i = 0; i < pairs.size() && i < 64; ++i) {
    int n = CConfigFile::ToInt(pairs[i].second);
    Check(CConfigFile::ToInt(CConfigFile::FormatInt(n)) == n, "an integer reads back as written");
    double d = CConfigFile::ToDouble(pairs[i].second);
    std::string text = CConfigFile::FormatDouble(d);
    Check(CConfigFile::FormatDouble(CConfigFile::ToDouble(text)) == text,
          "a double reads back as written, to six decimals");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = fuzz::Bytes(data, size);
  const std::string input = fuzz::File("input.cfg");
  fuzz::WriteWhole(input, bytes);
  fuzz::Boxes(true);
  const auto pairs = Pairs(readermodel::Lines(bytes));
  CheckSearches(input, pairs);
  Check(fuzz::ReadWhole(input) == bytes, "reading leaves the file as it is");
  CheckWriteBack(fuzz::File("saved.cfg"), pairs);
  CheckNumbers(pairs);
  Check(fuzz::Boxes() == 0, "no box for files that open");
  return 0;
}
