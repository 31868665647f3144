// A window that hosts modeless child dialogs as pages and draws its own tabs along its bottom
// (or top) edge: it lays out the tabs and pages, switches pages on a click on a tab, can slide a
// newly chosen page in from the left, and passes its children's notifications on to its parent.
// GUI thread only.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/Afx.h"
#include "platform/classlib/RuntimeClass.h"

// One page: its window, whether the control made it (and so destroys it), its tab.
struct CoolTabPage {
  CWnd* m_pWnd = nullptr;
  BOOL m_bOwned = FALSE;
  CString m_strTitle;
  HICON m_hIcon = nullptr;  // NULL when the page has no icon
  RECT m_rect{0, 0, 0, 0};  // the tab, client coordinates
};

class CCoolTabCtrl : public CWnd {
  DECLARE_DYNCREATE(CCoolTabCtrl)

 public:
  // Style bits of the control (not window styles).
  enum : DWORD {
    TCS_UP = 1,          // tabs on top
    TCS_DOWN = 2,        // tabs at the bottom
    TCS_MONOSPACE = 4,   // equal tab widths
    TCS_ANIMATE = 8,     // a newly chosen page slides in
    TCS_MASK = 0xF,
  };
  static constexpr UINT_PTR kSlideTimer = 100;
  static constexpr UINT kSlideElapse = 15;  // ms
  static constexpr int kSlideSteps = 10;

  CCoolTabCtrl();
  ~CCoolTabCtrl() override;

  // The low 4 bits of style are the control's style (0 counts as TCS_UP), the rest the window's.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  // Appends an existing window as a page (not owned); the page is placed and hidden. Returns the
  // page's record, NULL for a null window.
  CoolTabPage* AddPage(CWnd* page, LPCTSTR title, UINT iconId);
  // Makes a dialog of the class from the template as a page the control owns; FALSE when the
  // object or the dialog cannot be made.
  BOOL AddPage(const CRuntimeClass* pageClass, UINT templateId, LPCTSTR title, UINT iconId);
  // Lays out, activates the active page (page 0 when none is) and repaints.
  void UpdateTabs();
  void SetActivePage(int index);
  int GetActivePage() const { return m_nActivePage; }
  // The page's record, NULL beyond the pages.
  CoolTabPage* GetPageWnd(int index) const;
  int GetPageCount() const { return static_cast<int>(m_PageList.size()); }

  void SetStyle(DWORD style) { m_dwStyle = style; }
  DWORD GetStyle() const { return m_dwStyle; }
  void SetAnimation(BOOL animate);
  void SetTabPosition(int position);  // TCS_DOWN, else on top
  void SetEqualTabWidth(BOOL equal);

  // The area pages live in (client coordinates), and the part a page window fills.
  CRect GetPageRect() const;
  CRect GetPageArea() const;
  // The tab's width for the page's title and icon, in the control's font.
  int GetTabWidth(const CoolTabPage& page) const;
  CFont* GetTabFont() { return &m_Font; }
  // The title as a tab shows it in space pixels, measured in the DC's font: while too wide, 2
  // characters are cut from its end, at most 10 times; after any cut 2 more go and "..." is
  // appended.
  static CString FitTitle(CDC* dc, const CString& title, int space);

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnSizing(UINT side, LPRECT rect) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void RecalcLayout();
  void DrawFrame(CDC* dc) const;
  void DrawTab(CDC* dc, const CoolTabPage& page, BOOL active) const;

  BOOL m_bEraseBkgnd = TRUE;  // FALSE while the user sizes the window and while a page slides
  CFont m_Font;
  int m_nActivePage = -1;
  DWORD m_dwStyle = TCS_DOWN;
  int m_nBorder = 1;  // 1 a 3-D frame, 2 a double frame
  std::vector<std::unique_ptr<CoolTabPage>> m_PageList;

  // The slide's progress, shared by every control (GUI thread only).
  static int s_nSlideStep;   // kSlideSteps when no slide runs
  static int s_nSlideWidth;  // pixels a step
};
