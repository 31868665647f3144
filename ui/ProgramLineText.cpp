// The program line text and the rows of the program list.
#include "ui/ProgramLineText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <utility>

#include "core/SysParam.h"

CProgramLines g_ProgramLines;

namespace {

// A number with two decimals, as the C locale writes them whatever locale the process runs in,
// rounded the ordinary way: a value that is exactly half a hundredth goes away from zero (0.125
// shows 0.13, -0.125 shows -0.13), every other value shows as "%.2f" shows it.
//
// "Exactly half" is judged on the decimal value the operator typed or the file stored, not on the
// binary double: 1.005 is held as 1.00499999999999989..., which "%.2f" shows as 1.00, yet the
// operator typed 1.005 and expects 1.01. The typed value is the shortest decimal that reads back
// as the same double; a value whose shortest decimal has exactly three decimals, the last a 5, is
// a half. A value computed to lie near a half (1.00499999 typed as such) is no half.
void AppendNumber(std::string& text, double value) {
  char buffer[400];  // room for the largest double written out in full
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr;
  const std::string_view shortest(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t dot = shortest.find('.');
  if (dot != std::string_view::npos && shortest.size() - dot == 4 && shortest.back() == '5') {
    // Drop the 5 and add one hundredth to the magnitude, carrying through the nines.
    std::string rounded(shortest.substr(0, shortest.size() - 1));
    std::size_t i = rounded.size();
    bool carry = true;
    while (carry && i > 0) {
      char& digit = rounded[--i];
      if (digit == '.') continue;
      if (digit == '-') {
        ++i;
        break;
      }
      if (digit == '9') {
        digit = '0';
      } else {
        ++digit;
        carry = false;
      }
    }
    if (carry) rounded.insert(i, 1, '1');
    text.append(rounded);
    return;
  }
  end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
  text.append(buffer, end);
}

void AppendNumber(std::string& text, int value) {
  char buffer[16];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  text.append(buffer, end);
}

enum class LineKind { kNone, kPointToPoint, kLinear, kHome, kOutput };

LineKind KindOf(std::int32_t code) {
  switch (code) {
    case CODE_CON_PMOVE1: case CODE_FAST_PMOVE1:
    case CODE_CON_PMOVE2: case CODE_FAST_PMOVE2:
    case CODE_CON_PMOVE3: case CODE_FAST_PMOVE3:
    case CODE_CON_PMOVE4: case CODE_FAST_PMOVE4:
      return LineKind::kPointToPoint;
    case CODE_CON_LINE2: case CODE_FAST_LINE2:
    case CODE_CON_LINE3: case CODE_FAST_LINE3:
    case CODE_CON_LINE4: case CODE_FAST_LINE4:
      return LineKind::kLinear;
    case CODE_HOME1:
      return LineKind::kHome;
    case CODE_OUTPUT:
      return LineKind::kOutput;
    default:
      return LineKind::kNone;
  }
}

// The speed that a line shows for slot k: start-up speed for constant codes, maximum for fast.
double ShownSpeed(const ProgramStep& step, std::int32_t code, int k) {
  return (code & CODE_FAST) ? step.dbHighSpd[k] : step.dbLowSpd[k];
}

}  // namespace

const char* AxisLetter(int axis) {
  static const char* const kLetters[] = {"X", "Y", "Z", "T", "A", "B", "C", "D"};
  return axis >= 1 && axis <= 8 ? kLetters[axis - 1] : "";
}

bool FormatProgramLine(const ProgramStep& step, std::int32_t codeType, std::string& text) {
  LineKind kind = KindOf(codeType);
  if (kind == LineKind::kNone) return false;
  const char* letters[4];
  for (int k = 0; k < 4; ++k) letters[k] = AxisLetter(step.iAxes[k]);

  std::string line;
  line.reserve(96);
  switch (kind) {
    case LineKind::kPointToPoint:
    case LineKind::kLinear: {
      int n = CodeAxisCount(codeType);
      line = kind == LineKind::kPointToPoint ? "G00" : "G01";
      for (int k = 0; k < n; ++k) {
        line.append(" ").append(letters[k]);
        AppendNumber(line, step.dbDis[k]);
      }
      if (kind == LineKind::kPointToPoint) {
        for (int k = 0; k < n; ++k) {
          line.append(" F").append(letters[k]);
          AppendNumber(line, ShownSpeed(step, codeType, k));
        }
      } else {
        line.append(" F");
        AppendNumber(line, ShownSpeed(step, codeType, 0));
      }
      break;
    }
    case LineKind::kHome:
      line.append("G29 ").append(letters[0]).append("00");
      break;
    case LineKind::kOutput:
      line = "M09 C";
      AppendNumber(line, step.iAxes[0]);
      line.append(" P");
      AppendNumber(line, step.iAxes[1]);
      line.append(" S");
      AppendNumber(line, step.iAxes[2]);
      break;
    case LineKind::kNone:
      break;
  }
  line.append(" M");
  AppendNumber(line, step.dbDelayTime);
  text = std::move(line);
  return true;
}

std::string ProgramRowText(const ProgramStep& step, std::int32_t codeType) {
  std::string text;
  if (FormatProgramLine(step, codeType, text)) return text;
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(codeType));
  if (g_nLangVer == 1) return std::string("(代码 ") + hex + "：无行文本)";
  return std::string("(code ") + hex + ": no line text)";
}

namespace {
constexpr std::size_t kBlockBits = 20;
constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
constexpr std::size_t kMaxText = 65535;
constexpr std::size_t kLengthBytes = 2;

// The text that stands at at in blocks: its length in two bytes, low byte first, then the text.
std::string_view TextAt(const std::vector<std::unique_ptr<char[]>>& blocks, std::uint32_t at) {
  const char* p = blocks[at >> kBlockBits].get() + (at & (kBlockSize - 1));
  const std::size_t length =
      static_cast<unsigned char>(p[0]) | (static_cast<std::size_t>(static_cast<unsigned char>(p[1])) << 8);
  return std::string_view(p + kLengthBytes, length);
}
}  // namespace

CProgramLines::CProgramLines() = default;
CProgramLines::~CProgramLines() = default;

std::string_view CProgramLines::Text(int index) const {
  if (index < 0 || index >= GetCount()) return std::string_view();
  return TextAt(m_blocks, m_rows[static_cast<std::size_t>(index)]);
}

std::string CProgramLines::GetText(int index) const { return std::string(Text(index)); }

std::vector<std::string> CProgramLines::Rows() const {
  std::vector<std::string> rows;
  rows.reserve(m_rows.size());
  for (int i = 0; i < GetCount(); ++i) rows.emplace_back(Text(i));
  return rows;
}

void CProgramLines::Reserve(int count) {
  if (count > 0) m_rows.reserve(static_cast<std::size_t>(count));
}

std::uint32_t CProgramLines::Store(std::string_view text) {
  text = text.substr(0, kMaxText);
  const std::size_t need = kLengthBytes + text.size();
  if (m_blocks.empty() || m_nUsed + need > kBlockSize) {
    m_blocks.push_back(std::make_unique<char[]>(kBlockSize));
    m_nUsed = 0;
  }
  char* p = m_blocks.back().get() + m_nUsed;
  p[0] = static_cast<char>(text.size() & 0xFF);
  p[1] = static_cast<char>(text.size() >> 8);
  std::copy(text.begin(), text.end(), p + kLengthBytes);
  const auto at = static_cast<std::uint32_t>(((m_blocks.size() - 1) << kBlockBits) | m_nUsed);
  m_nUsed += need;
  m_nKept += need;
  m_nLive += need;
  return at;
}

void CProgramLines::CompactIfWasteful() {
  if (m_nKept - m_nLive <= m_nLive + kBlockSize) return;
  // Each row is copied from the old blocks into new ones, in row order.
  std::vector<std::unique_ptr<char[]>> old;
  old.swap(m_blocks);
  m_nUsed = m_nKept = m_nLive = 0;
  for (std::uint32_t& at : m_rows) at = Store(TextAt(old, at));
}

int CProgramLines::AddString(std::string_view text) {
  m_rows.push_back(Store(text));
  return GetCount() - 1;
}

int CProgramLines::InsertString(int index, std::string_view text) {
  if (index == -1) index = GetCount();
  if (index < 0 || index > GetCount()) return -1;
  m_rows.insert(m_rows.begin() + index, Store(text));
  return index;
}

void CProgramLines::SetString(int index, std::string_view text) {
  if (index < 0 || index >= GetCount()) return;
  m_nLive -= kLengthBytes + Text(index).size();
  m_rows[static_cast<std::size_t>(index)] = Store(text);
  CompactIfWasteful();
}

int CProgramLines::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return -1;
  m_nLive -= kLengthBytes + Text(index).size();
  m_rows.erase(m_rows.begin() + index);
  CompactIfWasteful();
  return GetCount();
}

void CProgramLines::ResetContent() {
  std::vector<std::uint32_t>().swap(m_rows);
  std::vector<std::unique_ptr<char[]>>().swap(m_blocks);
  m_nUsed = m_nKept = m_nLive = 0;
}

void AddProgramLineText(std::int32_t codeType) {
  g_ProgramLines.AddString(ProgramRowText(g_EditStep, codeType));
}
