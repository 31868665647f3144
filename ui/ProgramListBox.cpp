// The program list: its popup menu, double-click and keys.
#include "ui/ProgramListBox.h"

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/SysParam.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/WinApp.h"
#include "ui/MainFrame.h"
#include "ui/ProgInputDlg.h"

void RegisterProgramListMenus() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  auto menu = [](const char* add, const char* insert, const char* modify, const char* remove) {
    MenuTemplateItem popup{MF_POPUP, 0, "popup", {}};
    popup.popup = {{MF_STRING, ID_PROGRAM_ADD, add, {}},
                   {MF_STRING, ID_PROGRAM_INSERT, insert, {}},
                   {MF_STRING, ID_PROGRAM_MODIFY, modify, {}},
                   {MF_STRING, ID_PROGRAM_DELETE, remove, {}}};
    return std::vector<MenuTemplateItem>{popup};
  };
  RegisterMenuResource(IDR_PROGRAM_POPUP_ENGLISH, menu("Add(&A)", "Insert(&I)", "Modify(&M)", "Delet(&D)"));
  RegisterMenuResource(IDR_PROGRAM_POPUP_CHINESE, menu("添加(&A)", "插入(&I)", "修改(&M)", "删除(&D)"));
}

CProgramListBox::CProgramListBox() { RegisterProgramListMenus(); }

CProgramListBox::~CProgramListBox() = default;

void CProgramListBox::OnRButtonDown(UINT flags, CPoint point) {
  if (g_bProgramRun) {
    ShowErrorMsg(kErrDataInUse);
    return;
  }
  CMenu menu;
  const int lang = g_nLangVer;
  const UINT id = lang == 0 ? IDR_PROGRAM_POPUP_ENGLISH : lang == 1 ? IDR_PROGRAM_POPUP_CHINESE : 0;
  if (id != 0 && menu.LoadMenu(id)) {
    if (CMenu* popup = menu.GetSubMenu(0)) {
      CPoint at = point;
      ClientToScreen(&at);
      // The main window owns the menu, so the chosen item arrives at the frame as its command.
      popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, at.x, at.y, AfxGetMainWnd());
    }
  }
  CListBox::OnRButtonDown(flags, point);
  menu.DestroyMenu();
}

BOOL CProgramListBox::OnReflectedCommand(UINT code) {
  if (code != LBN_DBLCLK) return FALSE;
  OnDblclk();
  return TRUE;
}

void CProgramListBox::OnDblclk() { RunProgramModifyFromList(); }

BOOL CProgramListBox::PreTranslateMessage(MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return CListBox::PreTranslateMessage(msg);
  if (msg->wParam == VK_DELETE) DeleteSelectedProgramStep();
  return TRUE;
}
