// The program editor's dialog: "Program Input" (template 145), through which the operator adds,
// modifies or inserts one step of g_ProgramList. A "Command Select" combo box (1044) chooses the
// command type; below it one of four step pages is shown (point-to-point 149, linear 146, home
// 147, output 148). The pages check and store the step; the dialog chooses the page, sets the
// command code that the point-to-point and linear pages store, and in Modify mode selects the
// type of the step being modified.
//
// Also here: the program list as the editor reaches it (its selection and rows), the store
// pattern that all four pages share, and the entries that the frame and the list box call.
//
// GUI thread only. The program is shared with the program runner of the motion tick; every
// entry here refuses while a program runs (error 11), so the editor changes g_ProgramList only
// while the tick does not read it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/classlib/ComboBox.h"
#include "platform/classlib/Dialog.h"
#include "platform/classlib/TabCtrl.h"
#include "ui/ProgHomeDlg.h"
#include "ui/ProgLineDlg.h"
#include "ui/ProgOutDlg.h"
#include "ui/ProgPtoPDlg.h"

class CListBox;

// Templates of the editor.
constexpr UINT IDD_PROG_INPUT = 145;
constexpr UINT IDD_PROG_LINE = 146;
constexpr UINT IDD_PROG_HOME = 147;
constexpr UINT IDD_PROG_OUT = 148;
constexpr UINT IDD_PROG_PTOP = 149;

// Modes of g_nProgInputMode.
constexpr int kProgInputAdd = 0;
constexpr int kProgInputModify = 1;
constexpr int kProgInputInsert = 2;

// The mode of the dialog: 0 Add, 1 Modify, 2 Insert. Set by the entries below before the dialog
// opens; read by the dialog and its pages.
extern int g_nProgInputMode;
// The open dialog (set by its initialisation, null once it has closed): the pages' "Exit"
// buttons close it through this.
extern class CProgInputDlg* g_pProgInputDlg;
// The command code of the chosen type, set on every change of the command selection; the
// point-to-point and linear pages store it.
extern std::int32_t g_nCmdCode;

class CProgInputDlg : public CDialog {
 public:
  CProgInputDlg();
  ~CProgInputDlg() override;

  CProgPtoPDlg m_ProgPtoPDlg;
  CProgLineDlg m_ProgLineDlg;
  CProgHomeDlg m_ProgHomeDlg;
  CProgOutDlg m_ProgOutDlg;
  CComboBox m_CmdSelect;  // 1044
  CTabCtrl m_PageHost;    // 1040: no tabs, only the parent of the pages

  // The combo's selection changed (also run once at initialisation): shows the page of the
  // type and sets g_nCmdCode and the enabled fields of the point-to-point and linear pages.
  void OnSelchangeCommand();
  // Ends the dialog as by OK (the pages' Exit buttons and a failed Modify preload).
  void CloseAsOk();

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
};

// One command type of the "Command Select" combo box.
struct CommandType {
  const char* english;
  const char* chinese;
  std::int32_t code;
  UINT page;  // the template of its page
};
// The types offered with card model ctrler, in combo order: 12 with model 0 (no four-axis
// types), 16 with any other model. count receives the number.
const CommandType* CommandTypesForModel(int ctrler, int& count);

// Entries of the frame's program commands and of the list box's double-click. Each refuses
// while a program runs (error 11); Modify also refuses an empty program (error 6). The frame's
// commands run its member dialog, so the pages keep their values between openings; the
// double-click runs a fresh dialog.
void RunProgramInput(CProgInputDlg& dialog, int mode);
void RunProgramModifyFromList();
// Delete, from the frame's command and the list's Delete key: removes the selected step and its
// row, the steps behind it moving down one place, and leaves no selection. Refuses while a
// program runs (error 11) and without a selection (error 3).
void DeleteSelectedProgramStep();

// The program list window as the editor reaches it: the status page registers its list box
// (null when it goes). The rows always live in g_ProgramLines; a registered list box gets the
// same change at the same row and holds the selection. Without one (tests, before the page
// exists) the selection is kept here and follows inserts and deletes as a list box's does.
void SetProgramListWindow(CListBox* list);
// Shows every row of g_ProgramLines in the registered list box again, with no selection: after
// the rows were replaced as a whole (a program file opened).
void ProgramListShowRows();
int ProgramListGetCurSel();
void ProgramListSetCurSel(int index);  // -1 clears
void ProgramListInsertRow(int index, const std::string& text);  // -1: at the end
void ProgramListDeleteRow(int index);

// The store pattern of the four pages: stores a copy of g_EditStep, and its row, by mode. Add
// appends; Modify replaces step sel and its row; Insert puts it at insertAt and advances
// insertAt, so that a loop's steps follow one another. False, and nothing stored, for a Modify
// or Insert index outside the program.
bool StoreEditStep(int mode, int sel, int& insertAt);
