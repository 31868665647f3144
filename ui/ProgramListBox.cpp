// The program list: its popup menu, double-click and keys.
#include "ui/ProgramListBox.h"

#include "core/Messages.h"
#include "core/MotionState.h"
#include "core/SysParam.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/WinApp.h"
#include "ui/MainFrame.h"
#include "ui/ProgInputDlg.h"
#include "ui/ProgramLineText.h"

void RegisterProgramListMenus() {
  static bool registered = false;
  // Each list box constructed calls this, but the menus are registered only the first time.
  if (registered) return;
  registered = true;
  // The commands sit one level down, inside a single popup item, because the right-click handler
  // fetches them with GetSubMenu(0). Both languages use the same command ids.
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

void CProgramListBox::PreSubclassWindow() {
  // A list box without data of its own must be owner-drawn and may neither sort nor hold strings,
  // so those two styles go as the new ones come. The control then knows only a row count, which
  // SetCount supplies.
  ModifyStyle(LBS_SORT | LBS_HASSTRINGS, LBS_NODATA | LBS_OWNERDRAWFIXED);
  SetCount(g_ProgramLines.GetCount());
}

void CProgramListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
  if (selected) dc->FillSolidRect(&dis->rcItem, GetSysColor(COLOR_HIGHLIGHT));
  dc->SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // The text is looked up at each paint. An empty list that gets the focus is drawn with itemID
  // -1, for which GetText returns the empty text.
  const std::string text = g_ProgramLines.GetText(static_cast<int>(dis->itemID));
  RECT r = dis->rcItem;
  r.left += 2;
  dc->DrawText(text.c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CProgramListBox::OnRButtonDown(UINT flags, CPoint point) {
  if (g_bProgramRun) {
    ShowErrorMsg(kErrDataInUse);
    return;
  }
  CMenu menu;
  const int lang = g_nLangVer;
  // Any language value other than 0 or 1 gives id 0, and no menu opens.
  const UINT id = lang == 0 ? IDR_PROGRAM_POPUP_ENGLISH : lang == 1 ? IDR_PROGRAM_POPUP_CHINESE : 0;
  if (id != 0 && menu.LoadMenu(id)) {
    if (CMenu* popup = menu.GetSubMenu(0)) {
      CPoint at = point;
      // The click arrives in client coordinates, but TrackPopupMenu expects screen coordinates.
      ClientToScreen(&at);
      // The main window owns the menu, so the chosen item arrives at the frame as its command.
      popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, at.x, at.y, AfxGetMainWnd());
    }
  }
  CListBox::OnRButtonDown(flags, point);
  menu.DestroyMenu();
}

BOOL CProgramListBox::OnReflectedCommand(UINT code) {
  // FALSE leaves the other notifications unhandled here.
  if (code != LBN_DBLCLK) return FALSE;
  OnDblclk();
  return TRUE;
}

void CProgramListBox::OnDblclk() { RunProgramModifyFromList(); }

BOOL CProgramListBox::PreTranslateMessage(MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return CListBox::PreTranslateMessage(msg);
  // Every WM_KEYDOWN ends here, whether it is Delete or not: returning TRUE stops its dispatch, so
  // the list box's own key handling, such as moving the selection with the arrows, does not see
  // it.
  if (msg->wParam == VK_DELETE) DeleteSelectedProgramStep();
  return TRUE;
}
