// Menus of the stand-in class library and the owner-drawn menu kit over them.
#include "platform/classlib/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <cctype>
#include <map>
#include <set>

#include "platform/classlib/BCMenu.h"
#include "platform/classlib/Gdi.h"
#include "platform/classlib/Wnd.h"

namespace {

// GUI thread only.
std::map<UINT, std::vector<MenuTemplateItem>> g_menuResources;
std::map<HMENU, CMenu*> g_wrappers;      // wrappers made by FromHandle, owned here
std::set<HMENU> g_kitMenus;              // menus loaded by the kit, with their sub-menus
// When set, it picks the command in TrackPopupMenu and no menu is shown on the screen.
std::function<UINT(HMENU)> g_chooser;
UINT g_drawMode = 0;
BOOL g_selectDisable = TRUE;

// Copies a template into a new menu tree that the caller owns. An entry becomes a sub-menu if it
// has children or carries MF_POPUP, so a flagged entry without children still gets an empty
// sub-menu, and one with children gets the flag even if the template left it out.
MenuObject* Build(const std::vector<MenuTemplateItem>& items) {
  auto* menu = new MenuObject;
  for (const MenuTemplateItem& t : items) {
    MenuObject::Item item;
    item.flags = t.flags;
    item.id = t.id;
    item.text = t.text;
    if (!t.popup.empty() || (t.flags & MF_POPUP)) {
      item.popup = Build(t.popup);
      item.flags |= MF_POPUP;
    }
    menu->items.push_back(std::move(item));
  }
  return menu;
}

// Drops the records of a menu and its sub-menus, deepest first, but does not free the menus
// themselves. It reads their items, so it must run before they are deleted.
void ForgetTree(HMENU menu) {
  if (!menu) return;
  for (auto& item : menu->items) ForgetTree(item.popup);
  g_kitMenus.erase(menu);
  auto it = g_wrappers.find(menu);
  if (it != g_wrappers.end()) {
    CMenu* wrapper = it->second;
    g_wrappers.erase(it);
    // The wrapper's destructor calls DestroyMenu, which would free a menu that its parent menu
    // still owns. With the handle cleared it finds nothing to do.
    wrapper->m_hMenu = nullptr;
    delete wrapper;
  }
}

// Marks sub-menus too, so that BCMenu::IsMenu also recognises a handle from inside the tree.
void MarkKit(HMENU menu) {
  if (!menu) return;
  g_kitMenus.insert(menu);
  for (auto& item : menu->items) MarkKit(item.popup);
}

void Fill(QMenu* qmenu, HMENU menu) {
  for (auto& item : menu->items) {
    QString text = QString::fromUtf8(item.text.c_str());
    if (item.flags & MF_SEPARATOR) {
      qmenu->addSeparator();
    } else if (item.popup) {
      Fill(qmenu->addMenu(text), item.popup);
    } else {
      QAction* action = qmenu->addAction(text);
      // The command id travels with the action; TrackPopupMenu reads it back from the one that was
      // chosen.
      action->setData(item.id);
      action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      // Qt shows a tick only on checkable actions, so this is set before the checked state, and
      // only for items that carry the flag.
      action->setCheckable(item.flags & MF_CHECKED);
      action->setChecked(item.flags & MF_CHECKED);
    }
  }
}

// Items are chosen with the left button; the right button chooses too only when the menu is
// tracked with TPM_RIGHTBUTTON, otherwise the menu does not see it.
class RightButtonGuard : public QObject {
 public:
  explicit RightButtonGuard(bool rightChooses) : m_rightChooses(rightChooses) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        // Returning true stops the event before the menu gets it. Press, release and double-click
        // are all held back, so no half of a right click reaches the menu.
        if (!m_rightChooses && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool m_rightChooses;
};

}  // namespace

// A menu owns the sub-menus in its items, and deleting it frees the whole tree below. A sub-menu
// must therefore not be deleted on its own while an item still refers to it.
MenuObject::~MenuObject() {
  for (auto& item : items) delete item.popup;
}

// Registering an id again replaces its template; menus already built from the old one are copies
// and do not change.
void RegisterMenuResource(UINT id, std::vector<MenuTemplateItem> items) {
  g_menuResources[id] = std::move(items);
}

CMenu::~CMenu() { CMenu::DestroyMenu(); }

// Repeated calls for one handle return the same wrapper. The caller must not delete it, and a
// sub-menu's wrapper is gone once the menu above it is destroyed.
CMenu* CMenu::FromHandle(HMENU menu) {
  if (!menu) return nullptr;
  auto it = g_wrappers.find(menu);
  if (it != g_wrappers.end()) return it->second;
  auto* wrapper = new CMenu;
  wrapper->m_hMenu = menu;
  g_wrappers[menu] = wrapper;
  return wrapper;
}

BOOL CMenu::CreatePopupMenu() {
  // An object that already has a menu refuses a second one, as LoadMenu does, since overwriting
  // the handle would lose the first tree.
  if (m_hMenu) return FALSE;
  m_hMenu = new MenuObject;
  return TRUE;
}

BOOL CMenu::LoadMenu(UINT id) {
  auto it = g_menuResources.find(id);
  if (m_hMenu || it == g_menuResources.end()) return FALSE;
  m_hMenu = Build(it->second);
  return TRUE;
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  // Must come before the delete, which frees the sub-menus that this walk reads and whose wrappers
  // would otherwise keep dead handles.
  for (auto& item : menu->items) ForgetTree(item.popup);
  g_kitMenus.erase(menu);
  delete menu;
  return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT id, LPCTSTR text) {
  if (!m_hMenu) return FALSE;
  MenuObject::Item item;
  item.flags = flags;
  item.text = text ? text : "";
  if (flags & MF_POPUP) item.popup = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id));
  else item.id = id;
  m_hMenu->items.push_back(std::move(item));
  return TRUE;
}

// Without a menu the count is -1, which tells that case from an empty menu with 0 items.
int CMenu::GetMenuItemCount() const { return m_hMenu ? static_cast<int>(m_hMenu->items.size()) : -1; }

UINT CMenu::GetMenuItemID(int pos) const {
  if (!m_hMenu || pos < 0 || pos >= GetMenuItemCount()) return 0;
  const auto& item = m_hMenu->items[static_cast<size_t>(pos)];
  // A sub-menu has no command id and gives the largest UINT; 0 stands for a position outside the
  // menu.
  return item.popup ? static_cast<UINT>(-1) : item.id;
}

CMenu* CMenu::GetSubMenu(int pos) const {
  if (!m_hMenu || pos < 0 || pos >= GetMenuItemCount()) return nullptr;
  // A plain command has no sub-menu, and FromHandle turns its null handle into a null result.
  return FromHandle(m_hMenu->items[static_cast<size_t>(pos)].popup);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT) {
  if (!m_hMenu) return FALSE;
  UINT chosen = 0;
  if (g_chooser) {
    chosen = g_chooser(m_hMenu);
  } else {
    QMenu menu;
    Fill(&menu, m_hMenu);
    // The point is the menu's top left, the middle of its top edge, or its top right.
    QPoint at(x, y);
    // Measured after the menu is filled, since the width depends on its items. For a width of 120
    // and x = 300, centring puts the left edge at 240 and right alignment at 180.
    const int width = menu.sizeHint().width();
    if (flags & TPM_CENTERALIGN) at.rx() -= width / 2;
    else if (flags & TPM_RIGHTALIGN) at.rx() -= width;
    RightButtonGuard guard((flags & TPM_RIGHTBUTTON) != 0);
    menu.installEventFilter(&guard);
    // Blocks until the menu closes. Dismissing it leaves chosen at 0, so an item whose id is 0
    // looks the same as no choice.
    if (QAction* action = menu.exec(at)) chosen = action->data().toUInt();
  }
  // With TPM_RETURNCMD the id is the result and the owner gets no message. Otherwise WM_COMMAND is
  // posted, not sent, so the owner handles it after this call, and TRUE comes back even when
  // nothing was chosen.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && owner && owner->m_hWnd)
    owner->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<int>(chosen), 0), 0);
  return TRUE;
}

namespace classlib {
// An empty function switches back to the menu on the screen.
void SetPopupMenuChooserForTesting(std::function<UINT(HMENU)> chooser) { g_chooser = std::move(chooser); }
}  // namespace classlib

// ---------------------------------------------------------------------------------------------

BCMenu::~BCMenu() { BCMenu::DestroyMenu(); }

BOOL BCMenu::LoadMenu(UINT id) {
  if (!CMenu::LoadMenu(id)) return FALSE;
  // Only possible once the base class has built the tree, because it walks the new items.
  MarkKit(m_hMenu);
  return TRUE;
}

BOOL BCMenu::DestroyMenu() {
  m_toolbar = 0;
  return CMenu::DestroyMenu();
}

BOOL BCMenu::LoadToolbar(UINT toolbarId) {
  // Loaded only to learn whether the resource exists, then freed at once; what is kept is the id.
  // On failure the earlier toolbar stays set.
  HBITMAP images = LoadBitmap(toolbarId);
  if (!images) return FALSE;
  DeleteObject(images);
  m_toolbar = toolbarId;
  return TRUE;
}

void BCMenu::SetIconSize(int width, int height) {
  m_iconWidth = width;
  m_iconHeight = height;
}

void BCMenu::SetBitmapBackground(COLORREF color) { m_background = color; }

void BCMenu::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (!mis) return;
  // An icon 16 high gives 22 and one 12 high gives the minimum of 20. The width is the icon's plus
  // a fixed amount and does not depend on the item's text.
  mis->itemHeight = static_cast<UINT>(std::max(m_iconHeight + 6, 20));
  mis->itemWidth = static_cast<UINT>(m_iconWidth + 8 + 120);
}

// The draw mode and the select-disabled mode are shared by all menus of the kit, not kept per
// object.
void BCMenu::SetMenuDrawMode(UINT mode) { g_drawMode = mode; }
UINT BCMenu::GetMenuDrawMode() { return g_drawMode; }
void BCMenu::SetSelectDisableMode(BOOL mode) { g_selectDisable = mode; }
BOOL BCMenu::GetSelectDisableMode() { return g_selectDisable; }

BOOL BCMenu::IsMenu(HMENU menu) { return menu && g_kitMenus.count(menu) ? TRUE : FALSE; }

// Finds the first item whose first ampersand is followed by the typed character, ignoring case:
// both x and X match E&xit. The result holds the item's position in the low word and MNC_EXECUTE
// in the high word, or is 0 when nothing matches.
LRESULT BCMenu::FindKeyboardShortcut(UINT ch, UINT, CMenu* menu) {
  if (!menu || !menu->m_hMenu) return 0;
  const auto& items = menu->m_hMenu->items;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string& text = items[i].text;
    size_t amp = text.find('&');
    if (amp != std::string::npos && amp + 1 < text.size() &&
        std::tolower(static_cast<unsigned char>(text[amp + 1])) == std::tolower(static_cast<int>(ch & 0xFF)))
      return MAKELPARAM(static_cast<int>(i), MNC_EXECUTE);
  }
  return 0;
}
