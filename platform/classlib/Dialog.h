// Dialogs built from templates by numeric id, modal or modeless, with data exchange between the
// dialog's controls and its members. A template lists the dialog's caption and size and its
// controls (window class, text, id, style, place in pixels).
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/Wnd.h"
#include "platform/win32/MessageBox.h"  // IDOK, IDCANCEL, IDYES, IDNO

inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;

struct DialogItemTemplate {
  std::string className;  // "Button", "AfxWnd", ...
  std::string text;
  UINT id = 0;
  DWORD style = WS_CHILD | WS_VISIBLE;
  RECT rect{0, 0, 0, 0};
};

// Dialog-initialisation data: the strings that a combo box or list box of the template is filled
// with, in order, by the base initialisation (CDialog::OnInitDialog) before it shows the members.
struct DialogInitEntry {
  UINT id = 0;
  std::vector<std::string> strings;
};

struct DialogTemplate {
  std::string caption;
  DWORD style = WS_POPUP | WS_CAPTION;
  RECT rect{0, 0, 0, 0};
  std::vector<DialogItemTemplate> items;
  std::vector<DialogInitEntry> init;
};

void RegisterDialogTemplate(UINT id, DialogTemplate dialog);
const DialogTemplate* FindDialogTemplate(UINT id);

class CDialog;

// One pass of data exchange: into the members (saving) or into the controls.
// A failed exchange or validation (DataExchange.h) shows its box, gives the control the focus and
// marks the pass failed; the exchanges after it then do nothing and UpdateData returns FALSE.
class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
  UINT m_idLastControl = 0;        // the control of the last exchange, for a failed validation
  BOOL m_bEditLastControl = FALSE;  // it is an edit box: its text is selected on failure
  BOOL m_bFailed = FALSE;

  // The control of that id, remembered as the last one; null when the dialog has none.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Gives the last control the focus and marks the pass failed.
  void Fail();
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
  // Modal: runs until EndDialog and returns its result; -1 when the dialog cannot be made or the
  // program asked to quit (PostQuitMessage), also before the dialog opened. The owner (the top
  // window of the parent) takes no input meanwhile.
  virtual int DoModal();
  void EndDialog(int result);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // The dialog's keys (DialogKeys.cpp): Return presses the focused push button or the default
  // button (IDOK when there is none), Esc sends IDCANCEL, Tab moves to the next control. A dialog
  // that is a child window leaves Return and Esc to the dialog around it.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  virtual void DoDataExchange(CDataExchange* dx) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_templateId = 0;
  CWnd* m_parent = nullptr;

 private:
  class QEventLoop* m_loop = nullptr;
  int m_result = -1;
  bool m_ended = false;  // EndDialog ended the modal loop (else the application quit: -1)
};
