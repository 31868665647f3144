// The frame: creation, menu bar, accelerators, title, command routing and closing; its dock
// sides, bar layout, showing and floating of bars, and the idle pass.
#include "platform/classlib/FrameWnd.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <algorithm>
#include <map>

#include "platform/classlib/Document.h"
#include "platform/classlib/MiniDockFrameWnd.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WindowObject.h"
#include "platform/win32/MessageQueue.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

namespace {
// 0 means the id is no side of the frame, which also holds for a floating bar's id; DockControlBar
// refuses such an id.
DWORD AlignmentOf(UINT dockBarId) {
  switch (dockBarId) {
    case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
    case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
    case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
    case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
    default: return 0;
  }
}

// Shows or hides the bar and, floating, its floating frame; a floating frame shown leaves the
// active window as it is.
void ShowBarNow(CControlBar* bar, bool show) {
  bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (bar->IsFloating())
    if (CWnd* holder = bar->GetParent()) holder->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
}
}  // namespace

// The view commands are bound as a range, and their handlers look the bar up by the command id. A
// bar therefore answers to its menu item only when its window's control id equals that command.
CFrameWnd::CFrameWnd() : m_pFloatingFrameClass(RUNTIME_CLASS(CMiniDockFrameWnd)) {
  BindCommandRange(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, [this](UINT id) { OnBarCheck(id); });
  BindUpdateCommandUIRange(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) { OnUpdateControlBarMenu(ui); });
}

CFrameWnd::~CFrameWnd() {
  // The frame does not own its bars. Their pointers back to it are cleared, so that a bar that
  // lives longer does not reach a dead frame.
  for (BarEntry& e : m_bars) e.bar->m_pDockSite = nullptr;
  m_bars.clear();
  // A frame object that goes before its window takes the window with it, while it is still a
  // frame (the base destructor would see only a plain window).
  if (m_hWnd) DestroyWindow();
}

// Sets the sides this frame allows. A bar docks only where its own m_dwDockStyle allows the side
// as well.
void CFrameWnd::EnableDocking(DWORD alignments) { m_dwDockSides = alignments & CBRS_ALIGN_ANY; }

// Adding a bar twice does nothing. The -1 means that no delayed show or hide is waiting.
void CFrameWnd::AddControlBar(CControlBar* bar) {
  for (const BarEntry& e : m_bars)
    if (e.bar == bar) return;
  m_bars.push_back(BarEntry{bar, -1});
  bar->m_pDockSite = this;
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
  // Must come first: it takes the bar out of its floating frame and ends that frame while the bar
  // still belongs here.
  EndFloating(bar);
  m_bars.erase(std::remove_if(m_bars.begin(), m_bars.end(), [bar](const BarEntry& e) { return e.bar == bar; }),
               m_bars.end());
  bar->m_pDockSite = nullptr;
  bar->m_nDockBarID = 0;
}

void CFrameWnd::EndFloating(CControlBar* bar) {
  if (!bar->IsFloating()) return;
  // Fetched before the bar moves, since afterwards GetParent would give this frame.
  CWnd* holder = bar->GetParent();
  // The bar moves back before the floating frame is destroyed, because destroying a window
  // destroys its children with it.
  if (bar->m_hWnd) ::SetParent(bar->m_hWnd, m_hWnd);
  if (auto* mini = dynamic_cast<CMiniDockFrameWnd*>(holder)) {
    mini->ReleaseBar();
    mini->DestroyWindow();
    delete mini;
  }
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId) {
  if (!bar || !bar->m_hWnd) return;
  // Id 0 asks for the first side that both bar and frame allow, in the order top, bottom, left,
  // right: a bar for left or right goes left. When none fits, the id stays 0 and the check below
  // refuses it.
  if (dockBarId == 0) {
    for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
      if (bar->m_dwDockStyle & m_dwDockSides & AlignmentOf(id)) {
        dockBarId = id;
        break;
      }
  }
  const DWORD side = AlignmentOf(dockBarId);
  // Tested before anything changes, so a refused call leaves a floating bar floating.
  if (!side || !(bar->m_dwDockStyle & side) || !(m_dwDockSides & side)) return;
  AddControlBar(bar);
  EndFloating(bar);
  bar->m_nDockBarID = dockBarId;
  RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint screen) {
  if (!bar || !bar->m_hWnd || !m_pFloatingFrameClass) return;
  AddControlBar(bar);
  // A bar that already floats is only moved; SWP_NOSIZE makes the two zero sizes count for
  // nothing.
  if (bar->IsFloating()) {
    bar->GetParent()->SetWindowPos(nullptr, screen.x, screen.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return;
  }
  CWnd* made = m_pFloatingFrameClass->CreateObject();
  // m_pFloatingFrameClass can name another class. An object that is no CMiniDockFrameWnd is
  // deleted, and the bar stays where it was.
  auto* mini = dynamic_cast<CMiniDockFrameWnd*>(made);
  if (!mini) {
    delete made;
    return;
  }
  // Set before Create, so code that runs during creation finds the bar marked as floating. After a
  // failure the id becomes 0, which RecalcLayout matches to no side.
  bar->m_nDockBarID = AFX_IDW_DOCKBAR_FLOAT;
  if (!mini->Create(this, bar, screen)) {
    bar->m_nDockBarID = 0;
    delete mini;
    return;
  }
  bar->OnBarPlaced();
  // The bar's id no longer names a side, so the room it had there goes to the others.
  RecalcLayout();
}

// With delay, a listed bar only notes the wish (1 show, 0 hide), which OnIdleUpdateCmdUI carries
// out; later wishes replace earlier ones. A bar that is not in the list is shown or hidden at once
// in either case.
void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay) {
  if (!bar || !bar->m_hWnd) return;
  for (BarEntry& e : m_bars) {
    if (e.bar != bar) continue;
    if (delay) {
      e.pendingShow = show ? 1 : 0;
      return;
    }
    // An immediate call cancels a waiting wish, which would otherwise undo it at the next idle
    // pass.
    e.pendingShow = -1;
  }
  ShowBarNow(bar, show != FALSE);
  RecalcLayout();
}

CRect CFrameWnd::GetDockingArea() const {
  CRect area(0, 0, 0, 0);
  if (!m_hWnd) return area;
  GetClientRect(&area);
  // The menu bar is a child widget inside the client area, so its height comes off the top. The
  // minimum keeps the top from passing the bottom in a very low window.
  area.top = std::min(area.bottom, area.top + MenuBarHeight());
  return area;
}

// Cuts each docked bar from the space still free and gives the pane what is left. With 800 by 600,
// a 20 pixel menu bar and a 30 pixel toolbar on top, a left bar 100 wide runs from y 50 to 600,
// and the pane starts at x 100.
void CFrameWnd::RecalcLayout(BOOL) {
  if (!m_hWnd) return;
  CRect rest = GetDockingArea();
  if (m_pMenuBar) m_pMenuBar->setGeometry(0, 0, rest.Width(), MenuBarHeight());
  // Top and bottom come first and so span the full width; left and right bars fit between them.
  // Bars on one side stack inwards in the order of m_bars.
  for (UINT side : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT}) {
    // Runs over a copy, because moving a bar can run handlers that change m_bars.
    for (const BarEntry& e : std::vector<BarEntry>(m_bars)) {
      CControlBar* bar = e.bar;
      // A bar takes its room when it is meant to be shown, even before the frame is.
      if (bar->m_nDockBarID != side || !(bar->GetStyle() & WS_VISIBLE)) continue;
      const BOOL horz = side == AFX_IDW_DOCKBAR_TOP || side == AFX_IDW_DOCKBAR_BOTTOM;
      CSize size = bar->CalcFixedLayout(FALSE, horz);
      // A bar sized past the frame keeps its sizing edge inside the frame.
      size.cx = std::min<LONG>(size.cx, rest.Width());
      size.cy = std::min<LONG>(size.cy, rest.Height());
      CRect place;
      switch (side) {
        case AFX_IDW_DOCKBAR_TOP: place = CRect(rest.left, rest.top, rest.right, rest.top + size.cy); rest.top = place.bottom; break;
        case AFX_IDW_DOCKBAR_BOTTOM: place = CRect(rest.left, rest.bottom - size.cy, rest.right, rest.bottom); rest.bottom = place.top; break;
        case AFX_IDW_DOCKBAR_LEFT: place = CRect(rest.left, rest.top, rest.left + size.cx, rest.bottom); rest.left = place.right; break;
        default: place = CRect(rest.right - size.cx, rest.top, rest.right, rest.bottom); rest.right = place.left; break;
      }
      bar->MoveWindow(&place);
      bar->OnBarPlaced();
    }
  }
  if (rest.right < rest.left) rest.right = rest.left;
  if (rest.bottom < rest.top) rest.bottom = rest.top;
  m_rectPane = rest;
  // The pane is found by its id, so a child window must carry AFX_IDW_PANE_FIRST to be laid out
  // here.
  if (CWnd* pane = GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST))) pane->MoveWindow(&rest);
}

void CFrameWnd::OnIdleUpdateCmdUI() {
  bool changed = false;
  for (BarEntry& e : m_bars) {
    if (e.pendingShow < 0) continue;
    const int show = e.pendingShow;
    // Cleared before the bar is shown, so that a wish noted meanwhile is kept for the next pass.
    e.pendingShow = -1;
    ShowBarNow(e.bar, show != 0);
    changed = true;
  }
  // One layout serves all delayed bars, after the last has changed.
  if (changed) RecalcLayout();
  // A bar's update handler may change the list or destroy another bar, hence the copy and the test
  // of each window.
  for (const BarEntry& e : std::vector<BarEntry>(m_bars))
    if (IsWindow(e.bar->m_hWnd)) e.bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  RecalcLayout();
}

void CFrameWnd::OnDestroy() {
  // Floating bars live in top-level frames of their own; they go with this frame.
  for (const BarEntry& e : std::vector<BarEntry>(m_bars)) EndFloating(e.bar);
  m_pMenuBar = nullptr;  // Qt children of the widget go with it
  // The shortcuts are children of the window's widget and go with it, so only the pointers are
  // dropped.
  m_accelerators.clear();
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
  // The end of the main window ends the program's message loop.
  if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
    app->m_pMainWnd = nullptr;
    win32::PostQuitMessage(0);
  }
}

// ---------------------------------------------------------------------------------------------
// Creation, title, menu, accelerators, commands and closing.

namespace {

// GUI thread only.
std::map<UINT, std::vector<AcceleratorEntry>>& Accelerators() {
  // Made on the first call, so tables can be registered from static initialisers in any order.
  static std::map<UINT, std::vector<AcceleratorEntry>> tables;
  return tables;
}

// A menu item as the update handlers see it.
class MenuItemCmdUI : public CCmdUI {
 public:
  // index must be within the menu here. The setters test it again, since an update handler may
  // have removed items by then.
  MenuItemCmdUI(HMENU menu, UINT index) : m_hMenu(menu) {
    m_pMenu = CMenu::FromHandle(menu);
    m_nIndex = index;
    m_nID = menu->items[index].id;
  }
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    if (m_nIndex >= m_hMenu->items.size()) return;
    auto& flags = m_hMenu->items[m_nIndex].flags;
    // Either flag greys an item, so enabling clears both, while disabling needs to set just one.
    flags = on ? (flags & ~(MF_GRAYED | MF_DISABLED)) : (flags | MF_GRAYED);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    if (m_nIndex >= m_hMenu->items.size()) return;
    auto& flags = m_hMenu->items[m_nIndex].flags;
    flags = check ? (flags | MF_CHECKED) : (flags & ~MF_CHECKED);
  }
  void SetText(LPCTSTR text) override {
    CCmdUI::SetText(text);
    if (m_nIndex < m_hMenu->items.size()) m_hMenu->items[m_nIndex].text = text ? text : "";
  }

 private:
  HMENU m_hMenu;
};

// Runs the update of every command item of the popup, as when it opens.
void UpdatePopupItems(CFrameWnd* frame, HMENU menu) {
  // Goes by index and reads the size each time, because an update handler may add or remove items.
  for (UINT i = 0; i < menu->items.size(); ++i) {
    const auto& item = menu->items[i];
    // Popups, separators and items with id 0 carry no command to update.
    if (item.popup || (item.flags & MF_SEPARATOR) || item.id == 0) continue;
    MenuItemCmdUI ui(menu, i);
    frame->UpdateCommandUI(&ui, frame->m_bAutoMenuEnable);
  }
}

// The path of popups from the menu to the item with the command; empty when there is none.
bool FindItem(HMENU menu, UINT id, std::vector<HMENU>& path) {
  if (!menu) return false;
  // Added on entry and taken off again when nothing is found below. On success path therefore ends
  // with the popup that directly holds the item; the first match in depth order wins.
  path.push_back(menu);
  for (const auto& item : menu->items) {
    if (item.popup) {
      if (FindItem(item.popup, id, path)) return true;
    } else if (!(item.flags & MF_SEPARATOR) && item.id == id) {
      return true;
    }
  }
  path.pop_back();
  return false;
}

}  // namespace

// Replaces a table registered earlier under the id. Frames that already loaded it keep their
// shortcuts until they call LoadAccelTable again.
void RegisterAcceleratorResource(UINT id, std::vector<AcceleratorEntry> entries) {
  Accelerators()[id] = std::move(entries);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

// Makes the window with title, menu and accelerators all taken from one resource id. Works once
// per window: a frame that already has one gets FALSE.
BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  if (m_hWnd) return FALSE;
  m_nResourceId = resourceId;
  if (m_strTitle.IsEmpty()) {
    std::string text;
    // Only the part up to the first line break is the title: "App\nDoc" gives "App". Without a
    // break find returns npos, and the whole text is taken.
    if (LoadString(resourceId, text)) m_strTitle = text.substr(0, text.find('\n'));
  }
  // Starting values, 800 by 600 pixels at (40, 40), which an override of PreCreateWindow may
  // change or refuse before they are used.
  CREATESTRUCT cs{style, AFX_IDW_PANE_FIRST, RECT{40, 40, 840, 640}, parent ? parent->m_hWnd : nullptr, nullptr};
  if (!PreCreateWindow(cs)) return FALSE;
  m_menuDefault.DestroyMenu();
  // The menu must be set before Create, because PreSubclassWindow builds the menu bar from
  // m_hMenu.
  if (m_menuDefault.LoadMenu(resourceId)) m_hMenu = m_menuDefault.m_hMenu;
  const std::string title = cs.text ? std::string(cs.text) : m_strTitle.str();
  // Lent to OnCreate for the length of the Create call and cleared right after, since the context
  // belongs to the caller.
  m_pCreateContext = context;
  // WS_VISIBLE is held back, so the window appears only once its view, menu and accelerators are
  // in place.
  const BOOL made = Create("AfxWnd", title.c_str(), cs.style & ~static_cast<DWORD>(WS_VISIBLE | FWS_ADDTOTITLE),
                           cs.rect, CWnd::FromHandle(cs.parent), 0);
  m_pCreateContext = nullptr;
  if (!made) {
    // m_hMenu is a copy of the default menu's handle and must not outlast it.
    m_hMenu = nullptr;
    m_menuDefault.DestroyMenu();
    return FALSE;
  }
  // Put back by hand, because it was kept out of Create and OnUpdateFrameTitle does nothing
  // without it.
  m_hWnd->style |= (cs.style & FWS_ADDTOTITLE);
  LoadAccelTable(resourceId);
  if (cs.style & WS_VISIBLE) ShowWindow(SW_SHOW);
  return TRUE;
}

void CFrameWnd::PreSubclassWindow() {
  // Before the creation message: the top-level window's caption, its buttons and fixed size,
  // and the menu that the creation handler may replace.
  CWnd::PreSubclassWindow();
  QWidget* w = m_hWnd->widget;
  // Applies to a top-level frame that LoadFrame gave a resource id; child frames and others keep
  // their window flags.
  if (!m_hWnd->parent && m_nResourceId) {
    Qt::WindowFlags flags = Qt::Window;
    if (m_hWnd->style & WS_CAPTION) flags |= Qt::WindowTitleHint;
    if (m_hWnd->style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_hWnd->style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (m_hWnd->style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    w->setWindowFlags(flags);
    // Without a sizing border the window is held at the size it has now.
    if (!(m_hWnd->style & WS_THICKFRAME)) w->setFixedSize(w->size());
  }
  if (m_hMenu) RebuildMenuBar();
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // A failed client area returns -1, which refuses the creation. The layout follows only after it,
  // so that the new view is there to be placed.
  if (!OnCreateClient(cs, m_pCreateContext)) return -1;
  RecalcLayout();
  return 0;
}

// A frame without a view class is no failure; it simply has an empty pane.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (context && context->m_pNewViewClass) return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

// Returns null with nothing left behind: an object that is no CView, or whose window cannot be
// made, is deleted here.
CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  if (!context || !context->m_pNewViewClass) return nullptr;
  CWnd* made = context->m_pNewViewClass->CreateObject();
  auto* view = dynamic_cast<CView*>(made);
  if (!view) {
    delete made;
    return nullptr;
  }
  if (!view->CreateView(this, id, context)) {
    delete view;
    return nullptr;
  }
  // Set only after success, since the failure path above deletes the view itself.
  view->m_bAutoDelete = TRUE;
  return view;
}

void CFrameWnd::SetActiveView(CView* view) { m_pViewActive = view; }

CDocument* CFrameWnd::GetActiveDocument() const { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL makeVisible) {
  // A view made active earlier is kept; otherwise the one in the first pane takes the role, which
  // command routing and GetActiveDocument depend on.
  if (!m_pViewActive)
    if (auto* view = dynamic_cast<CView*>(GetDlgItem(static_cast<int>(AFX_IDW_PANE_FIRST)))) SetActiveView(view);
  // Runs before the title, the layout and the showing, so the frame appears with its contents
  // ready.
  if (m_pViewActive) m_pViewActive->OnInitialUpdate();
  OnUpdateFrameTitle(TRUE);
  RecalcLayout();
  if (makeVisible) ActivateFrame();
}

void CFrameWnd::ActivateFrame(int showCommand) {
  if (!m_hWnd) return;
  // -1 leaves the choice here: a visible frame keeps its size and state, a hidden one is shown at
  // its normal size.
  if (showCommand == -1) showCommand = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
  ShowWindow(showCommand);
  ::SetActiveWindow(m_hWnd);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  if (!m_hWnd || !(m_hWnd->style & FWS_ADDTOTITLE)) return;
  CDocument* doc = GetActiveDocument();
  CString title = m_strTitle;
  // A document "Plan" in a frame "App" gives "Plan - App". Without a document or a document title
  // the frame's own title stands alone.
  if (addToTitle && doc && !doc->GetTitle().IsEmpty())
    title = m_strTitle.IsEmpty() ? doc->GetTitle() : doc->GetTitle() + " - " + m_strTitle;
  SetWindowText(title);
}

int CFrameWnd::MenuBarHeight() const { return m_pMenuBar ? m_pMenuBar->sizeHint().height() : 0; }

// The frame keeps only the pointer and the handle, so the caller's menu must live as long as it is
// in use. Null removes the menu bar, and the layout then gives its height to the bars and the
// pane.
BOOL CFrameWnd::SetMenu(CMenu* menu) {
  if (!m_hWnd) return FALSE;
  m_hMenu = menu ? menu->m_hMenu : nullptr;
  m_pMenuGiven = menu;
  RebuildMenuBar();
  RecalcLayout();
  return TRUE;
}

// Returns the very CMenu object behind the current handle when it is the default or the given one,
// and a wrapper from the handle otherwise.
CMenu* CFrameWnd::GetMenu() const {
  if (!m_hMenu) return nullptr;
  if (m_hMenu == m_menuDefault.m_hMenu) return const_cast<CMenu*>(&m_menuDefault);
  if (m_pMenuGiven && m_pMenuGiven->m_hMenu == m_hMenu) return m_pMenuGiven;
  return CMenu::FromHandle(m_hMenu);
}

// The Qt menu bar is a copy of the menu's items, so changes to the menu's top level show only
// after this call.
void CFrameWnd::DrawMenuBar() { RebuildMenuBar(); }

void CFrameWnd::RebuildMenuBar() {
  if (!m_hWnd) return;
  // Without a bar MenuBarHeight gives 0. The layout is not redone here; SetMenu does that itself.
  if (!m_hMenu) {
    delete m_pMenuBar;
    m_pMenuBar = nullptr;
    return;
  }
  if (!m_pMenuBar) {
    m_pMenuBar = new QMenuBar(m_hWnd->widget);
    // Keeps the bar inside the window on every platform, as the layout counts its height there.
    m_pMenuBar->setNativeMenuBar(false);
  }
  m_pMenuBar->clear();
  FillMenu(nullptr, m_hMenu);
  m_pMenuBar->setGeometry(0, 0, m_hWnd->widget->width(), MenuBarHeight());
  m_pMenuBar->show();
}

// Copies the items into qmenu, or into the menu bar itself when qmenu is null, and calls itself
// for each popup.
void CFrameWnd::FillMenu(QMenu* qmenu, HMENU menu) {
  for (const auto& item : menu->items) {
    const QString text = QString::fromUtf8(item.text.c_str());
    if (item.flags & MF_SEPARATOR) {
      if (qmenu) qmenu->addSeparator();
      else m_pMenuBar->addSeparator();
      continue;
    }
    if (item.popup) {
      QMenu* sub = qmenu ? qmenu->addMenu(text) : m_pMenuBar->addMenu(text);
      HMENU popup = item.popup;
      // The popup is filled anew each time it opens, so its items show their current state. The
      // menu behind it must live until the bar is rebuilt.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [this, sub, popup] { UpdatePopup(sub, popup); });
      FillMenu(sub, popup);
      continue;
    }
    QAction* action = qmenu ? qmenu->addAction(text) : m_pMenuBar->addAction(text);
    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    // Checkable only while checked, so an unchecked item shows no empty box.
    action->setCheckable((item.flags & MF_CHECKED) != 0);
    action->setChecked((item.flags & MF_CHECKED) != 0);
    const UINT id = item.id;
    // The action keeps the window handle, not the frame, and tests it when chosen.
    HWND self = m_hWnd;
    QObject::connect(action, &QAction::triggered, action, [self, id] {
      // Posted, not sent: the handler runs after the menu's own signal has ended, and may then
      // rebuild the menu and delete this action.
      if (IsWindow(self)) ::PostMessage(self, WM_COMMAND, MAKEWPARAM(static_cast<int>(id), 0), 0);
    });
  }
}

void CFrameWnd::UpdatePopup(QMenu* qmenu, HMENU menu) {
  // The flags and texts must be updated first, because FillMenu copies them.
  UpdatePopupItems(this, menu);
  qmenu->clear();
  FillMenu(qmenu, menu);
}

BOOL ChooseMenuCommandForTesting(CFrameWnd* frame, UINT id) {
  if (!frame || !frame->m_hMenu) return FALSE;
  // Open every popup, as the operator looking for the item does; the updates may change items.
  std::function<void(HMENU)> open = [&](HMENU menu) {
    for (size_t i = 0; i < menu->items.size(); ++i)
      if (HMENU popup = menu->items[i].popup) {
        UpdatePopupItems(frame, popup);
        open(popup);
      }
  };
  open(frame->m_hMenu);
  frame->RebuildMenuBar();
  std::vector<HMENU> path;
  // Searched after the updates, so an item that a handler added or removed counts as it stands
  // now.
  if (!FindItem(frame->m_hMenu, id, path)) return FALSE;
  for (const auto& item : path.back()->items)
    if (!item.popup && item.id == id) {
      if (item.flags & (MF_GRAYED | MF_DISABLED)) return FALSE;
      break;
    }
  // Sent, not posted, so the command has run when the test goes on.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<int>(id), 0), 0);
  return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(UINT id) {
  auto it = Accelerators().find(id);
  // An unknown id leaves the present shortcuts as they are; the old ones are deleted only when a
  // new table is there to replace them.
  if (!m_hWnd || it == Accelerators().end()) return FALSE;
  for (QShortcut* s : m_accelerators) delete s;
  m_accelerators.clear();
  HWND self = m_hWnd;
  for (const AcceleratorEntry& e : it->second) {
    Qt::KeyboardModifiers mods;
    if (e.modifiers & FCONTROL) mods |= Qt::ControlModifier;
    if (e.modifiers & FSHIFT) mods |= Qt::ShiftModifier;
    if (e.modifiers & FALT) mods |= Qt::AltModifier;
    auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(mods, static_cast<Qt::Key>(e.key))), m_hWnd->widget);
    shortcut->setContext(Qt::WindowShortcut);
    const UINT command = e.command;
    QObject::connect(shortcut, &QShortcut::activated, shortcut, [self, command] {
      // An accelerator's command arrives as a menu command does (notification code 1).
      if (IsWindow(self)) ::SendMessage(self, WM_COMMAND, MAKEWPARAM(static_cast<int>(command), 1), 0);
    });
    m_accelerators.push_back(shortcut);
  }
  return TRUE;
}

// Bars without a window are skipped, as they have no control id to compare.
CControlBar* CFrameWnd::GetControlBar(UINT id) const {
  for (const BarEntry& e : m_bars)
    if (e.bar->m_hWnd && static_cast<UINT>(e.bar->GetDlgCtrlID()) == id) return e.bar;
  return nullptr;
}

void CFrameWnd::OnBarCheck(UINT id) {
  if (CControlBar* bar = GetControlBar(id)) ShowControlBar(bar, !bar->IsVisible(), FALSE);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui) {
  CControlBar* bar = GetControlBar(ui->m_nID);
  // The menu item is greyed when the frame has no bar with that id.
  ui->Enable(bar != nullptr);
  ui->SetCheck(bar && bar->IsVisible() ? 1 : 0);
}

// The command goes to the active view, then the frame, then the application, and the first that
// handles it ends the search. A handler in the view therefore hides one for the same id in the
// frame.
BOOL CFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* ui, BOOL probe) {
  if (m_pViewActive && m_pViewActive->OnCmdMsg(id, code, ui, probe)) return TRUE;
  if (HandleOwnCommand(id, code, ui, probe)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, code, ui, probe);
}

void CFrameWnd::UpdateCommandUI(CCmdUI* ui, BOOL disableIfNoHandler) {
  if (OnCmdMsg(ui->m_nID, CN_UPDATE_COMMAND_UI, ui)) return;
  // Without an update handler the item is enabled exactly when the route has a command handler.
  // The probe only asks for one and does not run it.
  if (disableIfNoHandler) ui->Enable(OnCmdMsg(ui->m_nID, CN_COMMAND, nullptr, TRUE));
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Control notifications first (reflected, then bound handlers); then the command route.
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  // The high word is 0 from a menu and 1 from an accelerator. Both come without a child window, so
  // the code test below does not stop them.
  const UINT code = HIWORD(wParam);
  HWND from = reinterpret_cast<HWND>(lParam);
  if (from && code != BN_CLICKED) return FALSE;  // a child's other notifications are not commands
  return OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr);
}

void CFrameWnd::OnClose() {
  // A modified document may stop the close; otherwise the frame goes (and, as the main window,
  // ends the program's loop).
  if (CDocument* doc = GetActiveDocument(); doc && !doc->SaveModified()) return;
  DestroyWindow();
}

void CFrameWnd::PostNcDestroy() {
  if (!m_bAutoDelete) return;
  // Cleared first, so that a second call cannot schedule a second deletion.
  m_bAutoDelete = FALSE;
  // Deferred, because methods of this frame are still running further up the call stack.
  classlib::DeferDelete([this] { delete this; });
}
