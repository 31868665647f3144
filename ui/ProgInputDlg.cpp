/*
 * Runs the program editor's window and keeps the motion program and its displayed rows matched.
 * The entry functions refuse to work while a program runs; those that open the dialog set
 * g_nProgInputMode first. The dialog creates four pages in one host control, and the command combo
 * box decides which one shows and what g_nCmdCode holds. StoreEditStep writes g_EditStep into
 * g_ProgramList and its text through the row functions, which change g_ProgramLines and the
 * registered list box at the same index. Changing only one of these lists would make a selected
 * row point at the wrong step.
 */
#include "ui/ProgInputDlg.h"

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/ProgramStep.h"
#include "core/SysParam.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/DialogResource.h"
#include "platform/classlib/ListBox.h"
#include "ui/ProgramLineText.h"

using namespace classlib;

// Set before the dialog opens, because its set-up and the pages read it.
int g_nProgInputMode = kProgInputAdd;
// Set in OnInitDialog and cleared again by OnOK, by the destructor and after DoModal returns.
CProgInputDlg* g_pProgInputDlg = nullptr;
std::int32_t g_nCmdCode = 0;

namespace {

constexpr UINT IDC_CMD_SELECT = 1044;
constexpr UINT IDC_CMD_LABEL = 1116;
constexpr UINT IDC_PAGE_HOST = 1040;

// Every command type, in combo order for the models with four-axis types.
constexpr CommandType kAllTypes[16] = {
    {"Constant Monaxial PtoP Motion", "常速单轴点位运动", CODE_CON_PMOVE1, IDD_PROG_PTOP},
    {"Constant Two-Axis PtoP Motion", "常速两轴点位运动", CODE_CON_PMOVE2, IDD_PROG_PTOP},
    {"Constant Three-Axis PtoP Motion", "常速三轴点位运动", CODE_CON_PMOVE3, IDD_PROG_PTOP},
    {"Constant Four-Axis PtoP Motion", "常速四轴点位运动", CODE_CON_PMOVE4, IDD_PROG_PTOP},
    {"Fast Monaxial PtoP Motion", "快速单轴点位运动", CODE_FAST_PMOVE1, IDD_PROG_PTOP},
    {"Fast Two-Axis PtoP Motion", "快速两轴点位运动", CODE_FAST_PMOVE2, IDD_PROG_PTOP},
    {"Fast Three-Axis PtoP Motion", "快速三轴点位运动", CODE_FAST_PMOVE3, IDD_PROG_PTOP},
    {"Fast Four-Axis PtoP Motion", "快速四轴点位运动", CODE_FAST_PMOVE4, IDD_PROG_PTOP},
    {"Constant Two-Axis Linear Interpolation", "常速两轴直线插补", CODE_CON_LINE2, IDD_PROG_LINE},
    {"Constant Three-Axis Linear Interpolation", "常速三轴直线插补", CODE_CON_LINE3, IDD_PROG_LINE},
    {"Constant Four-Axis Linear Interpolation", "常速四轴直线插补", CODE_CON_LINE4, IDD_PROG_LINE},
    {"Fast Two-Axis Linear Interpolation", "快速两轴直线插补", CODE_FAST_LINE2, IDD_PROG_LINE},
    {"Fast Three-Axis Linear Interpolation", "快速三轴直线插补", CODE_FAST_LINE3, IDD_PROG_LINE},
    {"Fast Four-Axis Linear Interpolation", "快速四轴直线插补", CODE_FAST_LINE4, IDD_PROG_LINE},
    {"Fast Monaxial Home Motion", "快速单轴回零运动", CODE_HOME1, IDD_PROG_HOME},
    {"Switch Logic Output", "输出开关量状态", CODE_OUTPUT, IDD_PROG_OUT},
};

// Card model 0 has no four-axis types.
const CommandType kModel0Types[12] = {kAllTypes[0],  kAllTypes[1],  kAllTypes[2],  kAllTypes[4],
                                      kAllTypes[5],  kAllTypes[6],  kAllTypes[8],  kAllTypes[9],
                                      kAllTypes[11], kAllTypes[12], kAllTypes[14], kAllTypes[15]};

void RegisterInputTemplate() {
  DialogTemplate t;
  t.caption = "Program Input";
  t.rect = Px(0, 0, 770, 380);
  t.items = {LText("Command Select", IDC_CMD_LABEL, Px(10, 13, 120, 20)),
             ComboBox(IDC_CMD_SELECT, Px(140, 10, 330, 400), CBS_DROPDOWNLIST | WS_VSCROLL),
             TabControl(IDC_PAGE_HOST, Px(5, 45, 760, 330))};
  RegisterDialogTemplate(IDD_PROG_INPUT, std::move(t));
}

CListBox* g_pProgramListBox = nullptr;  // the status page's list, when it is registered
int g_nProgramListSel = -1;             // the selection while no list is registered

}  // namespace

// Positions in the returned array are the combo box's positions, so the combo has to be filled
// from the same model's array. Any model but 0 gets all sixteen types.
const CommandType* CommandTypesForModel(int ctrler, int& count) {
  if (ctrler == 0) {
    count = 12;
    return kModel0Types;
  }
  count = 16;
  return kAllTypes;
}

// ---- the program list as the editor reaches it ----

void SetProgramListWindow(CListBox* list) {
  // Stored first, as the rows are shown in the new list; null leaves no list, and the selection
  // starts at -1.
  g_pProgramListBox = list;
  ProgramListShowRows();
}

namespace {
// A list that draws g_ProgramLines itself (LBS_NODATA) keeps only the count of the rows.
bool ListHoldsNoText() { return g_pProgramListBox && (g_pProgramListBox->GetStyle() & LBS_NODATA); }
}  // namespace

void ProgramListShowRows() {
  g_nProgramListSel = -1;
  if (!g_pProgramListBox) return;
  if (ListHoldsNoText()) {
    g_pProgramListBox->SetCount(g_ProgramLines.GetCount());
    g_pProgramListBox->Invalidate();
    return;
  }
  g_pProgramListBox->ResetContent();
  for (int row = 0; row < g_ProgramLines.GetCount(); ++row)
    g_pProgramListBox->AddString(g_ProgramLines.GetText(row).c_str());
}

int ProgramListGetCurSel() { return g_pProgramListBox ? g_pProgramListBox->GetCurSel() : g_nProgramListSel; }

void ProgramListSetCurSel(int index) {
  if (g_pProgramListBox) {
    g_pProgramListBox->SetCurSel(index);
    return;
  }
  // An index outside the rows becomes -1, the list box's own value for no selection.
  g_nProgramListSel = index >= 0 && index < g_ProgramLines.GetCount() ? index : -1;
}

void ProgramListInsertRow(int index, const std::string& text) {
  // The position that comes back is used from here on, since index -1 appends. A failed insert
  // leaves the list box and selection alone. With no list box and row 3 selected, an insert at 1
  // moves the selection to 4.
  const int at = g_ProgramLines.InsertString(index, text);
  if (at < 0) return;
  if (g_pProgramListBox) {
    g_pProgramListBox->InsertString(at, ListHoldsNoText() ? "" : text.c_str());
  } else if (g_nProgramListSel >= at) {
    ++g_nProgramListSel;  // the selected line moves down with its row
  }
}

void ProgramListDeleteRow(int index) {
  // The list box follows only if the row existed. With no list box, deleting row 1 while 3 is
  // selected gives 2, and deleting the selected row gives -1.
  if (g_ProgramLines.DeleteString(index) < 0) return;
  if (g_pProgramListBox) {
    g_pProgramListBox->DeleteString(static_cast<UINT>(index));
  } else if (g_nProgramListSel == index) {
    g_nProgramListSel = -1;
  } else if (g_nProgramListSel > index) {
    --g_nProgramListSel;
  }
}

// Stores g_EditStep and its row at the same index, or changes nothing and returns false for a bad
// index or mode.
bool StoreEditStep(int mode, int sel, int& insertAt) {
  const std::string text = ProgramRowText(g_EditStep, g_EditStep.iCodeType);
  switch (mode) {
    case kProgInputAdd:
      g_ProgramList.Add(g_EditStep);
      ProgramListInsertRow(-1, text);
      return true;
    case kProgInputModify:
      if (sel < 0 || sel >= g_ProgramList.GetSize()) return false;
      // Removing and inserting again also works for the last step: sel then equals the shortened
      // size, which is a valid place to insert.
      g_ProgramList.RemoveAt(sel);
      g_ProgramList.InsertAt(sel, g_EditStep);
      ProgramListDeleteRow(sel);
      ProgramListInsertRow(sel, text);
      return true;
    case kProgInputInsert:
      if (insertAt < 0 || insertAt > g_ProgramList.GetSize()) return false;
      g_ProgramList.InsertAt(insertAt, g_EditStep);
      ProgramListInsertRow(insertAt, text);
      // Moved on for the caller, so that a further insert lands below this one: 3 becomes 4.
      ++insertAt;
      return true;
    default:
      return false;
  }
}

// ---- entries ----

void RunProgramInput(CProgInputDlg& dialog, int mode) {
  if (g_bProgramRun) {
    ShowErrorMsg(kErrDataInUse);
    return;
  }
  if (mode == kProgInputModify && g_ProgramList.IsEmpty()) {
    ShowErrorMsg(kErrNoData);
    return;
  }
  g_nProgInputMode = mode;
  dialog.DoModal();
  g_pProgInputDlg = nullptr;
}

// Uses a dialog of its own that lives for this call. An empty program isn't tested here: it has no
// valid selection, so OnInitDialog reports it and closes.
void RunProgramModifyFromList() {
  if (g_bProgramRun) {
    ShowErrorMsg(kErrDataInUse);
    return;
  }
  g_nProgInputMode = kProgInputModify;
  CProgInputDlg dialog;
  dialog.DoModal();
  g_pProgInputDlg = nullptr;
}

void DeleteSelectedProgramStep() {
  if (g_bProgramRun) {
    ShowErrorMsg(kErrDataInUse);
    return;
  }
  const int sel = ProgramListGetCurSel();
  if (sel < 0 || sel >= g_ProgramList.GetSize()) {
    ShowErrorMsg(kErrNothingToDelete);
    return;
  }
  // Both removals use one index; leaving one out would shift the rows against the steps.
  g_ProgramList.RemoveAt(sel);
  ProgramListDeleteRow(sel);
}

// ---- the dialog ----

CProgInputDlg::CProgInputDlg() : CDialog(IDD_PROG_INPUT) {
  static const bool registered = (RegisterInputTemplate(), true);
  (void)registered;
}

CProgInputDlg::~CProgInputDlg() {
  if (g_pProgInputDlg == this) g_pProgInputDlg = nullptr;
}

void CProgInputDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_CMD_SELECT, m_CmdSelect);
  DDX_Control(dx, IDC_PAGE_HOST, m_PageHost);
}

BOOL CProgInputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  g_pProgInputDlg = this;

  // The host was bound by the base call above and is the pages' parent. The pages run their own
  // OnInitDialog here, so the mode must already be set.
  m_ProgPtoPDlg.Create(IDD_PROG_PTOP, &m_PageHost);
  m_ProgLineDlg.Create(IDD_PROG_LINE, &m_PageHost);
  m_ProgHomeDlg.Create(IDD_PROG_HOME, &m_PageHost);
  m_ProgOutDlg.Create(IDD_PROG_OUT, &m_PageHost);
  CDialog* pages[4] = {&m_ProgPtoPDlg, &m_ProgLineDlg, &m_ProgHomeDlg, &m_ProgOutDlg};
  for (CDialog* page : pages) {
    page->MoveWindow(5, 5, 750, 300);
    page->ShowWindow(page == &m_ProgPtoPDlg ? SW_SHOW : SW_HIDE);
  }

  const int lang = g_nLangVer;
  if (lang == 0 || lang == 1) {
    const bool chinese = lang == 1;
    SetWindowText(chinese ? "编程输入" : "Program Input");
    SetDlgItemText(IDC_CMD_LABEL, chinese ? "指令选择" : "Command Select");
    int count = 0;
    const CommandType* types = CommandTypesForModel(g_nCtrler, count);
    for (int i = 0; i < count; ++i) m_CmdSelect.AddString(chinese ? types[i].chinese : types[i].english);
  }
  m_CmdSelect.SetCurSel(0);

  if (g_nProgInputMode == kProgInputModify) {
    const int sel = ProgramListGetCurSel();
    if (sel < 0 || sel >= g_ProgramList.GetSize()) {
      ShowErrorMsg(kErrNothingToModify);
      // Ends the set-up early: the command handler isn't bound and g_nCmdCode keeps its old value.
      CloseAsOk();
      return TRUE;
    }
    g_EditStep = g_ProgramList[sel];
    int count = 0;
    const CommandType* types = CommandTypesForModel(g_nCtrler, count);
    // The second bound covers a language for which no items were added. If the model's list lacks
    // the step's code, such as a four-axis step on model 0, the first type stays selected.
    for (int i = 0; i < count && i < m_CmdSelect.GetCount(); ++i)
      if (types[i].code == g_EditStep.iCodeType) m_CmdSelect.SetCurSel(i);
  }

  OnControl(IDC_CMD_SELECT, CBN_SELCHANGE, [this] { OnSelchangeCommand(); });
  // SetCurSel sends no CBN_SELCHANGE, so the first page and g_nCmdCode are set by this call.
  OnSelchangeCommand();
  return TRUE;
}

void CProgInputDlg::OnSelchangeCommand() {
  const int s = m_CmdSelect.GetCurSel();
  int count = 0;
  const CommandType* types = CommandTypesForModel(g_nCtrler, count);
  // No selection (an empty combo) shows the output page, as the last type does.
  const CommandType& type = s >= 0 && s < count ? types[s] : types[count - 1];

  CDialog* shownPage = type.page == IDD_PROG_PTOP   ? static_cast<CDialog*>(&m_ProgPtoPDlg)
                      : type.page == IDD_PROG_LINE ? static_cast<CDialog*>(&m_ProgLineDlg)
                      : type.page == IDD_PROG_HOME ? static_cast<CDialog*>(&m_ProgHomeDlg)
                                                   : static_cast<CDialog*>(&m_ProgOutDlg);
  CDialog* pages[4] = {&m_ProgPtoPDlg, &m_ProgLineDlg, &m_ProgHomeDlg, &m_ProgOutDlg};
  for (CDialog* page : pages) {
    if (!page->GetSafeHwnd()) continue;
    if (page == shownPage) page->MoveWindow(5, 5, 750, 300);
    page->ShowWindow(page == shownPage ? SW_SHOW : SW_HIDE);
  }

  g_nCmdCode = type.code;
  if (type.page == IDD_PROG_PTOP || type.page == IDD_PROG_LINE) {
    // Both pages get the axis count and speed kind, shown or not; for home and output types their
    // columns stay as they were.
    const int n = CodeAxisCount(type.code);
    const bool fast = (type.code & CODE_FAST) != 0;
    m_ProgPtoPDlg.EnableColumns(n, fast);
    m_ProgLineDlg.EnableColumns(n, fast);
  }
}

void CProgInputDlg::CloseAsOk() { OnOK(); }

void CProgInputDlg::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
  g_pProgInputDlg = nullptr;
}
