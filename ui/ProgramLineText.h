// The text lines of the program list: one row per step of g_ProgramList, row i showing step i,
// in a G-code-like notation built from the step's command code, axes, distances, speeds and
// delay. The rows are kept here, apart from any window: the program list window shows
// g_ProgramLines, and every operation that adds, inserts, replaces or removes a step does the
// same to the row at the same index.
//
//   G00 X10.00 Y-5.00 FX50.00 FY50.00 M0.50     fast point-to-point on X and Y, dwell 0.5 s
//   G01 X1.00 Y2.00 F30.00 M0.00                 linear interpolation, slot 0's speed
//   G29 X00 M0.00                                home axis X
//   M09 C1 P24 S0 M0.00                          card 1, output 24, level 0
//
// GUI thread only: the rows change only while no program runs (the frame and the list refuse
// with error 11 otherwise), and the motion tick never reads them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ProgramStep.h"

// The letter of an axis number: 1-4 "X" "Y" "Z" "T", 5-8 "A" "B" "C" "D"; the empty text for any
// other value.
const char* AxisLetter(int axis);

// The line text of step formatted by codeType (callers pass step.iCodeType), every number with
// two decimals as "%.2f" writes it, except that a value typed as an exact half of a hundredth
// (0.125, -0.125, 1.005) is rounded away from zero (0.13, -0.13, 1.01). Point-to-point: each slot's letter and distance, each slot's letter and speed
// after "F" (start-up speed for constant codes, maximum speed for fast ones), the delay after
// "M". Linear: each slot's letter and distance, one "F" with slot 0's speed, the delay. Home
// one axis: "G29", slot 0's letter, "00", the delay. Output: "M09" card, port, level, delay.
// False, and text unchanged, for a code without a line format.
bool FormatProgramLine(const ProgramStep& step, std::int32_t codeType, std::string& text);

// The row shown for a step: its line text, or for a code without a line format (arcs,
// continuous moves, the four-axis home, any other value) a note that names the code in hex,
// in parentheses so that it never reads as a runnable line: "(code 0x49: no line text)", in
// Chinese "(代码 0x49：无行文本)" when g_nLangVer is 1.
std::string ProgramRowText(const ProgramStep& step, std::int32_t codeType);

// The rows of the program list, in list-box terms. An index outside the rows changes nothing.
// The texts are kept one after another in blocks of 1 MiB, each behind its length, so that a
// program of a million steps costs its rows' text and 6 bytes a row, with no allocation per row
// and no copy of the whole when the rows grow. A text is kept up to 65535 bytes.
class CProgramLines {
 public:
  CProgramLines();
  ~CProgramLines();
  CProgramLines(const CProgramLines&) = delete;
  CProgramLines& operator=(const CProgramLines&) = delete;

  int GetCount() const { return static_cast<int>(m_rows.size()); }
  // The text of row index; the empty text outside the rows.
  std::string GetText(int index) const;
  std::string_view Text(int index) const;  // valid until the rows change
  std::vector<std::string> Rows() const;

  // Makes room for count rows in all.
  void Reserve(int count);
  // Appends a row at the end; returns its index.
  int AddString(std::string_view text);
  // Inserts a row before index (at the end for -1 or the count); returns its index, or -1.
  int InsertString(int index, std::string_view text);
  // Replaces the text of row index.
  void SetString(int index, std::string_view text);
  // Removes row index; the rows behind it move up. Returns the count left, or -1.
  int DeleteString(int index);
  void ResetContent();

 private:
  // Stores the text and returns where it stands: block in the high bits, offset in the low 20.
  std::uint32_t Store(std::string_view text);
  // Stores the live rows anew when more than half the text kept belongs to no row.
  void CompactIfWasteful();

  std::vector<std::unique_ptr<char[]>> m_blocks;
  std::size_t m_nUsed = 0;     // bytes used in the last block
  std::size_t m_nKept = 0;     // bytes of all texts stored, with their lengths
  std::size_t m_nLive = 0;     // bytes of the rows' texts, with their lengths
  std::vector<std::uint32_t> m_rows;  // where each row's text stands
};

// The rows of the program list.
extern CProgramLines g_ProgramLines;

// Formats g_EditStep by codeType (callers pass g_EditStep.iCodeType) and appends the row to
// g_ProgramLines; a code without a line format gets its note row (ProgramRowText).
void AddProgramLineText(std::int32_t codeType);
