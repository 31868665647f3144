// Coverage-guided fuzz target of the parameter file: any bytes as sysparam.cfg beside the
// program.
//
// Rules: loading shows no box and leaves the file exactly as it was; a save then writes the
// complete file, the section line and every key once in file order; and the values saved load
// back as they were saved: loading the saved file and saving it again gives the same bytes.
#include <string>
#include <vector>

#include "core/ConfigFile.h"
#include "core/SysParam.h"
#include "core/tests/fuzz/FuzzSupport.h"

namespace {

using fuzz::Check;

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string::size_type start = 0, end;
  while ((end = bytes.find("\r\n", start)) != std::string::npos) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

// The "[key]=" starts of the complete file's lines, taken once from a save of the defaults.
const std::vector<std::string>& KeyStarts() {
  static const std::vector<std::string> starts = [] {
    SetSysParamDefaults();
    SaveSysParam();
    std::vector<std::string> result;
    for (const std::string& line : SplitCrLf(fuzz::ReadWhole(g_strSysParamPath))) {
      std::string::size_type equals = line.find(']' + std::string("="));
      if (equals != std::string::npos) result.push_back(line.substr(0, equals + 2));
    }
    return result;
  }();
  return starts;
}

void CheckCompleteFile(const std::string& bytes) {
  const std::vector<std::string>& starts = KeyStarts();
  std::vector<std::string> lines = SplitCrLf(bytes);
  Check(lines.size() == starts.size() + 3 && lines[0].empty() && lines[1] == "[SysParamSetting]" &&
            lines[2].empty(),
        "a save writes the section line and one line per key");
  for (std::size_t i = 0; i < starts.size(); ++i)
    Check(lines[i + 3].compare(0, starts[i].size(), starts[i]) == 0, "every key once, in file order");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    SetProgramFileNameForTesting(fuzz::File("vexo"));
    LoadSysParam();  // builds the path (and writes the defaults there)
    KeyStarts();
    Check(KeyStarts().size() == 439, "the complete file has 439 value lines");
    return true;
  }();
  (void)ready;
  const std::string path = g_strSysParamPath;
  const std::string bytes = fuzz::Bytes(data, size);
  fuzz::WriteWhole(path, bytes);
  fuzz::Boxes(true);

  ResetSysParam();
  LoadSysParam();
  Check(fuzz::Boxes() == 0, "a readable file loads without a box");
  Check(fuzz::ReadWhole(path) == bytes, "loading leaves the file as it is");

  SaveSysParam();
  const std::string first = fuzz::ReadWhole(path);
  CheckCompleteFile(first);

  ResetSysParam();
  LoadSysParam();
  SaveSysParam();
  Check(fuzz::ReadWhole(path) == first, "the values saved load back as they were saved");
  Check(fuzz::Boxes() == 0, "no box for a folder that can be written");
  return 0;
}
