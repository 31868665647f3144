// The common part of the program editor's four step pages: the delay (1088, seconds), the loop
// count (1089), the store button (1090, captioned by the editor's mode) and "Exit" (1102, which
// closes the editor as by OK). Each page is a child dialog of the Program Input dialog and adds
// its own fields and its own store.
#pragma once

#include <string>
#include <vector>

#include "core/ProgramStep.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/Dialog.h"

// Controls shared by the pages.
constexpr UINT IDC_PROG_DELAY = 1088;
constexpr UINT IDC_PROG_LOOP = 1089;
constexpr UINT IDC_PROG_STORE = 1090;
constexpr UINT IDC_PROG_EXIT = 1102;
// Labels of the pages (ids of this dialog family only).
constexpr UINT IDC_LBL_DELAY = 2001;
constexpr UINT IDC_LBL_SECONDS = 2002;
constexpr UINT IDC_LBL_LOOP = 2003;
constexpr UINT IDC_LBL_AXIS_NO = 2010;
constexpr UINT IDC_LBL_DISTANCE = 2011;
constexpr UINT IDC_LBL_LOW_SPEED = 2012;
constexpr UINT IDC_LBL_HIGH_SPEED = 2013;
constexpr UINT IDC_LBL_ACC = 2014;
constexpr UINT IDC_LBL_VECTOR = 2015;
constexpr UINT IDC_LBL_CARD_NO = 2016;
constexpr UINT IDC_LBL_PORT_NO = 2017;
constexpr UINT IDC_LBL_LEVEL = 2018;
constexpr UINT IDC_LBL_COLUMN_1 = 2030;  // the axis column titles 2030-2033

// Template items of the common row at height y: delay, seconds, loop, store and exit.
std::vector<DialogItemTemplate> ProgPageCommonItems(int y);

// The axis items "X Axis" ... "T Axis", and "A Axis" ... "D Axis" when eightAxes, in the
// program's language (Chinese "X轴" ...); item i stands for axis i + 1.
void FillAxisItems(class CComboBox& combo, bool eightAxes);

// The loop bound of the point-to-point and linear pages: whether storing a loop of loopCount
// passes (2 x loopCount steps, one step for 0) in the editor's mode keeps the program within
// the steps a program file may hold (kMaxProgramSteps). Modify replaces one step and always
// fits. When it would not fit, shows the refusal box (LoopTooLongText) and returns false; the
// page then stores nothing.
bool LoopFitsProgram(int loopCount);
// The refusal text for a program that would reach total steps, in language (1 Chinese, any
// other value English).
std::string LoopTooLongText(long long total, int language);

class CProgPage : public CDialog {
 public:
  explicit CProgPage(UINT templateId) : CDialog(templateId) {}

  double m_dbDelayTime = 0;  // s
  int m_nLoopTime = 0;       // back-and-forth passes; 0 one step

  BOOL OnInitDialog() override;

 protected:
  // Stores the step of the page (button 1090).
  virtual void OnStore() = 0;
  // The axis-column labels of the point-to-point and linear pages, in languages 0 and 1.
  void SetAxisColumnLabels();
  // Fills the four axis combos (axes 1-4 or 1-8 by the cards found) with their default axes.
  // When the editor modifies a step and the list has a valid selection, that step is copied to
  // g_EditStep, the combos select its axes (an axis without an item keeps the default) and the
  // step is returned for the page to take its values; else null.
  const ProgramStep* LoadAxisColumns(CComboBox (&axes)[4]);
  // The common part of the point-to-point and linear pages' store, after their own checks:
  // false when nothing may be stored, for a negative loop (silently), a loop that would overfill
  // the program (LoopFitsProgram) or a Modify without a selected step sel (error 5).
  bool MoveLoopMayStore(int sel) const;
  // Then the move's step: refused with a box when its values cannot become motion, else kept in
  // g_EditStep and stored in the editor's mode at sel, as a loop of N passes back and forth
  // (+d, -d, +d, ... over the first n distances, for 2N steps; one step for a loop of 0 or in
  // Modify), the modified step selected after.
  void StoreMoveLoop(const ProgramStep& step, int n, int sel);
  // The loop count is only for pages that repeat their step.
  virtual bool HasLoop() const { return true; }
  void DoDataExchange(CDataExchange* dx) override;
  // A page never ends itself: Return and Esc belong to the dialog around it.
  void OnOK() override {}
  void OnCancel() override {}
};
