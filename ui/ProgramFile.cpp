// Writing and reading program files, and the path bookkeeping of Open, Save and Save As.
#include "ui/ProgramFile.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/ConfigFile.h"
#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "platform/win32/MessageBox.h"
#include "ui/ProgramLineText.h"

std::string g_strShownFile;
std::string g_strSavePath;

namespace {

constexpr const char* kSection = "Command Save";
constexpr const char* kCountKey = "CommandNo";

// The keys of one step: "iCodeType[12]", "dbDelayTime[12]", and the slot keys with the step
// and the slot run together, "dbDis[123]". Each key is made in the object's own buffer and is
// valid until the next one is asked for, so that reading a step builds no strings.
class StepKeys {
 public:
  explicit StepKeys(int step) {
    m_nDigits = static_cast<std::size_t>(std::to_chars(m_digits, m_digits + sizeof m_digits, step).ptr - m_digits);
  }
  std::string_view Step(std::string_view name) { return Make(name, -1); }
  std::string_view Slot(std::string_view name, int slot) { return Make(name, slot); }

 private:
  std::string_view Make(std::string_view name, int slot) {
    char* at = std::copy(name.begin(), name.end(), m_key);
    *at++ = '[';
    at = std::copy(m_digits, m_digits + m_nDigits, at);
    if (slot >= 0) *at++ = static_cast<char>('0' + slot);
    *at++ = ']';
    return std::string_view(m_key, static_cast<std::size_t>(at - m_key));
  }

  char m_digits[12];
  std::size_t m_nDigits = 0;
  char m_key[40];  // the longest name, "dbDelayTime", with the brackets, digits and slot
};

void WriteStep(int index, const ProgramStep& step) {
  StepKeys keys(index);
  g_ConfigFile.WriteInt(keys.Step("iCodeType"), step.iCodeType);
  g_ConfigFile.WriteDouble(keys.Step("dbDelayTime"), step.dbDelayTime);
  for (int j = 0; j < 4; ++j) {
    g_ConfigFile.WriteDouble(keys.Slot("dbLowSpd", j), step.dbLowSpd[j]);
    g_ConfigFile.WriteDouble(keys.Slot("dbHighSpd", j), step.dbHighSpd[j]);
    g_ConfigFile.WriteDouble(keys.Slot("dbAccSpd", j), step.dbAccSpd[j]);
    g_ConfigFile.WriteInt(keys.Slot("iAxes", j), step.iAxes[j]);
    g_ConfigFile.WriteDouble(keys.Slot("dbDis", j), step.dbDis[j]);
  }
}

// Reads the 22 keys of step index forward, in the writer's order, into step. False at the first
// key not found: the search has then run to the end of the file, and every later search would
// miss as well.
bool ReadStep(int index, ProgramStep& step) {
  StepKeys keys(index);
  if (g_ConfigFile.ReadNextInt(keys.Step("iCodeType"), step.iCodeType) != 0) return false;
  if (g_ConfigFile.ReadNextDouble(keys.Step("dbDelayTime"), step.dbDelayTime) != 0) return false;
  for (int j = 0; j < 4; ++j) {
    if (g_ConfigFile.ReadNextDouble(keys.Slot("dbLowSpd", j), step.dbLowSpd[j]) != 0 ||
        g_ConfigFile.ReadNextDouble(keys.Slot("dbHighSpd", j), step.dbHighSpd[j]) != 0 ||
        g_ConfigFile.ReadNextDouble(keys.Slot("dbAccSpd", j), step.dbAccSpd[j]) != 0 ||
        g_ConfigFile.ReadNextInt(keys.Slot("iAxes", j), step.iAxes[j]) != 0 ||
        g_ConfigFile.ReadNextDouble(keys.Slot("dbDis", j), step.dbDis[j]) != 0)
      return false;
  }
  return true;
}

void EmptyProgram() {
  g_ProgramList.RemoveAll();
  g_ProgramLines.ResetContent();
  g_TrackSegments.RemoveAll();
}

}  // namespace

int WriteProgramFile(const std::string& path) {
  if (g_ConfigFile.OpenWrite(path) != 0) return 1;
  g_ConfigFile.WriteSection(kSection);
  g_ConfigFile.WriteInt(kCountKey, g_ProgramList.GetSize());
  for (int i = 0; i < g_ProgramList.GetSize(); ++i) {
    g_EditStep = g_ProgramList[i];
    WriteStep(i, g_EditStep);
  }
  return g_ConfigFile.Close();
}

std::string TooManyStepsText(int count, int language) {
  char digits[16];
  std::string number(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
  std::string most(digits, std::to_chars(digits, digits + sizeof digits, kMaxProgramSteps).ptr);
  if (language == 1)
    return "错误：程序文件的步数 " + number + " 太多，程序最多只能有 " + most + " 步，文件未打开!";
  return "Error:The program file has " + number + " steps, but a program holds at most " + most +
         " steps; the file was not opened!";
}

int ReadProgramFile(const std::string& path) {
  // A file that cannot be opened changes nothing: emptying first would leave an empty program
  // that a later Save writes over the file it came from.
  if (g_ConfigFile.OpenRead(path) != 0) return 1;
  int count = 0;
  g_ConfigFile.ReadInt(kCountKey, count);
  if (count > kMaxProgramSteps) {
    g_ConfigFile.Close();
    std::string text = TooManyStepsText(count, g_nLangVer);
    MessageBox(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return 2;
  }
  EmptyProgram();
  // The steps are stored in one allocation of the stored count, and the automatic growth is
  // set again afterwards for the steps the operator adds.
  if (count > 0) {
    g_ProgramList.SetSize(0, count);
    g_ProgramLines.Reserve(count);
  }
  // The edit record is not cleared: a key that is missing or empty leaves its field as it was,
  // and once a search has missed, every later step is a copy of the record as it then stands.
  bool searching = true;
  for (int i = 0; i < count; ++i) {
    if (searching) searching = ReadStep(i, g_EditStep);
    g_ProgramList.Add(g_EditStep);
    AddProgramLineText(g_EditStep.iCodeType);
  }
  g_ProgramList.SetSize(g_ProgramList.GetSize(), 0);
  g_ConfigFile.Close();
  return 0;
}

int OpenProgram(const std::optional<std::string>& chosenPath) {
  if (!chosenPath) return -1;
  const int result = ReadProgramFile(*chosenPath);
  if (result == 0) {
    g_strShownFile = *chosenPath;
    g_strSavePath = *chosenPath;
  }
  return result;
}

void SaveProgram(const std::function<std::optional<std::string>()>& askSavePath) {
  if (g_strSavePath.empty() && askSavePath) {
    if (std::optional<std::string> chosen = askSavePath()) g_strSavePath = *chosen;
  }
  if (!g_strSavePath.empty()) WriteProgramFile(g_strSavePath);
  g_strShownFile = g_strSavePath;
}

void SaveProgramAs(const std::optional<std::string>& chosenPath) {
  if (chosenPath) WriteProgramFile(*chosenPath);
  g_strShownFile = chosenPath.value_or(std::string());
}
