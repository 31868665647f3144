// The tooltip control: tools over windows with their texts, activated as a whole, fed with the
// mouse messages of the windows it serves (RelayEvent). Tips are shown by the toolkit.
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/Wnd.h"

class CToolTipCtrl : public CWnd {
 public:
  // Makes the control's window for the owner; style is its window style (TTS_BALLOON and so on).
  BOOL Create(CWnd* owner, DWORD style = 0);
  void Activate(BOOL activate);
  BOOL IsActive() const { return m_active; }
  BOOL AddTool(CWnd* wnd, LPCTSTR text, LPCRECT rect = nullptr, UINT id = 0);
  void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT id = 0);
  int GetToolCount() const { return static_cast<int>(m_tools.size()); }
  CString GetToolText(CWnd* wnd, UINT id = 0) const;
  int SetMaxTipWidth(int width);
  int GetMaxTipWidth() const { return m_maxWidth; }
  void RelayEvent(MSG* msg);

 private:
  struct Tool {
    HWND wnd;
    UINT id;
    std::string text;
    RECT rect;
  };
  void Apply();
  std::vector<Tool> m_tools;
  BOOL m_active = TRUE;
  int m_maxWidth = -1;
  HWND m_owner = nullptr;
};
