// The parameter file: the complete file of defaults, round trips of every key, built-in values
// for missing keys, the path beside the program, saves that cannot lose the old file, and the
// program's language before and after the parameters are taken.
#include "core/SysParam.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/tests/ChildProcess.h"
#include "core/tests/TestFolder.h"
#include "platform/win32/MessageBoxRecorder.h"

namespace {

class SysParamTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetSysParam();
    SetProgramFileNameForTesting(m_folder.File("vexo"));
  }
  void TearDown() override {
    ResetProgramFileNameForTesting();
    ResetSysParam();
  }
  std::string ParamFile() const { return m_folder.File("sysparam.cfg"); }

  TestFolder m_folder;
  win32::MessageBoxRecorder m_boxes;
};

// The value lines that a missing file gets, in file order, as "[key]=value".
std::vector<std::string> DefaultValueLines() {
  std::vector<std::string> lines = {
      "[TitleNameChs]=电动平移台应用软件", "[TitleNameEng]=Vexo Software",
      "[Ctrler]=1", "[UnitLine]=0", "[UnitCir]=0", "[CheckTime]=0.000000",
      "[Input]=0", "[LangVer]=1"};
  const std::pair<const char*, const char*> axis[] = {
      {"Unit", "0"}, {"Equip", "0"}, {"MotorPulse", "3200.000000"}, {"MotorRatio", "1.000000"},
      {"FeedBack", "0.000000"}, {"Guide", "4.000000"}, {"Error", "1.000000"}, {"Dir", "1"},
      {"HighSpd", "50.000000"}, {"LowSpd", "30.000000"}, {"AccSpd", "20.000000"},
      {"Expiation", "10.000000"}, {"PulseType", "1"}, {"HomeType", "0"}, {"EncFreq", "4"},
      {"AlarmEffLev", "0"}, {"OrgEffLev", "1"}, {"ElEffLev", "0"}, {"SdEffLev", "0"},
      {"PMoveSetLowSpd", "30.000000"}, {"PMoveSetHighSpd", "50.000000"},
      {"PMoveSetAccSpd", "20.000000"}, {"PMoveSetStep", "50.000000"}};
  for (int i = 0; i < 16; ++i)
    for (const auto& [key, value] : axis)
      // Not "[" + a temporary: GCC 12 at -O3 falsely warns (-Wrestrict) on that.
      lines.push_back(std::string("[").append(key) + "[" + std::to_string(i) + "]]=" + value);
  const std::pair<const char*, const char*> steps[] = {
      {"Line", "33619968"}, {"Inter", "67248128"}, {"Arc", "73"}};
  for (const auto& [prefix, code] : steps) {
    std::string p = prefix;
    lines.push_back("[" + p + "CodeType]=" + code);
    for (int k = 0; k < 4; ++k) {
      std::string slot = "[" + std::to_string(k) + "]]=";
      lines.push_back("[" + p + "AccSpd" + slot + "20.000000");
      lines.push_back("[" + p + "HighSpd" + slot + "50.000000");
      lines.push_back("[" + p + "LowSpd" + slot + "20.000000");
      lines.push_back("[" + p + "Dis" + slot + (p == "Arc" && k == 3 ? "0.000000" : "50.000000"));
      lines.push_back("[" + p + "AxesNo" + slot + std::to_string(k + 1));
    }
  }
  return lines;
}

std::string FileOf(const std::vector<std::string>& valueLines) {
  std::string bytes = "\r\n[SysParamSetting]\r\n\r\n";
  for (const std::string& line : valueLines) bytes += line + "\r\n";
  return bytes;
}

TEST_F(SysParamTest, MissingFileGetsTheDefaultsWrittenAsACompleteFile) {
  LoadSysParam();
  EXPECT_EQ(g_strSysParamPath, ParamFile());
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Open config file " + ParamFile() +
                                                      "failed! System will take default value."});
  EXPECT_EQ(g_dbCheckTime, 0.0);
  EXPECT_EQ(g_nCtrler, 1);
  EXPECT_EQ(g_nLangVer, 1);
  EXPECT_EQ(g_dbMotorPulse[15], 3200.0);
  EXPECT_EQ(g_nOrgEffLev[7], 1);
  EXPECT_EQ(g_ArcStep.iCodeType, 73);
  EXPECT_EQ(g_ArcStep.dbDis[3], 0.0);
  EXPECT_EQ(g_InterStep.iAxes[3], 4);

  std::vector<std::string> expected = DefaultValueLines();
  ASSERT_EQ(expected.size(), 439u);
  std::vector<std::string> lines = SplitCrLf(ReadWholeFile(ParamFile()));
  ASSERT_EQ(lines.size(), 3u + 439u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "[SysParamSetting]");
  EXPECT_EQ(lines[2], "");
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[3 + i], expected[i]) << i;
  EXPECT_EQ(ReadWholeFile(ParamFile()), FileOf(expected));
}

// The defaults' file with every value replaced by a distinct one of the same kind.
std::vector<std::string> DistinctValueLines() {
  std::vector<std::string> lines = DefaultValueLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string& line = lines[i];
    std::string::size_type equals = line.find("]=") + 2;
    std::string old = line.substr(equals);
    std::string value;
    if (line.rfind("[Title", 0) == 0)
      value = i == 0 ? "中文 标题=1" : " Title [x]=y ";
    else if (old.find('.') != std::string::npos)
      value = (i % 2 ? "-" : "") + std::to_string(i) + "." + std::to_string(100000 + i * 7);
    else
      value = std::to_string(static_cast<int>(i) * (i % 3 ? 1 : -1000003));
    line.replace(equals, std::string::npos, value);
  }
  return lines;
}

TEST_F(SysParamTest, TheProgramsLanguageIsTheSystemsUntilTheParametersAreTaken) {
  struct Case {
    const char* file;  // null: no file
    LANGID system, before, after;
  } cases[] = {
      {nullptr, win32::kLangIdChinesePrc, win32::kLangIdChinesePrc, win32::kLangIdChinesePrc},
      {nullptr, win32::kLangIdEnglishUs, win32::kLangIdEnglishUs, win32::kLangIdChinesePrc},
      {"[LangVer]=0", win32::kLangIdChinesePrc, win32::kLangIdChinesePrc, win32::kLangIdEnglishUs},
      {"[LangVer]=1", win32::kLangIdEnglishUs, win32::kLangIdEnglishUs, win32::kLangIdChinesePrc},
  };
  for (const Case& c : cases) {
    ResetSysParam();
    std::remove(ParamFile().c_str());
    if (c.file) WriteWholeFile(ParamFile(), FileOf({c.file}));
    win32::SetSystemLanguageForTesting(c.system);
    EXPECT_EQ(ProgramLanguage(), c.before) << (c.file ? c.file : "no file");
    LoadSysParam();
    EXPECT_EQ(ProgramLanguage(), c.after) << (c.file ? c.file : "no file");
  }
  win32::SetSystemLanguageForTesting(0);
}

TEST_F(SysParamTest, EveryKeyRoundTripsThroughMemory) {
  std::string file = FileOf(DistinctValueLines());
  WriteWholeFile(ParamFile(), file);
  LoadSysParam();
  EXPECT_EQ(g_strTitleNameChs, "中文 标题=1");
  EXPECT_EQ(g_strTitleNameEng, " Title [x]=y ");
  SaveSysParam();
  EXPECT_EQ(ReadWholeFile(ParamFile()), file);
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(SysParamTest, DoublesRoundTripToSixDecimals) {
  LoadSysParam();  // builds the path and the file
  g_dbGuide[2] = 1.23456789;
  g_dbCheckTime = 0.0000004;
  g_LineStep.dbDis[1] = -2.5;
  g_LineStep.dbDelayTime = 7;  // not stored
  SaveSysParam();
  ResetSysParam();
  LoadSysParam();
  EXPECT_DOUBLE_EQ(g_dbGuide[2], 1.234568);
  EXPECT_EQ(g_dbCheckTime, 0.0);
  EXPECT_EQ(g_LineStep.dbDis[1], -2.5);
  EXPECT_EQ(g_LineStep.dbDelayTime, 0.0);
}

TEST_F(SysParamTest, MissingKeysKeepTheirBuiltInValues) {
  // Only CheckTime missing: 3.0, the rest as stored.
  std::vector<std::string> lines = DefaultValueLines();
  std::erase(lines, "[CheckTime]=0.000000");
  WriteWholeFile(ParamFile(), FileOf(lines));
  LoadSysParam();
  EXPECT_EQ(g_dbCheckTime, 3.0);
  EXPECT_EQ(g_nCtrler, 1);
  EXPECT_EQ(g_dbMotorPulse[0], 3200.0);

  // Only the section line: every number at its built-in value, the titles at their defaults.
  ResetSysParam();
  const std::string sectionOnly = "\r\n[SysParamSetting]\r\n\r\n";
  WriteWholeFile(ParamFile(), sectionOnly);
  LoadSysParam();
  EXPECT_EQ(g_dbCheckTime, 3.0);
  EXPECT_EQ(g_nCtrler, 0);
  EXPECT_EQ(g_nLangVer, 0);
  for (int i = 0; i < kParamAxes; ++i) {
    EXPECT_EQ(g_dbMotorPulse[i], 0.0);
    EXPECT_EQ(g_nEncFreq[i], 0);
    EXPECT_EQ(g_dbPMoveSetStep[i], 0.0);
  }
  EXPECT_EQ(g_InterStep.iCodeType, 0);
  EXPECT_EQ(g_ArcStep.dbLowSpd[0], 0.0);
  EXPECT_EQ(g_strTitleNameChs, "电动平移台应用软件");
  EXPECT_EQ(g_strTitleNameEng, "Vexo Software");
  EXPECT_EQ(ReadWholeFile(ParamFile()), sectionOnly);  // loading never rewrites a file it read
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(SysParamTest, ValuesAreTakenAsTheyStand) {
  g_nCtrler = 2;
  WriteWholeFile(ParamFile(),
                 "[LangVer]=5\n[Ctrler]=\n[TitleNameEng]=\n[Dir[3]]=-7\n[Unit[15]]=9\n"
                 "[Unit[16]]=4\n[LineAxesNo[0]]=12\n");
  LoadSysParam();
  EXPECT_EQ(g_nLangVer, 5);
  EXPECT_EQ(g_nCtrler, 2);           // an empty number keeps the value
  EXPECT_EQ(g_strTitleNameEng, "");  // an empty title is taken
  EXPECT_EQ(g_nDir[3], -7);
  EXPECT_EQ(g_nUnit[15], 9);
  EXPECT_EQ(g_LineStep.iAxes[0], 12);
}

// A number that is not finite is taken as missing: the value it would replace stays. A
// CheckTime of nan would keep every home in its settle; an inf lead would make every distance 0.
TEST_F(SysParamTest, NumbersThatAreNotFiniteAreTakenAsMissing) {
  const char* const kTexts[] = {"nan", "-nan", "inf", "-inf", "infinity", "1e999", "-1e999"};
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    ResetSysParam();
    g_dbGuide[2] = 4.0;
    g_dbHighSpd[0] = 50.0;
    WriteWholeFile(ParamFile(), std::string("[CheckTime]=") + text + "\n[Guide[2]]=" + text +
                                    "\n[HighSpd[0]]=" + text + "\n[InterDis[1]]=" + text +
                                    "\n[Error[0]]=2.5\n");
    LoadSysParam();
    EXPECT_EQ(g_dbCheckTime, 3.0);
    EXPECT_EQ(g_dbGuide[2], 4.0);
    EXPECT_EQ(g_dbHighSpd[0], 50.0);
    EXPECT_EQ(g_InterStep.dbDis[1], 0.0);
    EXPECT_EQ(g_dbError[0], 2.5);  // the finite numbers beside them are read
  }
}

TEST_F(SysParamTest, WithoutTheProgramNameNothingIsReadOrWritten) {
  SetProgramFileNameForTesting("");
  LoadSysParam();
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Error:The file path is wrong!"});
  EXPECT_EQ(m_boxes.Last().buttons, MB_OK);
  EXPECT_EQ(g_strSysParamPath, "");
  EXPECT_EQ(g_dbCheckTime, 3.0);
  EXPECT_EQ(g_nLangVer, 0);
  SaveSysParam();
  EXPECT_EQ(m_boxes.Last().text, "Create config file  Failed!");
  EXPECT_TRUE(m_folder.Names().empty());
}

TEST_F(SysParamTest, PathIsBesideTheProgram) {
  // Only a slash ends a folder here; a backslash is part of a name.
  std::string folder = m_folder.File("bin\\dir");
  std::filesystem::create_directory(folder);
  SetProgramFileNameForTesting(folder + "/vexo");
  LoadSysParam();
  EXPECT_EQ(g_strSysParamPath, folder + "/sysparam.cfg");
  EXPECT_EQ(ReadWholeFile(g_strSysParamPath), FileOf(DefaultValueLines()));
}

TEST_F(SysParamTest, UnwritableFolderKeepsTheDefaultsInMemory) {
  SetProgramFileNameForTesting(m_folder.File("gone/vexo"));
  LoadSysParam();
  std::string path = m_folder.File("gone/sysparam.cfg");
  EXPECT_EQ(m_boxes.Texts(),
            (std::vector<std::string>{
                "Open config file " + path + "failed! System will take default value.",
                "Create config file " + path + " Failed!"}));
  EXPECT_EQ(m_boxes.Last().icon, MB_ICONEXCLAMATION);
  EXPECT_EQ(g_nCtrler, 1);
  EXPECT_EQ(g_dbCheckTime, 0.0);
}

TEST_F(SysParamTest, SaveCutOffPartWayLeavesTheOldFileWhole) {
  LoadSysParam();
  std::string old = ReadWholeFile(ParamFile());
  ASSERT_GT(old.size(), 8192u);
  m_boxes.Clear();
  g_nCtrler = 2;
  g_dbGuide[15] = 5;
  {
    FileSizeLimit limit(4096);  // the new file breaks off after 4 KB
    SaveSysParam();
  }
  EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Create config file " + ParamFile() + " Failed!"});
  EXPECT_EQ(ReadWholeFile(ParamFile()), old);
  EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"sysparam.cfg"});
  EXPECT_EQ(g_nCtrler, 2);  // memory keeps the new values; the next save writes them
  SaveSysParam();
  EXPECT_NE(ReadWholeFile(ParamFile()).find("[Ctrler]=2\r\n"), std::string::npos);
}

}  // namespace

namespace {

// Takes every file handle the process may still open, until Release.
class HandleHoard {
 public:
  HandleHoard() {
    rlimit limit{64, 64};
    setrlimit(RLIMIT_NOFILE, &limit);
    for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) m_fds.push_back(fd);
  }
  void Release() {
    for (int fd : m_fds) close(fd);
    m_fds.clear();
  }

 private:
  std::vector<int> m_fds;
};

}  // namespace

// A parameter file that is there but cannot be read still holds the operator's set-up: the load
// shows the open box and runs on the values for a missing file, but leaves the file as it is;
// only a save writes it.
TEST_F(SysParamTest, FileThatCannotBeReadIsLeftAsItIsUntilASave) {
  const std::string setUp = FileOf({"[Ctrler]=2", "[Guide[0]]=8.000000", "[LangVer]=0"});
  const std::string openBox = "Open config file " + ParamFile() + "failed! System will take default value.";
  const std::string createBox = "Create config file " + ParamFile() + " Failed!";
  enum Kind { kNoReadRight, kNoHandleLeft, kFolderInItsPlace };
  struct Case {
    const char* what;
    Kind kind;
    bool savedAfterwards;  // a save can then write the file
  } cases[] = {{"a file without the right to read it", kNoReadRight, true},
               {"no file handle left", kNoHandleLeft, true},
               {"a folder in the file's place", kFolderInItsPlace, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(ParamFile());
    if (c.kind == kFolderInItsPlace) {
      ASSERT_TRUE(std::filesystem::create_directory(ParamFile()));
    } else {
      WriteWholeFile(ParamFile(), setUp);
    }
    if (c.kind == kNoReadRight) {
      // Writable but not readable; the folder open to all, so that a load could replace the file.
      ASSERT_EQ(chmod(ParamFile().c_str(), 0200), 0);
      ASSERT_EQ(chmod(m_folder.Path().c_str(), 0777), 0);
      if (RunningAsSuperuser()) {
        ASSERT_EQ(chown(ParamFile().c_str(), kUnprivilegedUser, kUnprivilegedUser), 0);
      }
    }
    auto run = [&](bool save) {
      return RunInChild(
          [&] {
            m_boxes.Clear();
            HandleHoard* hoard = c.kind == kNoHandleLeft ? new HandleHoard : nullptr;
            LoadSysParam();
            std::string report = "ctrler " + std::to_string(g_nCtrler) + " check " +
                                 std::to_string(g_dbCheckTime.load()) + " lang " + std::to_string(g_nLangVer);
            if (hoard) hoard->Release();
            if (save) SaveSysParam();
            for (const std::string& text : m_boxes.Texts()) report += "\n" + text;
            return report;
          },
          c.kind == kNoReadRight);
    };

    ChildResult loaded = run(false);
    EXPECT_EQ(loaded.report, "ctrler 1 check 0.000000 lang 1\n" + openBox);
    if (c.kind == kFolderInItsPlace) {
      EXPECT_TRUE(std::filesystem::is_directory(ParamFile()));
    } else {
      EXPECT_EQ(ReadWholeFile(ParamFile()), setUp) << "the load wrote over the file";
    }
    EXPECT_EQ(m_folder.Names(), std::vector<std::string>{"sysparam.cfg"});

    ChildResult saved = run(true);
    if (c.savedAfterwards) {
      EXPECT_EQ(saved.report, "ctrler 1 check 0.000000 lang 1\n" + openBox);
      EXPECT_EQ(ReadWholeFile(ParamFile()), FileOf(DefaultValueLines()));
    } else {
      EXPECT_EQ(saved.report, "ctrler 1 check 0.000000 lang 1\n" + openBox + "\n" + createBox);
      EXPECT_TRUE(std::filesystem::is_directory(ParamFile()));
    }
    ASSERT_EQ(chmod(m_folder.Path().c_str(), 0700), 0);
  }
}
