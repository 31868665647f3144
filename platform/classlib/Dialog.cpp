// Dialogs of the stand-in class library.
#include "platform/classlib/Dialog.h"

#include <QEventLoop>
#include <map>

#include "platform/classlib/ComboBox.h"
#include "platform/classlib/ListBox.h"
#include "platform/classlib/QtMessageQueue.h"
#include "platform/classlib/WinApp.h"

namespace {
std::map<UINT, DialogTemplate>& Templates() {  // GUI thread only
  static std::map<UINT, DialogTemplate> templates;
  return templates;
}
}  // namespace

void RegisterDialogTemplate(UINT id, DialogTemplate dialog) { Templates()[id] = std::move(dialog); }

const DialogTemplate* FindDialogTemplate(UINT id) {
  auto it = Templates().find(id);
  return it == Templates().end() ? nullptr : &it->second;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (!dx || control.m_hWnd) return;
  control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  const DialogTemplate* t = FindDialogTemplate(templateId);
  if (!t || m_hWnd) return FALSE;
  m_templateId = templateId;
  m_parent = parent;
  DWORD style = t->style & ~static_cast<DWORD>(WS_VISIBLE);
  if (!CWnd::Create("AfxWnd", t->caption.c_str(), style, t->rect, (style & WS_CHILD) ? parent : nullptr, 0))
    return FALSE;
  for (const DialogItemTemplate& item : t->items) {
    CreateWindowEx(0, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD, item.rect.left,
                   item.rect.top, item.rect.right - item.rect.left, item.rect.bottom - item.rect.top, m_hWnd,
                   item.id);
  }
  // TRUE from the initialisation: the first control in the tab order takes the focus.
  if (SendMessage(WM_INITDIALOG, 0, 0) && m_hWnd)
    if (CWnd* first = GetNextDlgTabItem(nullptr)) first->SetFocus();
  if (m_hWnd && (t->style & WS_VISIBLE)) ShowWindow(SW_SHOW);
  return m_hWnd != nullptr;
}

int CDialog::DoModal() {
  m_ended = false;
  m_result = -1;
  // The window that owns the dialog takes no input while it runs: the top window of its parent,
  // or the program's main window for a dialog made without one.
  CWnd* parent = m_parent ? m_parent : AfxGetMainWnd();
  if (parent == this) parent = nullptr;
  HWND owner = parent ? parent->m_hWnd : nullptr;
  while (owner && owner->parent) owner = owner->parent;
  CWnd* ownerWnd = IsWindow(owner) ? CWnd::FromHandle(owner) : nullptr;
  if (!Create(m_templateId, m_parent)) return -1;
  BOOL ownerWasDisabled = ownerWnd ? ownerWnd->EnableWindow(FALSE) : TRUE;
  if (!m_ended) ShowWindow(SW_SHOW);
  QEventLoop loop;
  m_loop = &loop;
  // A quit request of the program ends the dialog with -1, at once when it came before.
  auto quitRequested = [] {
    auto queue = classlib::QtMessageQueue::Installed();
    return queue && queue->QuitRequested();
  };
  QTimer quitWatch;
  QObject::connect(&quitWatch, &QTimer::timeout, &loop, [&] {
    if (quitRequested()) loop.quit();
  });
  quitWatch.start(20);
  // EndDialog during the initialisation ends the dialog before its loop runs.
  if (m_hWnd && !m_ended && !quitRequested()) loop.exec();
  m_loop = nullptr;
  if (ownerWnd && IsWindow(owner) && !ownerWasDisabled) ownerWnd->EnableWindow(TRUE);
  DestroyWindow();
  return m_ended ? m_result : -1;
}

void CDialog::EndDialog(int result) {
  m_result = result;
  m_ended = true;
  // The dialog goes out of sight at once; a modal one is destroyed when its loop has ended
  // (a handler may still open the next dialog before that).
  ShowWindow(SW_HIDE);
  if (m_loop) m_loop->quit();
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return dx.m_bFailed ? FALSE : TRUE;
}

BOOL CDialog::OnInitDialog() {
  if (const DialogTemplate* t = FindDialogTemplate(m_templateId)) {
    for (const DialogInitEntry& entry : t->init) {
      HWND item = GetDlgItemHandle(static_cast<int>(entry.id));
      if (!item) continue;
      bool list = item->cls && item->cls->name == "ListBox";
      for (const std::string& text : entry.strings)
        ::SendMessage(item, list ? LB_ADDSTRING : CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
  }
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  if (HIWORD(wParam) != BN_CLICKED) return FALSE;
  if (LOWORD(wParam) == IDOK) { OnOK(); return TRUE; }
  if (LOWORD(wParam) == IDCANCEL) { OnCancel(); return TRUE; }
  return FALSE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  if (message == WM_CLOSE) {
    OnCancel();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
