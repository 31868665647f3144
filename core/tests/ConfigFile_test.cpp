// The key-value file: search and conversion, the exact bytes written, the open failures and
// their boxes, and saves that never lose the old file.
#include "core/ConfigFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/SysParam.h"
#include "core/tests/ChildProcess.h"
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
    "[PointInf]=.inf",
    "[PointNan]=-.nan",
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
    {Op::kDouble, "PointInf", 0, "0"},         // a point is no sign
    {Op::kDouble, "PointNan", 0, "0"},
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

// Saves path with one line [Ctrler]=value; the result of the save and its boxes, one a line.
std::string Save(const std::string& path, int value) {
  win32::MessageBoxRecorder boxes;
  CConfigFile file;
  int result = file.OpenWrite(path);
  if (result == 0) {
    file.WriteInt("Ctrler", value);
    result = file.Close();
  }
  std::string report = std::to_string(result);
  for (const std::string& text : boxes.Texts()) report += "\n" + text;
  return report;
}

std::string Line(int value) { return "[Ctrler]=" + std::to_string(value) + "\r\n"; }

// Opens the folder (and so its files) to the unprivileged user of RunInChild, and closes it to
// every writer; put back as it was at the end.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::string& folder) : m_folder(folder) {
    chmod(m_folder.c_str(), 0555);
  }
  ~ReadOnlyFolder() { chmod(m_folder.c_str(), 0700); }
  // A file the unprivileged user may write.
  static void GiveAway(const std::string& path) {
    if (RunningAsSuperuser() && chown(path.c_str(), kUnprivilegedUser, kUnprivilegedUser) != 0)
      ADD_FAILURE() << "chown " << path;
  }

 private:
  std::string m_folder;
};

TEST_F(ConfigFileTest, ReadOnlyFileIsNotReplaced) {
  std::string path = m_folder.File("sysparam.cfg");
  WriteWholeFile(path, Line(2));
  chmod(path.c_str(), 0444);
  chmod(m_folder.Path().c_str(), 0777);  // the folder open to all: the file itself refuses
  ChildResult saved = RunInChild([&] { return Save(path, 1); }, true);
  chmod(m_folder.Path().c_str(), 0700);
  EXPECT_EQ(saved.report, "1\nCreate config file " + path + " Failed!");
  EXPECT_EQ(ReadWholeFile(path), Line(2));
  EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"sysparam.cfg"});
}

// A link is saved through: its target gets the new text beside itself, the link stays the same
// link, and nothing is left in either folder.
TEST_F(ConfigFileTest, SaveThroughALinkWritesItsTarget) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link name in the folder, to
    bool targetThere;
  } cases[] = {
      {"an absolute link", {{"sysparam.cfg", "@/shared/params.cfg"}}, true},
      {"a relative link", {{"sysparam.cfg", "shared/params.cfg"}}, true},
      {"a link to a link", {{"sysparam.cfg", "hop.cfg"}, {"hop.cfg", "shared/params.cfg"}}, true},
      {"a link to a file not yet there", {{"sysparam.cfg", "shared/params.cfg"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(m_folder.Path());
    fs::create_directories(m_folder.File("shared"));
    fs::permissions(m_folder.Path(), fs::perms::owner_all);
    const std::string target = m_folder.File("shared/params.cfg");
    if (c.targetThere) WriteWholeFile(target, Line(2));
    std::vector<std::string> names{"shared"};
    for (const auto& [name, to] : c.links) {
      std::string text = to[0] == '@' ? m_folder.Path() + to.substr(1) : to;
      fs::create_symlink(text, m_folder.File(name));
      names.push_back(name);
    }
    std::sort(names.begin(), names.end());

    EXPECT_EQ(Save(m_folder.File("sysparam.cfg"), 1), "0");
    EXPECT_EQ(ReadWholeFile(target), Line(1));
    for (const auto& [name, to] : c.links) {
      std::string text = to[0] == '@' ? m_folder.Path() + to.substr(1) : to;
      EXPECT_TRUE(fs::is_symlink(m_folder.File(name))) << name;
      EXPECT_EQ(fs::read_symlink(m_folder.File(name)).string(), text) << name;
    }
    EXPECT_EQ(m_folder.Names(), names);
    EXPECT_EQ(TestFolderNames(m_folder.File("shared")), std::vector<std::string>{"params.cfg"});
  }
}

TEST_F(ConfigFileTest, LinksInACircleAreNotSaved) {
  std::string path = m_folder.File("sysparam.cfg");
  std::filesystem::create_symlink("other.cfg", path);
  std::filesystem::create_symlink("sysparam.cfg", m_folder.File("other.cfg"));
  EXPECT_EQ(Save(path, 1), "1\nCreate config file " + path + " Failed!");
  EXPECT_EQ(m_folder.Names(), (std::vector<std::string>{"other.cfg", "sysparam.cfg"}));
}

// A writable file in a folder that the user may not write cannot get a new file beside it; it
// is written in place, longer and shorter, and keeps its permissions. A file that is not there
// cannot be made.
TEST_F(ConfigFileTest, WritableFileInAFolderThatCannotBeWrittenIsSavedInPlace) {
  std::string path = m_folder.File("sysparam.cfg");
  WriteWholeFile(path, Line(2));
  chmod(path.c_str(), 0604);
  ReadOnlyFolder::GiveAway(path);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  ReadOnlyFolder readOnly(m_folder.Path());

  const int values[] = {123456789, 7, 0};
  for (int value : values) {
    SCOPED_TRACE(value);
    EXPECT_EQ(RunInChild([&] { return Save(path, value); }, true).report, "0");
    EXPECT_EQ(ReadWholeFile(path), Line(value));
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"sysparam.cfg"});
  }
  std::string missing = m_folder.File("new.cfg");
  EXPECT_EQ(RunInChild([&] { return Save(missing, 1); }, true).report,
            "1\nCreate config file " + missing + " Failed!");
  EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"sysparam.cfg"});
}

// A name so long that no new file name can be made from it is saved in place as well.
TEST_F(ConfigFileTest, FileWhoseNameLeavesNoRoomForTheSaveMarkIsSavedInPlace) {
  const std::string name(250, 'p');
  std::string path = m_folder.File(name);
  WriteWholeFile(path, Line(2));
  EXPECT_EQ(Save(path, 1), "0");
  EXPECT_EQ(ReadWholeFile(path), Line(1));
  EXPECT_EQ(m_folder.Names(), std::vector<std::string>{name});
}

// A full disk, by way of a new file beside the old one and in place: the box, the old file as it
// was, nothing left beside it.
TEST_F(ConfigFileTest, FullDiskKeepsTheOldFile) {
  std::string path = m_folder.File("sysparam.cfg");
  const std::string old = Line(2) + std::string(3000, ';') + "\r\n";
  for (bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "beside");
    WriteWholeFile(path, old);
    ReadOnlyFolder::GiveAway(path);
    std::unique_ptr<ReadOnlyFolder> readOnly(inPlace ? new ReadOnlyFolder(m_folder.Path()) : nullptr);
    ChildResult saved = RunInChild(
        [&] {
          FileSizeLimit limit(old.size() + 100);
          win32::MessageBoxRecorder boxes;
          CConfigFile file;
          if (file.OpenWrite(path) != 0) return std::string("not opened");
          for (int i = 0; i < 1000; ++i) file.WriteInt("Ctrler", i);
          std::string report = std::to_string(file.Close());
          for (const std::string& text : boxes.Texts()) report += "\n" + text;
          return report;
        },
        inPlace);
    EXPECT_EQ(saved.report, "1\nCreate config file " + path + " Failed!");
    EXPECT_EQ(ReadWholeFile(path), old);
    EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"sysparam.cfg"});
  }
}

// A save killed part-way, or with everything written but the old file not yet replaced, leaves
// the old file whole; the next save that succeeds removes what the killed ones left.
TEST_F(ConfigFileTest, KilledSavesLoseNothingAndTheirLeftoversGoAtTheNextSave) {
  std::string path = m_folder.File("sysparam.cfg");
  WriteWholeFile(path, Line(2));
  const CConfigFile::SaveFault faults[] = {CConfigFile::SaveFault::kKillWhileWriting,
                                           CConfigFile::SaveFault::kKillBeforeReplace};
  std::size_t kills = 0;
  for (int round = 0; round < 5; ++round) {
    for (CConfigFile::SaveFault fault : faults) {
      ChildResult saved = RunInChild([&] {
        CConfigFile::SetSaveFaultForTesting(fault);
        return Save(path, 100 + round);
      });
      EXPECT_TRUE(saved.killed && saved.signal == SIGKILL);
      EXPECT_EQ(ReadWholeFile(path), Line(2));
      EXPECT_EQ(m_folder.Names().size(), 1 + ++kills);
    }
  }
  EXPECT_EQ(Save(path, 1), "0");
  EXPECT_EQ(ReadWholeFile(path), Line(1));
  EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"sysparam.cfg"});

  // Killed before the rewrite in place: the old file has not changed.
  ReadOnlyFolder::GiveAway(path);
  ReadOnlyFolder readOnly(m_folder.Path());
  ChildResult saved = RunInChild(
      [&] {
        CConfigFile::SetSaveFaultForTesting(CConfigFile::SaveFault::kKillBeforeReplace);
        return Save(path, 5);
      },
      true);
  EXPECT_TRUE(saved.killed && saved.signal == SIGKILL);
  EXPECT_EQ(ReadWholeFile(path), Line(1));
  EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"sysparam.cfg"});
}

// What a save removes: the new files of earlier saves of that file, and only those. A save still
// running, another file's, the operator's own files of like names, and another user's stay.
TEST_F(ConfigFileTest, SaveRemovesOnlyTheLeftoversOfItsOwnFile) {
  std::string path = m_folder.File("sysparam.cfg");
  const std::vector<std::string> leftovers = {"sysparam.cfg.vexosave-a1B2c3", "sysparam.cfg.vexosave-ZZZZZZ"};
  std::vector<std::string> kept = {"other.cfg.vexosave-a1B2c3", "sysparam.cfg.backup",
                                   "sysparam.cfg.vexosave-a1B2c", "sysparam.cfg.vexosave-a1B2c3d",
                                   "sysparam.cfg.vexosave-a1-2c3", "sysparam.cfg.vexosave-folder"};
  for (const std::string& name : leftovers) WriteWholeFile(m_folder.File(name), "partial");
  for (const std::string& name : kept) WriteWholeFile(m_folder.File(name), "mine");
  std::filesystem::remove(m_folder.File(kept.back()));
  std::filesystem::create_directory(m_folder.File(kept.back()));
  if (RunningAsSuperuser()) {
    kept.push_back("sysparam.cfg.vexosave-nobody");
    WriteWholeFile(m_folder.File(kept.back()), "theirs");
    ReadOnlyFolder::GiveAway(m_folder.File(kept.back()));
  }

  // A save that is still running holds its new file; a second save meanwhile leaves it.
  CConfigFile running;
  ASSERT_EQ(running.OpenWrite(path), 0);
  running.WriteInt("Ctrler", 3);
  EXPECT_EQ(Save(path, 1), "0");
  std::vector<std::string> names = m_folder.Names();
  EXPECT_EQ(names.size(), kept.size() + 2);  // the file and the running save's new file
  for (const std::string& name : leftovers)
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
  for (const std::string& name : kept) EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
  EXPECT_EQ(running.Close(), 0);
  EXPECT_EQ(ReadWholeFile(path), Line(3));
  kept.push_back("sysparam.cfg");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(m_folder.Names(), kept);
  EXPECT_EQ(ReadWholeFile(m_folder.File("sysparam.cfg.backup")), "mine");
}

}  // namespace
