// What the display and single-move pages share: the page that Start runs, the logo of the pages,
// the speed / position / feedback fields of the shown axis group, the axis items of the axis
// combo boxes and the swallowing of the Return key. GUI thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/classlib/Dialog.h"
#include "platform/classlib/Static.h"

// The page painted last, which the control form's Start runs: 0 the status page (the program),
// 1 point-to-point, 2 linear interpolation, 3 arc interpolation. GUI thread only.
extern int g_nActivePage;
constexpr int ACTIVE_PAGE_PROGRAM = 0;
constexpr int ACTIVE_PAGE_PTOP = 1;
constexpr int ACTIVE_PAGE_LINE = 2;
constexpr int ACTIVE_PAGE_ARC = 3;

// Control ids of the axis display of the status and single-move pages.
constexpr int IDC_SPEED_1 = 1104;     // speed edits 1104-1107
constexpr int IDC_POSITION_1 = 1108;  // commanded position edits 1108-1111
constexpr int IDC_FEEDBACK_1 = 1112;  // feedback edits 1112-1115
constexpr int IDC_LOGO = 1312;

// The row labels of the point-to-point and linear move pages: the axis and distance rows of the
// axis columns, and the speed rows (of the columns, or of the vector speed).
constexpr int IDC_ROW_AXIS_NO = 2020;
constexpr int IDC_ROW_DISTANCE = 2021;
constexpr int IDC_ROW_LOW_SPEED = 2022;
constexpr int IDC_ROW_HIGH_SPEED = 2023;
constexpr int IDC_ROW_ACC = 2024;

// Loads the logo of the language ("Picture\LOGO-ENG.bmp" for 0, "Picture\LOGO-CHS.bmp" for 1,
// relative to the current directory); the built-in bitmap 210 when the file cannot be read as
// an image. The caller owns the result (DeleteObject). Null for another language.
HBITMAP LoadPageLogo(int langVer);

// Writes speed, commanded position and feedback of the four axes of g_nAxisGroup (1: axes 1-4,
// 2: axes 5-8, other values: nothing) into the page's fields, "%.2f" in each axis's unit. The
// feedback is 0 for an encoder count of 0, else the raw count / encoder multiplication times the
// encoder equivalent (a multiplication of 0 shows 0).
void ShowAxisValues(CWnd& page);

// Fills an axis combo box with the axes of the cards: "X Axis".."T Axis" with one card
// (g_nCardCount 1), else the eight axes X..D; Chinese "X轴".. for language 1.
void FillAxisCombo(CWnd& page, int comboId);

// A key-down of Return, which the pages swallow.
bool IsReturnKeyDown(const MSG* msg);

// Appends the axis display of a page to its template: groups 1301-1303 with the speed, position
// and feedback edits, their unit labels and the axis letters 1314-1317 (in the first group). The
// first group stands at (x, y) in dialog units, each kAxisGroupWidth x kAxisGroupHeight; the next
// ones follow below it when stacked, else to its right.
inline constexpr int kAxisGroupWidth = 120;
inline constexpr int kAxisGroupHeight = 64;
void AddAxisDisplayItems(std::vector<DialogItemTemplate>& items, int x, int y, bool stacked);

// Sets the texts of the controls of a page: pairs of control id and text.
struct ControlText {
  int id;
  const char* english;
  const char* chinese;
};
// By language 0 English, 1 Chinese; other values change nothing.
template <std::size_t N>
void SetControlTexts(CWnd& page, const ControlText (&texts)[N], int langVer) {
  if (langVer != 0 && langVer != 1) return;
  for (const ControlText& t : texts) page.SetDlgItemText(t.id, langVer == 0 ? t.english : t.chinese);
}
