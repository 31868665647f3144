// The owner-drawn push button of the control form: a background and border that follow the
// button's state, an icon or a bitmap placed against the caption by an alignment, the caption
// centred and word-wrapped, a pressed offset and a focus rectangle. In flat mode it lights up
// while the mouse is over it. Painting runs in five overridable steps (background, border, icon,
// bitmap, text) so that a derived button replaces only the steps whose look it changes.
// GUI thread only.
#pragma once

#include "platform/classlib/BCMenu.h"
#include "platform/classlib/Button.h"
#include "platform/classlib/ToolTipCtrl.h"

struct ButtonIcon {
  HICON hIcon;
  DWORD dwWidth;
  DWORD dwHeight;
};

struct ButtonBitmap {
  HBITMAP hBitmap;
  DWORD dwWidth;
  DWORD dwHeight;
  HBITMAP hMask;
  COLORREF crTransparent;
};

struct ButtonMenuCallback {
  HWND hWnd;
  UINT nMessage;
  DWORD dwReserved;
  LPARAM lParam;
};

struct ButtonSound {
  char szSound[MAX_PATH];
  LPCSTR lpszSound;
  HMODULE hMod;
  DWORD dwFlags;
};

class CImageButton : public CButton {
 public:
  // Colour slots.
  enum : BYTE {
    ColorHotBack = 0,     // background while hovered or pressed
    ColorHotText = 1,
    ColorNormalBack = 2,
    ColorNormalText = 3,
    ColorFocusBack = 4,
    ColorFocusText = 5,
    ColorCount = 6,
  };
  // Placement of the image against the caption.
  enum : BYTE { AlignImageLeft = 0, AlignImageAbove = 1, AlignImageRight = 2, AlignOverlap = 3 };
  // Pressed styles: shift (1, 1) or (0, 2).
  enum : BYTE { PressedLeftRight = 0, PressedTopBottom = 1 };
  // Second-image ids of SetIcon and SetBitmaps that make a copy of the first.
  static constexpr UINT AutoGray = static_cast<UINT>(-2);
  static constexpr UINT AutoDarker = static_cast<UINT>(-3);
  // Setter results.
  enum : int {
    StatusOk = 0,
    StatusInvalidResource = 1,  // icon, bitmap or cursor not valid or not loadable
    StatusFailedMask = 2,
    StatusInvalidIndex = 3,     // colour index above 5
    StatusInvalidAlign = 4,
    StatusBadParam = 5,
    StatusInvalidPressedStyle = 6,
  };

  CImageButton();
  ~CImageButton() override;

  // Images. SetIcon and SetBitmaps free every earlier image first and always repaint.
  int SetIcon(UINT iconIn, UINT iconOut = 0);
  int SetIcon(UINT iconIn, int widthIn, int heightIn, UINT iconOut = 0, int widthOut = 0, int heightOut = 0);
  // The button takes ownership of both icons; iconOut may be AutoGray or AutoDarker as handles.
  int SetIcon(HICON iconIn, HICON iconOut = nullptr);
  int SetBitmaps(UINT bitmapIn, COLORREF transparentIn, UINT bitmapOut = 0, COLORREF transparentOut = 0);
  int SetBitmaps(HBITMAP bitmapIn, COLORREF transparentIn, HBITMAP bitmapOut = nullptr, COLORREF transparentOut = 0);
  void SizeToContent();

  // Look.
  int SetAlign(BYTE align, BOOL repaint = TRUE);
  int SetPressedStyle(BYTE style, BOOL repaint = TRUE);
  int SetColor(BYTE index, COLORREF color, BOOL repaint = TRUE);
  int GetColor(BYTE index, COLORREF* color) const;
  int OffsetColor(BYTE index, short shade, BOOL repaint = TRUE);
  int SetDefaultColors(BOOL repaint = TRUE);
  int DrawBorder(BOOL enable = TRUE, BOOL repaint = TRUE);
  int SetFlat(BOOL flat = TRUE, BOOL repaint = TRUE);
  int DrawFlatFocus(BOOL draw, BOOL repaint = TRUE);
  int DrawTransparent(BOOL repaint = FALSE);
  int SetBk(CDC* dc);
  int SetAlwaysTrack(BOOL track = TRUE);
  BOOL GetDefault() const { return m_bIsDefault; }

  // Check-box mode.
  int SetCheck(int check, BOOL repaint = TRUE);
  int GetCheck() const { return m_nCheck; }

  // Features nothing in the program uses.
  int SetBtnCursor(UINT cursorId = 0, BOOL repaint = TRUE);
  int SetURL(LPCTSTR url = nullptr);
  void SetTooltipText(LPCTSTR text, BOOL activate = TRUE);
  void SetTooltipText(UINT textId, BOOL activate = TRUE);
  void ActivateTooltip(BOOL activate = TRUE);
  int EnableBalloonTooltip();
  int SetSound(LPCSTR sound, HMODULE module = nullptr, BOOL playOnClick = FALSE, BOOL playAsync = TRUE);
  int SetMenu(UINT menuId, HWND owner, BOOL xpStyle = TRUE, UINT toolbarId = 0,
              CSize toolbarIconSize = CSize(16, 16), COLORREF toolbarBack = RGB(255, 0, 255), BOOL repaint = TRUE);
  int SetMenuCallback(HWND wnd, UINT message, LPARAM lParam = 0);

  // State seen by tests and derived buttons.
  BOOL IsHovered() const { return m_bMouseOnButton; }
  BOOL IsCheckBox() const { return m_bIsCheckBox; }
  BYTE GetAlign() const { return m_byAlign; }
  CPoint GetPressedOffset() const { return m_ptPressedOffset; }
  CPoint GetImageMargin() const { return m_ptImageOrg; }
  const ButtonIcon& GetIconRecord(int index) const { return m_csIcons[index & 1]; }
  const ButtonBitmap& GetBitmapRecord(int index) const { return m_csBitmaps[index & 1]; }
  const ButtonSound& GetSoundRecord(int index) const { return m_csSounds[index & 1]; }
  const CToolTipCtrl& GetToolTip() const { return m_ToolTip; }
  const BCMenu& GetMenuObject() const { return m_menuPopup; }

  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The five painting steps.
  virtual DWORD OnDrawBackground(CDC* dc, CRect* rect);
  virtual DWORD OnDrawBorder(CDC* dc, CRect* rect);
  virtual void DrawTheIcon(CDC* dc, BOOL hasTitle, RECT* item, CRect* caption, BOOL pressed, BOOL disabled);
  virtual void DrawTheBitmap(CDC* dc, BOOL hasTitle, RECT* item, CRect* caption, BOOL pressed, BOOL disabled);
  virtual void DrawTheText(CDC* dc, LPCTSTR title, RECT* item, CRect* caption, BOOL pressed, BOOL disabled);

  // Handlers.
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
  void OnKillFocus(CWnd* next) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnSysColorChange() override;
  BOOL OnReflectedCommand(UINT code) override;
  void OnActivate(UINT state, CWnd* other, BOOL minimized) override;
  void OnEnable(BOOL enable) override;
  void OnCancelMode() override;
  UINT OnGetDlgCode() override;
  HBRUSH CtlColor(CDC* dc, UINT type) override;
  LRESULT OnMenuChar(UINT ch, UINT flags, CMenu* menu) override;
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) override;
  LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam) override;

  BOOL OnClicked();
  void CancelHover();
  void FreeResources(BOOL checkForNull = TRUE);
  void PrepareImageRect(BOOL hasTitle, RECT* item, CRect* caption, BOOL pressed, DWORD width, DWORD height, CRect* image);
  void PaintBk(CDC* dc);
  void DropBackground();
  void InitToolTip();
  BYTE ImageIndex(bool haveOut, BOOL pressed) const;

  // Members, in the order of the button's data.
  BOOL m_bShowDisabledBitmap;
  CPoint m_ptImageOrg;
  CPoint m_ptPressedOffset;
  BOOL m_bIsFlat;
  BOOL m_bMouseOnButton;
  BOOL m_bDrawTransparent;
  BOOL m_bIsPressed;
  BOOL m_bIsFocused;
  BOOL m_bIsDisabled;
  BOOL m_bIsDefault;
  BOOL m_bIsCheckBox;
  BYTE m_byAlign;
  BOOL m_bDrawBorder;
  BOOL m_bDrawFlatFocus;
  COLORREF m_crColors[ColorCount];
  HWND m_hParentWndMenu;
  BOOL m_bMenuDisplayed;
  BCMenu m_menuPopup;
  HCURSOR m_hCursor;
  CToolTipCtrl m_ToolTip;
  CDC m_dcBk;
  CBitmap m_bmpBk;
  CBitmap* m_pbmpOldBk;
  BOOL m_bAlwaysTrack;
  int m_nCheck;
  UINT m_nTypeStyle;
  DWORD m_dwToolTipStyle;
  char m_szURL[MAX_PATH];
  ButtonIcon m_csIcons[2];
  ButtonBitmap m_csBitmaps[2];
  ButtonMenuCallback m_csCallbacks;
  ButtonSound m_csSounds[2];
};
