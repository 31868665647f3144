// The tool bar: a row of buttons drawn from one bitmap strip of equal-sized images (resource by
// id), each with a command id, or a separator. A button sends its command to the frame when it
// is clicked; in the frame's idle pass each button asks the command route whether it is enabled
// and checked. Buttons may carry a text under the image; all buttons share one size.
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/CmdTarget.h"
#include "platform/classlib/ControlBar.h"
#include "platform/classlib/Gdi.h"

inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr UINT TBBS_BUTTON = 0x00;
inline constexpr UINT TBBS_SEPARATOR = 0x01;
inline constexpr UINT TBBS_CHECKBOX = 0x02;
inline constexpr UINT TBBS_CHECKED = 0x0100;
inline constexpr UINT TBBS_PRESSED = 0x0200;
inline constexpr UINT TBBS_DISABLED = 0x0400;

// A tool-bar resource: the size of one image of the bitmap of the same id, and the button ids
// in order (ID_SEPARATOR for a separator).
struct ToolBarResource {
  int imageWidth = 16;
  int imageHeight = 15;
  std::vector<UINT> buttons;
};
void RegisterToolBarResource(UINT id, ToolBarResource toolbar);

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

 public:
  CToolBar() = default;
  ~CToolBar() override;

  // Makes the bar in the frame (docked on the side of the CBRS_ALIGN bit in style once the
  // frame docks it); ctrlStyle may hold TBSTYLE_FLAT.
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT id = AFX_IDW_TOOLBAR);
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT id = AFX_IDW_TOOLBAR) {
    return CreateEx(parent, 0, style, id);
  }
  // The buttons and images of the tool-bar resource; FALSE when it or its bitmap is missing.
  BOOL LoadToolBar(UINT id);
  BOOL SetButtons(const UINT* ids, int count);
  BOOL SetBitmap(HBITMAP bitmap);  // the bar takes it over

  int GetCount() const { return static_cast<int>(m_buttons.size()); }
  UINT GetItemID(int index) const;
  int CommandToIndex(UINT id) const;
  void GetItemRect(int index, LPRECT rect) const;
  BOOL SetButtonText(int index, LPCTSTR text);
  CString GetButtonText(int index) const;
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  // The size of every button and of its image (the image size defaults to the resource's).
  void SetSizes(SIZE button, SIZE image);
  CSize GetButtonSize() const { return m_sizeButton; }

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

 protected:
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;

 private:
  struct Button {
    UINT id = 0;
    UINT style = TBBS_BUTTON;
    int image = -1;
    std::string text;
  };
  int HitButton(CPoint point) const;
  std::vector<Button> m_buttons;
  HBITMAP m_hBitmap = nullptr;  // owned
  CSize m_sizeImage{16, 15};
  CSize m_sizeButton{23, 22};
  DWORD m_ctrlStyle = 0;
  int m_nPressed = -1;  // the button held down, or -1
  int m_nHot = -1;      // the button under the mouse, or -1
};
