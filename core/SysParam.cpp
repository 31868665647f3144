// The parameter globals, and sysparam.cfg: one list of the keys in file order, walked by the
// reader and by the writer alike.
#include "core/SysParam.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <optional>

#include "core/ConfigFile.h"
#include "platform/win32/InitOrder.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Module.h"

namespace {
const char kDefaultTitleChs[] = "电动平移台应用软件";
const char kDefaultTitleEng[] = "Vexo Software";
constexpr double kBuiltInCheckTime = 3.0;
}  // namespace

std::string g_strTitleNameChs VEXO_INIT_WINDOW_TITLES = kDefaultTitleChs;
std::string g_strTitleNameEng VEXO_INIT_WINDOW_TITLES = kDefaultTitleEng;
std::string g_strSysParamPath VEXO_INIT_PARAM_PATH;

std::atomic<int> g_nCtrler{0};
std::atomic<int> g_nUnitLine{0};
std::atomic<int> g_nUnitCir{0};
std::atomic<double> g_dbCheckTime{kBuiltInCheckTime};
std::atomic<int> g_nInput{0};
std::atomic<int> g_nLangVer{0};

std::atomic<int> g_nUnit[kParamAxes];
std::atomic<int> g_nEquip[kParamAxes];
std::atomic<double> g_dbMotorPulse[kParamAxes];
std::atomic<double> g_dbMotorRatio[kParamAxes];
std::atomic<double> g_dbFeedBack[kParamAxes];
std::atomic<double> g_dbGuide[kParamAxes];
std::atomic<double> g_dbError[kParamAxes];
std::atomic<int> g_nDir[kParamAxes];
std::atomic<double> g_dbHighSpd[kParamAxes];
std::atomic<double> g_dbLowSpd[kParamAxes];
std::atomic<double> g_dbAccSpd[kParamAxes];
std::atomic<double> g_dbExpiation[kParamAxes];
std::atomic<int> g_nPulseType[kParamAxes];
std::atomic<int> g_nHomeType[kParamAxes];
std::atomic<int> g_nEncFreq[kParamAxes];
std::atomic<int> g_nAlarmEffLev[kParamAxes];
std::atomic<int> g_nOrgEffLev[kParamAxes];
std::atomic<int> g_nElEffLev[kParamAxes];
std::atomic<int> g_nSdEffLev[kParamAxes];
std::atomic<double> g_dbPMoveSetLowSpd[kParamAxes];
std::atomic<double> g_dbPMoveSetHighSpd[kParamAxes];
std::atomic<double> g_dbPMoveSetAccSpd[kParamAxes];
std::atomic<double> g_dbPMoveSetStep[kParamAxes];

namespace {

// GUI thread only, set by tests.
std::optional<std::string> g_programFileNameForTesting;

// Set when LoadSysParam has taken the parameters; read by any thread.
std::atomic<bool> g_parametersTaken{false};

std::string Indexed(const char* name, int index) {
  return std::string(name) + "[" + std::to_string(index) + "]";
}

// The keys of one stored step, prefix "Line", "Inter" or "Arc".
template <typename Visitor>
void VisitStep(Visitor& v, const std::string& prefix, ProgramStep& step) {
  v.Int(prefix + "CodeType", step.iCodeType);
  for (int k = 0; k < 4; ++k) {
    v.Double(prefix + Indexed("AccSpd", k), step.dbAccSpd[k]);
    v.Double(prefix + Indexed("HighSpd", k), step.dbHighSpd[k]);
    v.Double(prefix + Indexed("LowSpd", k), step.dbLowSpd[k]);
    v.Double(prefix + Indexed("Dis", k), step.dbDis[k]);
    v.Int(prefix + Indexed("AxesNo", k), step.iAxes[k]);
  }
}

// Every value line of the file, in file order: 2 + 6 + 16 x 23 + 3 x 21 = 439.
template <typename Visitor>
void VisitSysParams(Visitor& v) {
  v.Text("TitleNameChs", g_strTitleNameChs);
  v.Text("TitleNameEng", g_strTitleNameEng);
  v.Int("Ctrler", g_nCtrler);
  v.Int("UnitLine", g_nUnitLine);
  v.Int("UnitCir", g_nUnitCir);
  v.Double("CheckTime", g_dbCheckTime);
  v.Int("Input", g_nInput);
  v.Int("LangVer", g_nLangVer);
  for (int i = 0; i < kParamAxes; ++i) {
    v.Int(Indexed("Unit", i), g_nUnit[i]);
    v.Int(Indexed("Equip", i), g_nEquip[i]);
    v.Double(Indexed("MotorPulse", i), g_dbMotorPulse[i]);
    v.Double(Indexed("MotorRatio", i), g_dbMotorRatio[i]);
    v.Double(Indexed("FeedBack", i), g_dbFeedBack[i]);
    v.Double(Indexed("Guide", i), g_dbGuide[i]);
    v.Double(Indexed("Error", i), g_dbError[i]);
    v.Int(Indexed("Dir", i), g_nDir[i]);
    v.Double(Indexed("HighSpd", i), g_dbHighSpd[i]);
    v.Double(Indexed("LowSpd", i), g_dbLowSpd[i]);
    v.Double(Indexed("AccSpd", i), g_dbAccSpd[i]);
    v.Double(Indexed("Expiation", i), g_dbExpiation[i]);
    v.Int(Indexed("PulseType", i), g_nPulseType[i]);
    v.Int(Indexed("HomeType", i), g_nHomeType[i]);
    v.Int(Indexed("EncFreq", i), g_nEncFreq[i]);
    v.Int(Indexed("AlarmEffLev", i), g_nAlarmEffLev[i]);
    v.Int(Indexed("OrgEffLev", i), g_nOrgEffLev[i]);
    v.Int(Indexed("ElEffLev", i), g_nElEffLev[i]);
    v.Int(Indexed("SdEffLev", i), g_nSdEffLev[i]);
    v.Double(Indexed("PMoveSetLowSpd", i), g_dbPMoveSetLowSpd[i]);
    v.Double(Indexed("PMoveSetHighSpd", i), g_dbPMoveSetHighSpd[i]);
    v.Double(Indexed("PMoveSetAccSpd", i), g_dbPMoveSetAccSpd[i]);
    v.Double(Indexed("PMoveSetStep", i), g_dbPMoveSetStep[i]);
  }
  VisitStep(v, "Line", g_LineStep);
  VisitStep(v, "Inter", g_InterStep);
  VisitStep(v, "Arc", g_ArcStep);
}

// Reads each key by a search from the top; a missing key, or an empty number, keeps the value.
struct Reader {
  CConfigFile& file;
  void Text(const std::string& key, std::string& value) {
    std::string text;
    if (file.FindValue(key, text) == 0) value = text;
  }
  template <typename T>
  void Int(const std::string& key, T& value) {
    int v = value;
    if (file.ReadInt(key, v) == 0) value = v;
  }
  template <typename T>
  void Double(const std::string& key, T& value) {
    double v = value;
    if (file.ReadDouble(key, v) == 0 && InRange(key, v)) value = v;
  }
  // A number that is not finite ("inf", "nan", or past the double range) is taken as missing:
  // the value stays.
  static bool InRange(const std::string&, double v) { return std::isfinite(v); }
};

struct Writer {
  CConfigFile& file;
  void Text(const std::string& key, const std::string& value) { file.WriteString(key, value); }
  template <typename T>
  void Int(const std::string& key, const T& value) {
    file.WriteInt(key, static_cast<int>(value));
  }
  template <typename T>
  void Double(const std::string& key, const T& value) {
    file.WriteDouble(key, static_cast<double>(value));
  }
};

// Sets every number to 0.
struct Zeroer {
  void Text(const std::string&, std::string&) {}
  template <typename T>
  void Int(const std::string&, T& value) {
    value = 0;
  }
  template <typename T>
  void Double(const std::string&, T& value) {
    value = 0.0;
  }
};

void WriteSysParamFile() {
  g_ConfigFile.WriteSection("SysParamSetting");
  Writer writer{g_ConfigFile};
  VisitSysParams(writer);
  g_ConfigFile.Close();
}

void SetStoredStep(ProgramStep& step, std::int32_t code, bool arc) {
  step.iCodeType = code;
  for (int k = 0; k < 4; ++k) {
    step.iAxes[k] = k + 1;
    step.dbDis[k] = 50;
    step.dbLowSpd[k] = 20;
    step.dbHighSpd[k] = 50;
    step.dbAccSpd[k] = 20;
  }
  if (arc) step.dbDis[3] = 0;
}

// The program's own file name, or nothing when it cannot be obtained (or does not fit).
std::optional<std::string> ProgramFileName() {
  if (g_programFileNameForTesting) {
    if (g_programFileNameForTesting->empty()) return std::nullopt;
    return g_programFileNameForTesting;
  }
  char name[4096];
  DWORD length = GetModuleFileName(nullptr, name, sizeof name);
  if (length == 0 || length >= sizeof name - 1) return std::nullopt;
  return std::string(name, length);
}

// True only when there is no entry at path at all (a link that leads nowhere is an entry).
bool NothingAt(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

}  // namespace

void SetSysParamDefaults() {
  g_strTitleNameChs = kDefaultTitleChs;
  g_strTitleNameEng = kDefaultTitleEng;
  g_nCtrler = 1;
  g_nUnitLine = 0;
  g_nUnitCir = 0;
  g_dbCheckTime = 0.0;
  g_nInput = 0;
  g_nLangVer = 1;
  for (int i = 0; i < kParamAxes; ++i) {
    g_nUnit[i] = 0;
    g_nEquip[i] = 0;
    g_dbMotorPulse[i] = 3200;
    g_dbMotorRatio[i] = 1;
    g_dbFeedBack[i] = 0;
    g_dbGuide[i] = 4;
    g_dbError[i] = 1;
    g_nDir[i] = 1;
    g_dbHighSpd[i] = 50;
    g_dbLowSpd[i] = 30;
    g_dbAccSpd[i] = 20;
    g_dbExpiation[i] = 10;
    g_nPulseType[i] = 1;
    g_nHomeType[i] = 0;
    g_nEncFreq[i] = 4;
    g_nAlarmEffLev[i] = 0;
    g_nOrgEffLev[i] = 1;
    g_nElEffLev[i] = 0;
    g_nSdEffLev[i] = 0;
    g_dbPMoveSetLowSpd[i] = 30;
    g_dbPMoveSetHighSpd[i] = 50;
    g_dbPMoveSetAccSpd[i] = 20;
    g_dbPMoveSetStep[i] = 50;
  }
  SetStoredStep(g_LineStep, CODE_CON_PMOVE1, false);
  SetStoredStep(g_InterStep, CODE_CON_LINE2, false);
  SetStoredStep(g_ArcStep, CODE_ARC_CON, true);
}

void ResetSysParam() {
  // Every built-in value is 0 but the titles and the check time.
  Zeroer zero;
  VisitSysParams(zero);
  g_strTitleNameChs = kDefaultTitleChs;
  g_strTitleNameEng = kDefaultTitleEng;
  g_dbCheckTime = kBuiltInCheckTime;
  g_LineStep = ProgramStep{};
  g_InterStep = ProgramStep{};
  g_ArcStep = ProgramStep{};
  g_strSysParamPath.clear();
  g_parametersTaken = false;
}

void LoadSysParam() {
  std::optional<std::string> program = ProgramFileName();
  if (!program) {
    MessageBox(nullptr, "Error:The file path is wrong!", nullptr, MB_OK);
    return;
  }
  std::string::size_type cut = program->rfind('/');
  g_strSysParamPath =
      (cut == std::string::npos ? std::string() : program->substr(0, cut + 1)) + "sysparam.cfg";

  if (g_ConfigFile.OpenRead(g_strSysParamPath) != 0) {
    SetSysParamDefaults();
    g_parametersTaken = true;
    // Only a file that is not there at all gets the defaults written. One that is there but
    // cannot be read now (no right to read it, no file handle left, a disk error) still holds
    // the operator's set-up: it is left alone until the operator saves.
    if (!NothingAt(g_strSysParamPath)) return;
    if (g_ConfigFile.OpenWrite(g_strSysParamPath) != 0) return;
    WriteSysParamFile();
    return;
  }
  Reader reader{g_ConfigFile};
  VisitSysParams(reader);
  g_ConfigFile.Close();
  g_parametersTaken = true;
}

LANGID ProgramLanguage() {
  if (!g_parametersTaken) return GetSystemDefaultLangID();
  return g_nLangVer == 1 ? win32::kLangIdChinesePrc : win32::kLangIdEnglishUs;
}

void SaveSysParam() {
  if (g_ConfigFile.OpenWrite(g_strSysParamPath) != 0) return;
  WriteSysParamFile();
}

void SetProgramFileNameForTesting(const std::string& fileName) {
  g_programFileNameForTesting = fileName;
}

void ResetProgramFileNameForTesting() { g_programFileNameForTesting.reset(); }
