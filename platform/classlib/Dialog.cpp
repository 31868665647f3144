// Dialogs of the stand-in class library.
#include "platform/classlib/Dialog.h"

#include <QEventLoop>
#include <map>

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
  if (!(style & WS_CHILD)) m_hWnd->widget->setWindowTitle(QString::fromUtf8(t->caption.c_str()));
  for (const DialogItemTemplate& item : t->items) {
    CreateWindowEx(0, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD, item.rect.left,
                   item.rect.top, item.rect.right - item.rect.left, item.rect.bottom - item.rect.top, m_hWnd,
                   item.id);
  }
  SendMessage(WM_INITDIALOG, 0, 0);
  if (m_hWnd && (t->style & WS_VISIBLE)) ShowWindow(SW_SHOW);
  return m_hWnd != nullptr;
}

int CDialog::DoModal() {
  if (!Create(m_templateId, m_parent)) return -1;
  ShowWindow(SW_SHOW);
  QEventLoop loop;
  m_loop = &loop;
  m_result = IDCANCEL;
  if (m_hWnd) loop.exec();
  m_loop = nullptr;
  DestroyWindow();
  return m_result;
}

void CDialog::EndDialog(int result) {
  m_result = result;
  if (m_loop) m_loop->quit();
  else ShowWindow(SW_HIDE);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

BOOL CDialog::OnInitDialog() {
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
