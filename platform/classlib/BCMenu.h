// The owner-drawn menu kit as the image button uses it: a menu loaded from a resource, with the
// images of a tool-bar resource, two process-wide draw-style flags, item measuring and the
// keyboard mnemonic search. On this platform menus are drawn by the toolkit; the kit keeps what
// it is told.
#pragma once

#include "platform/classlib/Menu.h"

class BCMenu : public CMenu {
 public:
  BCMenu() = default;
  ~BCMenu() override;

  BOOL LoadMenu(UINT id) override;
  BOOL DestroyMenu() override;
  // The tool-bar's images come from the bitmap resource of that id; FALSE when there is none.
  BOOL LoadToolbar(UINT toolbarId);
  void SetIconSize(int width, int height);
  void SetBitmapBackground(COLORREF color);
  void MeasureItem(LPMEASUREITEMSTRUCT mis);

  static void SetMenuDrawMode(UINT mode);
  static UINT GetMenuDrawMode();
  static void SetSelectDisableMode(BOOL mode);
  static BOOL GetSelectDisableMode();
  // Whether the handle is a menu of the kit (one it loaded, or a sub-menu of one).
  static BOOL IsMenu(HMENU menu);
  static BOOL IsMenu(CMenu* menu) { return menu && IsMenu(menu->m_hMenu); }
  // The mnemonic search: the item whose text marks ch with '&' is executed.
  static LRESULT FindKeyboardShortcut(UINT ch, UINT flags, CMenu* menu);

  int IconWidth() const { return m_iconWidth; }
  int IconHeight() const { return m_iconHeight; }
  COLORREF BitmapBackground() const { return m_background; }
  UINT ToolbarId() const { return m_toolbar; }

 private:
  int m_iconWidth = 16;
  int m_iconHeight = 15;
  COLORREF m_background = 0xC0C0C0;
  UINT m_toolbar = 0;
};
