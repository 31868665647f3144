// The key-value file: search and conversion, the exact bytes written, the open failures and
// their boxes, and saves that never lose the old file.
#include "core/ConfigFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "core/SysParam.h"
#include "core/tests/TestFolder.h"
#include "platform/win32/Language.h"
#include "platform/win32/MessageBoxRecorder.h"

namespace {

class ConfigFileTest : public testing::Test {
 protected:
  void TearDown() override { win32::SetSystemLanguageForTesting(0); }
  TestFolder m_folder;
  win32::MessageBoxRecorder m_boxes;
};

// Lines joined by the given line end.
std::string Lines(std::initializer_list<const char*> lines, const std::string& end) {
  std::string bytes;
  for (const char* line : lines) bytes += std::string(line) + end;
  return bytes;
}

const std::initializer_list<const char*> kSearchLines = {
    "",
    "[SysParamSetting]",
    "",
    "[LangVer]=",
    "[Ctrler]=abc",
    "[TitleNameEng]=a=b",
    " [Blank]=7",
    "[Twice]=1",
    "[Twice]=2",
    "[Int]=  -42xyz",
    "[Real]=\t3.5e2kg",
    "[Unit[0]]=3",
    "[Hex]=0x10",
    "[Big]=99999999999",
    "[Small]=-99999999999",
    "[Plus]=+8",
    "[Half]=.5",
    "[NoExponent]=1e",
    "[Inf]=inf",
    "[Infx]=in",
    "[Tiny]=1e-400",
    "[Huge]=-1e400",
    "[Last]=9",
};

enum class Op { kFind, kInt, kDouble };

struct SearchCase {
  Op op;
  const char* key;
  int result;
  std::string value;  // FindValue's value, or the destination after a read that began at 77
};

const SearchCase kSearchCases[] = {
    {Op::kInt, "LangVer", 0, "77"},           // found and empty: unchanged
    {Op::kDouble, "LangVer", 0, "77"},
    {Op::kFind, "LangVer", 0, ""},
    {Op::kInt, "Ctrler", 0, "0"},             // no digits: 0
    {Op::kDouble, "Ctrler", 0, "0"},
    {Op::kFind, "TitleNameEng", 0, "a=b"},    // the value keeps further equals signs
    {Op::kInt, "Blank", 1, "77"},             // a blank before the bracket: another key
    {Op::kInt, "Ctrle", 1, "77"},
    {Op::kInt, "ctrler", 1, "77"},
    {Op::kInt, "Missing", 1, "77"},
    {Op::kFind, "SysParamSetting", 1, ""},    // a section line is no value line
    {Op::kInt, "Twice", 0, "1"},              // the first line wins
    {Op::kInt, "Int", 0, "-42"},
    {Op::kDouble, "Real", 0, "350"},
    {Op::kInt, "Unit[0]", 0, "3"},
    {Op::kInt, "Hex", 0, "0"},
    {Op::kDouble, "Hex", 0, "0"},
    {Op::kInt, "Big", 0, std::to_string(INT_MAX)},
    {Op::kInt, "Small", 0, std::to_string(INT_MIN)},
    {Op::kInt, "Plus", 0, "8"},
    {Op::kDouble, "Half", 0, "0.5"},
    {Op::kDouble, "NoExponent", 0, "1"},
    {Op::kDouble, "Inf", 0, "inf"},           // as written for a value out of range
    {Op::kDouble, "Infx", 0, "0"},
    {Op::kDouble, "Tiny", 0, "0"},
    {Op::kDouble, "Huge", 0, "-inf"},
    {Op::kInt, "Last", 0, "9"},
};

TEST_F(ConfigFileTest, SearchAndConversionWithEitherLineEnd) {
  for (const std::string end : {"\r\n", "\n"}) {
    std::string path = m_folder.File("search.cfg");
    WriteWholeFile(path, Lines(kSearchLines, end));
    CConfigFile file;
    ASSERT_EQ(file.OpenRead(path), 0);
    for (const SearchCase& c : kSearchCases) {
      SCOPED_TRACE(std::string(c.key) + (end == "\n" ? " LF" : " CR LF"));
      std::string value;
      int result = 0;
      if (c.op == Op::kFind) {
        result = file.FindValue(c.key, value);
      } else if (c.op == Op::kInt) {
        int n = 77;
        result = file.ReadInt(c.key, n);
        value = std::to_string(n);
      } else {
        double d = 77;
        result = file.ReadDouble(c.key, d);
        std::ostringstream text;
        text << d;
        value = text.str();
      }
      EXPECT_EQ(result, c.result);
      EXPECT_EQ(value, c.value);
    }
  }
  EXPECT_EQ(m_boxes.Count(), 0u);
}

// Decimal numbers convert to the very double the C library gives, in the shapes the writer
// writes and at the edges of the range.
TEST(ConfigFileConversion, DecimalsConvertAsTheCLibraryConvertsThem) {
  const char* texts[] = {"0.500000", "-0.000000", "12.345678", "-999.990000", "123456789.123456",
                         "0.1", "2.675", "5.", ".5", "+2.5", "  7.25", "1e308", "1.7976931348623157e308",
                         "2.2250738585072011e-308", "4.9e-324", "1e-330", "1e309", "-1e309",
                         "9007199254740993", "0.30000000000000004", "1.5abc", "3.e2", "-.25e-1"};
  for (const char* text : texts) {
    const double library = std::strtod(text, nullptr);
    const double read = CConfigFile::ToDouble(text);
    EXPECT_EQ(std::memcmp(&read, &library, sizeof read), 0) << text << ": " << read << " against " << library;
  }
}

TEST_F(ConfigFileTest, NextSearchesGoOnFromTheLastMatch) {
  std::string path = m_folder.File("next.cfg");
  WriteWholeFile(path, Lines(kSearchLines, "\r\n"));
  CConfigFile file;
  ASSERT_EQ(file.OpenRead(path), 0);
  std::string value;
  EXPECT_EQ(file.FindNextValue("Twice", value), 0);
  EXPECT_EQ(value, "1");
  EXPECT_EQ(file.FindNextValue("Twice", value), 0);
  EXPECT_EQ(value, "2");
  int n = 0;
  EXPECT_EQ(file.ReadNextInt("Int", n), 0);  // Int follows the second Twice
  EXPECT_EQ(n, -42);
  double d = 0;
  EXPECT_EQ(file.ReadNextDouble("Real", d), 0);
  EXPECT_EQ(d, 350.0);
  // Twice lies behind: the search runs to the end, and every later forward search misses.
  value = "kept";
  EXPECT_EQ(file.FindNextValue("Twice", value), 1);
  EXPECT_EQ(value, "kept");
  n = 5;
  EXPECT_EQ(file.ReadNextInt("Last", n), 1);
  EXPECT_EQ(n, 5);
  // FindValue starts from the top again, and the next search goes on behind its match.
  EXPECT_EQ(file.FindValue("Twice", value), 0);
  EXPECT_EQ(value, "1");
  EXPECT_EQ(file.FindValue("Twice", value), 0);
  EXPECT_EQ(value, "1");
  EXPECT_EQ(file.FindNextValue("Twice", value), 0);
  EXPECT_EQ(value, "2");
}

TEST_F(ConfigFileTest, WritesExactLinesWithCrLf) {
  std::string path = m_folder.File("out.cfg");
  CConfigFile file;
  ASSERT_EQ(file.OpenWrite(path), 0);
  EXPECT_EQ(file.WriteSection("SysParamSetting"), 0);
  EXPECT_EQ(file.WriteString("TitleNameChs", "电动平移台应用软件"), 0);
  EXPECT_EQ(file.WriteString("Empty", ""), 0);
  EXPECT_EQ(file.WriteInt("Ctrler", 1), 0);
  EXPECT_EQ(file.WriteInt("Unit[0]", INT_MIN), 0);
  EXPECT_EQ(file.WriteDouble("MotorPulse[0]", 3200), 0);
  EXPECT_EQ(file.WriteDouble("Neg", -0.0000004), 0);
  EXPECT_EQ(file.WriteDouble("Round", 2.0000005), 0);
  EXPECT_EQ(file.WriteDouble("Large", 1e20), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(ReadWholeFile(path),
            "\r\n[SysParamSetting]\r\n\r\n"
            "[TitleNameChs]=电动平移台应用软件\r\n"
            "[Empty]=\r\n"
            "[Ctrler]=1\r\n"
            "[Unit[0]]=-2147483648\r\n"
            "[MotorPulse[0]]=3200.000000\r\n"
            "[Neg]=-0.000000\r\n"
            "[Round]=2.000001\r\n"
            "[Large]=100000000000000000000.000000\r\n");
  EXPECT_EQ(m_boxes.Count(), 0u);
}

// Every operation that needs an open file, with its result when none is open.
std::vector<std::pair<const char*, std::function<int(CConfigFile&)>>> AllOperations() {
  return {
      {"FindValue", [](CConfigFile& f) { std::string v; return f.FindValue("Ctrler", v); }},
      {"FindNextValue", [](CConfigFile& f) { std::string v; return f.FindNextValue("Ctrler", v); }},
      {"ReadInt", [](CConfigFile& f) { int v = 0; return f.ReadInt("Ctrler", v); }},
      {"ReadDouble", [](CConfigFile& f) { double v = 0; return f.ReadDouble("Ctrler", v); }},
      {"ReadNextInt", [](CConfigFile& f) { int v = 0; return f.ReadNextInt("Ctrler", v); }},
      {"ReadNextDouble", [](CConfigFile& f) { double v = 0; return f.ReadNextDouble("Ctrler", v); }},
      {"WriteString", [](CConfigFile& f) { return f.WriteString("Ctrler", "1"); }},
      {"WriteInt", [](CConfigFile& f) { return f.WriteInt("Ctrler", 1); }},
      {"WriteDouble", [](CConfigFile& f) { return f.WriteDouble("Ctrler", 1); }},
      {"WriteSection", [](CConfigFile& f) { return f.WriteSection("S"); }},
  };
}

TEST_F(ConfigFileTest, NothingWorksWithoutAnOpenFile) {
  std::string path = m_folder.File("cfg");
  WriteWholeFile(path, "[Ctrler]=1\r\n");
  std::string missing = m_folder.File("no/such/folder/cfg");
  struct State {
    const char* name;
    std::function<void(CConfigFile&)> reach;
  } states[] = {
      {"never opened", [](CConfigFile&) {}},
      {"after Close", [&](CConfigFile& f) { f.OpenRead(path); f.Close(); }},
      {"after a failed OpenRead", [&](CConfigFile& f) { f.OpenRead(path); f.OpenRead(missing); }},
      {"after a failed OpenWrite", [&](CConfigFile& f) { f.OpenRead(path); f.OpenWrite(missing); }},
  };
  for (const State& state : states) {
    CConfigFile file;
    state.reach(file);
    EXPECT_FALSE(file.IsOpen()) << state.name;
    for (const auto& [name, op] : AllOperations()) EXPECT_EQ(op(file), 1) << state.name << " " << name;
    EXPECT_EQ(file.Close(), 0);
  }
  EXPECT_EQ(ReadWholeFile(path), "[Ctrler]=1\r\n");
  EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"cfg"});
}

TEST_F(ConfigFileTest, ReadsOnlyWhileReadingAndWritesOnlyWhileWriting) {
  std::string path = m_folder.File("cfg");
  WriteWholeFile(path, "[Ctrler]=1\r\n[Ctrler]=2\r\n[Ctrler]=3\r\n");
  CConfigFile file;
  ASSERT_EQ(file.OpenRead(path), 0);
  for (const auto& [name, op] : AllOperations())
    EXPECT_EQ(op(file), std::string(name).rfind("Write", 0) == 0 ? 1 : 0) << name;
  ASSERT_EQ(file.OpenWrite(path), 0);
  for (const auto& [name, op] : AllOperations())
    EXPECT_EQ(op(file), std::string(name).rfind("Write", 0) == 0 ? 0 : 1) << name;
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(ReadWholeFile(path), "[Ctrler]=1\r\n[Ctrler]=1\r\n[Ctrler]=1.000000\r\n\r\n[S]\r\n\r\n");
}

TEST_F(ConfigFileTest, OpenFailuresShowTheirBoxInTheSystemLanguage) {
  std::string missing = m_folder.Path() + "/no/such/sysparam.cfg";
  struct Case {
    LANGID system;
    bool write;
    std::string text;
    UINT icon;
  } cases[] = {
      {0x409, false, "Open config file " + missing + "failed! System will take default value.", 0},
      {0x804, false, "打开配置文件sysparam.cfg失败！系统将采用缺省值。", 0},
      {0x409, true, "Create config file " + missing + " Failed!", MB_ICONEXCLAMATION},
      {0x804, true, "创建配置文件" + missing + "失败！", MB_ICONEXCLAMATION},
      {0x411, true, "Create config file " + missing + " Failed!", MB_ICONEXCLAMATION},
  };
  g_nLangVer = 1;  // the program's own language does not count here
  for (const Case& c : cases) {
    win32::SetSystemLanguageForTesting(c.system);
    m_boxes.Clear();
    CConfigFile file;
    EXPECT_EQ(c.write ? file.OpenWrite(missing) : file.OpenRead(missing), 1);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Last().text, c.text);
    EXPECT_EQ(m_boxes.Last().buttons, MB_OK);
    EXPECT_EQ(m_boxes.Last().icon, c.icon);
  }
  g_nLangVer = 0;
}

TEST_F(ConfigFileTest, FoldersAndEmptyPathsDoNotOpen) {
  CConfigFile file;
  EXPECT_EQ(file.OpenRead(m_folder.Path()), 1);
  EXPECT_EQ(file.OpenWrite(m_folder.Path()), 1);
  EXPECT_EQ(file.OpenRead(""), 1);
  EXPECT_EQ(file.OpenWrite(""), 1);
  EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{
                                 "Open config file " + m_folder.Path() +
                                     "failed! System will take default value.",
                                 "Create config file " + m_folder.Path() + " Failed!",
                                 "Open config file failed! System will take default value.",
                                 "Create config file  Failed!"}));
  EXPECT_TRUE(m_folder.Names().empty());
}

TEST_F(ConfigFileTest, OldFileStaysWholeUntilTheSaveIsComplete) {
  std::string path = m_folder.File("sysparam.cfg");
  WriteWholeFile(path, "[Ctrler]=2\r\n");
  {
    CConfigFile file;
    ASSERT_EQ(file.OpenWrite(path), 0);
    file.WriteInt("Ctrler", 1);
    file.WriteInt("LangVer", 0);
    // Cut off here, the save would leave the old file as it was.
    EXPECT_EQ(ReadWholeFile(path), "[Ctrler]=2\r\n");
    CConfigFile reader;
    int n = 0;
    ASSERT_EQ(reader.OpenRead(path), 0);
    EXPECT_EQ(reader.ReadInt("Ctrler", n), 0);
    EXPECT_EQ(n, 2);
  }  // the destructor completes the save
  EXPECT_EQ(ReadWholeFile(path), "[Ctrler]=1\r\n[LangVer]=0\r\n");
  EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"sysparam.cfg"});
}

TEST_F(ConfigFileTest, SavedFileKeepsThePermissionsOfTheOldOne) {
  std::string path = m_folder.File("sysparam.cfg");
  CConfigFile file;
  ASSERT_EQ(file.OpenWrite(path), 0);
  ASSERT_EQ(file.Close(), 0);
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  chmod(path.c_str(), 0640);
  ASSERT_EQ(file.OpenWrite(path), 0);
  ASSERT_EQ(file.Close(), 0);
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ConfigFileTest, ReadOnlyFileIsNotReplaced) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
  std::string path = m_folder.File("sysparam.cfg");
  WriteWholeFile(path, "[Ctrler]=2\r\n");
  chmod(path.c_str(), 0444);
  CConfigFile file;
  EXPECT_EQ(file.OpenWrite(path), 1);
  EXPECT_EQ(m_boxes.Last().text, "Create config file " + path + " Failed!");
  EXPECT_EQ(ReadWholeFile(path), "[Ctrler]=2\r\n");
}

}  // namespace
