// The program list of the status page (control 1006): one row per step of g_ProgramList, and the
// operator's editing of the program from the list itself. A right-click offers the frame's
// Program commands (Add, Insert, Modify, Delete) on a popup menu in the program's language; a
// double-click on a row opens the step for modification in a fresh Program Input dialog; the
// Delete key removes the selected step. Every other key is taken from the list, so the arrow
// keys do not move the selection: the row selected stays the one the operator clicked or the
// program runner selected.
//
// The list draws its rows itself from g_ProgramLines and keeps only their count (a no-data,
// owner-drawn list box), so that a program of a million steps costs its rows once.
//
// GUI thread only. While a program runs, each of the three refuses with error 11, so the list
// changes g_ProgramList only while the motion tick does not read it.
#pragma once

#include "platform/classlib/ListBox.h"

// The popup menus of the list: 156 in English, 217 in Chinese, one popup each with the items
// Add 32777, Insert 32778, Modify 32775, Delete 32776.
constexpr UINT IDR_PROGRAM_POPUP_ENGLISH = 156;
constexpr UINT IDR_PROGRAM_POPUP_CHINESE = 217;

// Registers menus 156 and 217 (done by the list's constructor; repeated calls change nothing).
void RegisterProgramListMenus();

class CProgramListBox : public CListBox {
 public:
  CProgramListBox();
  ~CProgramListBox() override;

  // The Delete key removes the selected step and its row (error 11 while a program runs, error
  // 3 without a selection); every other key-down is consumed. Other messages go on as usual.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  // Makes the list one that draws g_ProgramLines and keeps no text of its own.
  void PreSubclassWindow() override;
  // Draws row dis->itemID of g_ProgramLines, highlighted when selected.
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  // The editing menu at the click point, its choice sent to the main window as a command; then
  // the list's own handling of the button. Error 11 alone while a program runs.
  void OnRButtonDown(UINT flags, CPoint point) override;
  // The list's double-click, reflected back to it by the status page: Modify.
  BOOL OnReflectedCommand(UINT code) override;
  void OnDblclk();
};
