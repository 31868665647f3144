// The frame window: the top-level window of a program, with its menu bar, accelerators, title,
// control bars and main pane (a view). Creation goes through LoadFrame, which lets the class
// adjust the window's style, title and place (PreCreateWindow) before the window exists and
// build its bars when it is created (OnCreate). Commands from the menu, the tool bar and the
// accelerators are routed to the active view, its document, the frame and the application.
//
// The docking side: which sides allow docking, docking a bar on a side or floating it in a mini
// frame, showing and hiding a bar (at once or at the next idle pass), the layout that stacks
// docked bars along the sides and gives the rest to the main pane, and the idle pass that lets
// every bar update its state.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/CmdTarget.h"
#include "platform/classlib/ControlBar.h"
#include "platform/classlib/Menu.h"

class CView;
class CDocument;
class CDocTemplate;
class QMenuBar;
class QMenu;
class QShortcut;

// Frame styles: the frame's title shows the document's name before its own.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// What a frame is given to build its view: the view's class and the document it shows.
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
};

// An accelerator: a key with modifiers that sends a command.
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;
struct AcceleratorEntry {
  BYTE modifiers;  // FCONTROL, FSHIFT, FALT
  char key;        // 'A'..'Z', '0'..'9'
  UINT command;
};
void RegisterAcceleratorResource(UINT id, std::vector<AcceleratorEntry> entries);

class CFrameWnd : public CWnd, public CCmdTarget {
  DECLARE_DYNAMIC(CFrameWnd)

 public:
  CFrameWnd();
  ~CFrameWnd() override;

  // Creation: the menu and accelerators of resource id, the title m_strTitle (or what
  // PreCreateWindow put in cs.text), the style, and the view of the context as the main pane.
  // A top-level frame without WS_THICKFRAME keeps the size it was created with.
  virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, CCreateContext* context = nullptr);
  // Before the window exists: may change cs.style, cs.rect (place and size) and cs.text (the
  // title; null keeps m_strTitle). FALSE stops the creation.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  // Makes the main pane from the context (its view); FALSE fails the creation.
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
  // A view of the context's class as a child of this frame with the id; null on failure.
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  // Makes the view active and tells it to set itself up; shows the frame when asked.
  virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
  virtual void ActivateFrame(int showCommand = -1);

  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* view);
  CDocument* GetActiveDocument() const;

  // The window's menu (shown as the frame's menu bar); the frame does not own a menu it is given.
  BOOL SetMenu(CMenu* menu);
  CMenu* GetMenu() const;
  // Shows the menu again after its items changed.
  void DrawMenuBar();
  BOOL LoadAccelTable(UINT id);
  // Menu items whose command nobody handles are shown disabled.
  BOOL m_bAutoMenuEnable = TRUE;

  // The title: with FWS_ADDTOTITLE "document - title", else the title alone.
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  CString m_strTitle;

  // The bar with the child id among this frame's bars, or null.
  CControlBar* GetControlBar(UINT id) const;

  // Routes a command or its update: the active view (and its document), this frame, the
  // application.
  BOOL OnCmdMsg(UINT id, int code, CCmdUI* ui, BOOL probe = FALSE) override;
  // Asks the route about one item: applies the update handlers, and disables it when nobody
  // handles the command and disableIfNoHandler is set.
  void UpdateCommandUI(CCmdUI* ui, BOOL disableIfNoHandler);

  // Sides on which bars may dock (CBRS_ALIGN_* bits).
  void EnableDocking(DWORD alignments);
  DWORD GetDockSides() const { return m_dwDockSides; }
  // The part of the client area that docked bars and the main pane share (below the menu bar).
  CRect GetDockingArea() const;
  // Docks the bar on the side (0: the first side, in the order top, bottom, left, right, that
  // both the bar and the frame allow). Nothing happens when the bar or the frame refuses it.
  void DockControlBar(CControlBar* bar, UINT dockBarId = 0);
  // Moves the bar into a floating frame of m_pFloatingFrameClass at the screen point.
  void FloatControlBar(CControlBar* bar, CPoint screen);
  // Shows or hides the bar (with its floating frame); with delay, at the next idle pass.
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
  // Places the docked bars along the sides and the main pane in what is left.
  virtual void RecalcLayout(BOOL notify = TRUE);
  // The idle pass: pending shows and hides, then WM_IDLEUPDATECMDUI to every bar.
  void OnIdleUpdateCmdUI();
  // What the docked bars leave of the client area after the last layout.
  CRect GetPaneRect() const { return m_rectPane; }

  // The floating frame's class; must make a CMiniDockFrameWnd.
  const CRuntimeClass* m_pFloatingFrameClass;

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnClose() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;
  void PostNcDestroy() override;
  // The stock handlers of the frame: show or hide the tool bar and the status bar.
  void OnBarCheck(UINT id);
  void OnUpdateControlBarMenu(CCmdUI* ui);

  // Set for frames made by a document template: the object goes with its window.
  BOOL m_bAutoDelete = FALSE;
  friend class CDocTemplate;
  friend class CSingleDocTemplate;

 private:
  friend class CControlBar;
  void AddControlBar(CControlBar* bar);
  void RemoveControlBar(CControlBar* bar);
  void EndFloating(CControlBar* bar);

  struct BarEntry {
    CControlBar* bar;
    int pendingShow;  // -1 none, else the delayed show state
  };
  std::vector<BarEntry> m_bars;  // in the order they joined the frame
  DWORD m_dwDockSides = 0;
  CRect m_rectPane;

  // The menu bar: built from the menu, its popups updated as they open.
  void RebuildMenuBar();
  void FillMenu(QMenu* qmenu, HMENU menu);
  void UpdatePopup(QMenu* qmenu, HMENU menu);
  friend BOOL ChooseMenuCommandForTesting(CFrameWnd* frame, UINT id);
  int MenuBarHeight() const;
  HMENU m_hMenu = nullptr;  // the menu shown
  CMenu m_menuDefault;      // the menu of the frame's resource, owned
  CMenu* m_pMenuGiven = nullptr;  // the menu object given to SetMenu, not owned
  QMenuBar* m_pMenuBar = nullptr;  // a child of the frame's widget
  std::vector<QShortcut*> m_accelerators;  // children of the frame's widget
  UINT m_nResourceId = 0;
  CCreateContext* m_pCreateContext = nullptr;  // during LoadFrame only
  CView* m_pViewActive = nullptr;
};

// Tests: opens the popup that holds the command (running its updates) and chooses the item as
// the operator would; FALSE when the menu has no such item or it is disabled.
BOOL ChooseMenuCommandForTesting(CFrameWnd* frame, UINT id);
