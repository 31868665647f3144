// Menus of the class library: menu resources by id, popup menus and their tracking.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/classlib/WinUser.h"

class CWnd;

inline constexpr UINT MF_STRING = 0x0;
inline constexpr UINT MF_GRAYED = 0x1;
inline constexpr UINT MF_DISABLED = 0x2;
inline constexpr UINT MF_CHECKED = 0x8;
inline constexpr UINT MF_POPUP = 0x10;
inline constexpr UINT MF_SEPARATOR = 0x800;
inline constexpr UINT MNC_IGNORE = 0;
inline constexpr UINT MNC_CLOSE = 1;
inline constexpr UINT MNC_EXECUTE = 2;
inline constexpr UINT MNC_SELECT = 3;

struct MenuObject {
  struct Item {
    UINT flags = MF_STRING;
    UINT id = 0;
    std::string text;
    MenuObject* popup = nullptr;  // owned
  };
  std::vector<Item> items;
  ~MenuObject();
};

// A menu resource: items, and for a popup item its own items.
struct MenuTemplateItem {
  UINT flags = MF_STRING;
  UINT id = 0;
  std::string text;
  std::vector<MenuTemplateItem> popup;
};
void RegisterMenuResource(UINT id, std::vector<MenuTemplateItem> items);

class CMenu {
 public:
  CMenu() = default;
  virtual ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }
  // The wrapper of a menu handle (kept until the handle's menu is destroyed); null for null.
  static CMenu* FromHandle(HMENU menu);

  BOOL CreatePopupMenu();
  virtual BOOL LoadMenu(UINT id);
  virtual BOOL DestroyMenu();
  BOOL AppendMenu(UINT flags, UINT id = 0, LPCTSTR text = nullptr);
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int pos) const;
  CMenu* GetSubMenu(int pos) const;
  // Shows the menu at the screen point and runs it until an item is chosen or it is closed. The
  // point is the menu's top left, or with TPM_CENTERALIGN the middle of its top edge, with
  // TPM_RIGHTALIGN its top right. Items are chosen with the left button, and with
  // TPM_RIGHTBUTTON with the right one as well. With TPM_RETURNCMD returns the chosen command (0
  // when nothing was chosen), else posts it to the owner as WM_COMMAND and returns TRUE.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);
};

namespace classlib {
// Tests: answers every popup menu with the returned command instead of showing it.
void SetPopupMenuChooserForTesting(std::function<UINT(HMENU)> chooser);
}  // namespace classlib
