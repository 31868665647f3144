// Dialogs built from templates by numeric id, modal or modeless, with data exchange between the
// dialog's controls and its members. A template lists the dialog's caption and size and its
// controls (window class, text, id, style, place in pixels).
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/Wnd.h"

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct DialogItemTemplate {
  std::string className;  // "Button", "AfxWnd", ...
  std::string text;
  UINT id = 0;
  DWORD style = WS_CHILD | WS_VISIBLE;
  RECT rect{0, 0, 0, 0};
};

struct DialogTemplate {
  std::string caption;
  DWORD style = WS_POPUP | WS_CAPTION;
  RECT rect{0, 0, 0, 0};
  std::vector<DialogItemTemplate> items;
};

void RegisterDialogTemplate(UINT id, DialogTemplate dialog);
const DialogTemplate* FindDialogTemplate(UINT id);

class CDialog;

// One pass of data exchange: into the members (saving) or into the controls.
class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CDialog* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
};

// Binds a member control object to the dialog's control of that id (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_templateId(templateId), m_parent(parent) {}

  // Modeless: makes the dialog and its controls as a child of parent when the template has
  // WS_CHILD, else as a top-level window; FALSE when the template does not exist.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  // Modal: runs until EndDialog and returns its result; -1 when the dialog cannot be made.
  virtual int DoModal();
  void EndDialog(int result);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();

 protected:
  virtual void DoDataExchange(CDataExchange* dx) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_templateId = 0;
  CWnd* m_parent = nullptr;

 private:
  class QEventLoop* m_loop = nullptr;
  int m_result = -1;
};
