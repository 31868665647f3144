/*
 * Holds what the step pages do alike: the row of delay, loop and buttons, the axis columns, and
 * the storing of a move as one step or a loop. The store button calls the page's own OnStore; for
 * a move, MoveLoopMayStore must agree before StoreMoveLoop is called, which does not check the
 * loop count itself. g_nProgInputMode and the list's selection decide where steps go, and
 * g_EditStep carries each one to StoreEditStep.
 */
#include "ui/ProgPage.h"

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/MotionValues.h"
#include "core/SysParam.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/DialogResource.h"
#include "platform/win32/MessageBox.h"
#include "ui/ProgInputDlg.h"
#include "ui/ProgramFile.h"

using classlib::EditText;
using classlib::LText;
using classlib::PushButton;
using classlib::Px;

// The captions stand until CProgPage::OnInitDialog sets them by language and mode. A page without
// a loop needs the loop box too, as that function looks it up to disable it.
std::vector<DialogItemTemplate> ProgPageCommonItems(int y) {
  return {LText("Delay Time", IDC_LBL_DELAY, Px(10, y + 3, 110, 20)),
          EditText(IDC_PROG_DELAY, Px(130, y, 80, 24)),
          LText("Second(s)", IDC_LBL_SECONDS, Px(215, y + 3, 70, 20)),
          LText("Circular Time", IDC_LBL_LOOP, Px(290, y + 3, 95, 20)),
          EditText(IDC_PROG_LOOP, Px(390, y, 60, 24)),
          PushButton("Add(&A)", IDC_PROG_STORE, Px(480, y, 110, 26)),
          PushButton("Exit (&E)", IDC_PROG_EXIT, Px(610, y, 110, 26))};
}

void FillAxisItems(CComboBox& combo, bool eightAxes) {
  static const char* const kEnglish[8] = {"X Axis", "Y Axis", "Z Axis", "T Axis",
                                          "A Axis", "B Axis", "C Axis", "D Axis"};
  static const char* const kChinese[8] = {"X轴", "Y轴", "Z轴", "T轴", "A轴", "B轴", "C轴", "D轴"};
  const bool chinese = g_nLangVer == 1;
  // Emptying the combo also clears its selection, so the caller must select an item afterwards.
  combo.ResetContent();
  for (int i = 0; i < (eightAxes ? 8 : 4); ++i) combo.AddString(chinese ? kChinese[i] : kEnglish[i]);
}

namespace {

const char* StoreCaption(int mode, bool chinese) {
  switch (mode) {
    case kProgInputModify:
      return chinese ? "修改(&M)" : "Modify(&M)";
    case kProgInputInsert:
      return chinese ? "插入(&I)" : "Insert(&I)";
    default:
      return chinese ? "添加(&A)" : "Add(&A)";
  }
}

}  // namespace

BOOL CProgPage::OnInitDialog() {
  CDialog::OnInitDialog();
  const int lang = g_nLangVer;
  if (lang == 0 || lang == 1) {
    const bool chinese = lang == 1;
    SetDlgItemText(IDC_LBL_DELAY, chinese ? "延迟时间" : "Delay Time");
    SetDlgItemText(IDC_LBL_SECONDS, chinese ? "秒(s)" : "Second(s)");
    SetDlgItemText(IDC_LBL_LOOP, chinese ? "循环次数" : "        Loop");
    SetDlgItemText(IDC_PROG_EXIT, chinese ? "退出(&E)" : "Exit(&E)");
    SetDlgItemText(IDC_PROG_STORE, StoreCaption(g_nProgInputMode, chinese));
  }
  // A count left from an earlier opening, say 5, is dropped here; the box follows when the page
  // next calls UpdateData(FALSE).
  if (!HasLoop() || g_nProgInputMode == kProgInputModify) {
    GetDlgItem(IDC_PROG_LOOP)->EnableWindow(FALSE);
    m_nLoopTime = 0;
  }
  OnControl(IDC_PROG_STORE, BN_CLICKED, [this] { OnStore(); });
  OnControl(IDC_PROG_EXIT, BN_CLICKED, [] {
    if (g_pProgInputDlg) g_pProgInputDlg->CloseAsOk();
  });
  return TRUE;
}

void CProgPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_PROG_DELAY, m_dbDelayTime);
  DDX_Text(dx, IDC_PROG_LOOP, m_nLoopTime);
}

void CProgPage::SetAxisColumnLabels() {
  const int lang = g_nLangVer;
  if (lang != 0 && lang != 1) return;
  const bool chinese = lang == 1;
  SetDlgItemText(IDC_LBL_AXIS_NO, chinese ? "轴号" : "Axis No.");
  SetDlgItemText(IDC_LBL_DISTANCE, chinese ? "距离" : "Distance");
  SetDlgItemText(IDC_LBL_LOW_SPEED, chinese ? "低速度" : "Start-up Speed");
  SetDlgItemText(IDC_LBL_HIGH_SPEED, chinese ? "高速度" : "Max. Speed");
  SetDlgItemText(IDC_LBL_ACC, chinese ? "加速度" : "Acceleration");
  static const char* const kEnglish[4] = {"Axis 1", "Axis 2", "Axis 3", "Axis 4"};
  static const char* const kChinese[4] = {"轴 1", "轴 2", "轴 3", "轴 4"};
  for (int k = 0; k < 4; ++k) SetDlgItemText(IDC_LBL_COLUMN_1 + k, chinese ? kChinese[k] : kEnglish[k]);
}

const ProgramStep* CProgPage::LoadAxisColumns(CComboBox (&axes)[4]) {
  for (int k = 0; k < 4; ++k) {
    // Any count but 1, so 0 as well, gives eight axes. Column k starts on axis k + 1, so the
    // defaults never repeat an axis.
    FillAxisItems(axes[k], g_nCardCount != 1);
    axes[k].SetCurSel(k);
  }
  if (g_nProgInputMode != kProgInputModify) return nullptr;
  const int sel = ProgramListGetCurSel();
  if (sel < 0 || sel >= g_ProgramList.GetSize()) return nullptr;
  g_EditStep = g_ProgramList[sel];
  for (int k = 0; k < 4; ++k) {
    // An axis number that has no item (a damaged file) leaves the column's default axis.
    const int item = g_EditStep.iAxes[k] - 1;
    if (item >= 0 && item < axes[k].GetCount()) axes[k].SetCurSel(item);
  }
  // Points at the shared g_EditStep, which a later store overwrites, so the page has to copy the
  // values at once.
  return &g_EditStep;
}

std::string LoopTooLongText(long long total, int language) {
  const std::string steps = std::to_string(total);
  const std::string most = std::to_string(kMaxProgramSteps);
  if (language == 1)
    return "错误：循环后程序将有 " + steps + " 步，程序最多只能有 " + most + " 步，未存入任何步!";
  return "Error:The loop would give the program " + steps + " steps, but a program holds at most " + most +
         " steps; nothing was stored!";
}

bool LoopFitsProgram(int loopCount) {
  // A negative count passes without a box, because MoveLoopMayStore turns it away itself before
  // calling this.
  if (g_nProgInputMode == kProgInputModify || loopCount < 0) return true;
  // Summed as long long, since 2 x 2000000000 does not fit a 32-bit int. Ten steps and a loop of 3
  // give 10 + 6 = 16.
  const long long total = g_ProgramList.GetSize() + (loopCount == 0 ? 1LL : 2LL * loopCount);
  if (total <= kMaxProgramSteps) return true;
  const std::string text = LoopTooLongText(total, g_nLangVer);
  MessageBox(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool CProgPage::MoveLoopMayStore(int sel) const {
  if (m_nLoopTime < 0) return false;
  if (!LoopFitsProgram(m_nLoopTime)) return false;
  if (g_nProgInputMode == kProgInputModify && (sel < 0 || sel >= g_ProgramList.GetSize())) {
    ShowErrorMsg(kErrNothingToModify);
    return false;
  }
  return true;
}

void CProgPage::StoreMoveLoop(const ProgramStep& step, int n, int sel) {
  // A speed or distance that cannot become motion is refused with a box; nothing is stored.
  if (!StepMayStart(step)) return;
  g_EditStep = step;
  const int mode = g_nProgInputMode;
  const long long steps = m_nLoopTime == 0 || mode == kProgInputModify ? 1 : 2LL * m_nLoopTime;
  // With sel 3, an Insert loop of 2 fills places 4, 5, 6 and 7, as StoreEditStep moves insertAt
  // on.
  int insertAt = sel + 1;
  // The signs turn in g_EditStep itself, before each step but the first: a distance of 10 and a
  // loop of 2 store 10, -10, 10, -10. g_EditStep is left holding -10, which the line page
  // overwrites from its boxes at its next store. A failure part-way keeps the steps already
  // stored.
  for (long long i = 0; i < steps; ++i) {
    if (i > 0)
      for (int k = 0; k < n; ++k) g_EditStep.dbDis[k] = -g_EditStep.dbDis[k];
    if (!StoreEditStep(mode, sel, insertAt)) return;
  }
  if (mode == kProgInputModify) ProgramListSetCurSel(sel);
}
