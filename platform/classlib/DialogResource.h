// The entries of a dialog template, spelled as in a resource script: each helper gives one
// control with the window class and default styles of its kind; extra styles are or-ed in and
// WS_VISIBLE is always set. Places are in pixels; Dlu converts dialog units (a quarter of the
// average character width, an eighth of the character height of the dialog font) to pixels.
//
//   t.items = {LText("Row NO.", 1299, Dlu(220, 200, 40, 10)),
//              EditText(1120, Dlu(262, 198, 40, 14), ES_READONLY),
//              ComboBox(1198, Dlu(10, 10, 60, 80), CBS_DROPDOWNLIST | WS_VSCROLL)};
#pragma once

#include "platform/classlib/Button.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/Dialog.h"
#include "platform/classlib/Edit.h"
#include "platform/classlib/ListBox.h"
#include "platform/classlib/Static.h"
#include "platform/classlib/TabCtrl.h"

namespace classlib {

// Base units of the dialog font, in pixels: the average character width and the line height.
inline constexpr int kDialogBaseUnitX = 6;
inline constexpr int kDialogBaseUnitY = 13;

// A rectangle of x, y, width, height in dialog units, in pixels.
constexpr RECT Dlu(int x, int y, int width, int height) {
  return RECT{x * kDialogBaseUnitX / 4, y * kDialogBaseUnitY / 8, (x + width) * kDialogBaseUnitX / 4,
              (y + height) * kDialogBaseUnitY / 8};
}

// A rectangle of x, y, width, height in pixels.
constexpr RECT Px(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

inline DialogItemTemplate Control(const char* className, const char* text, UINT id, RECT rect, DWORD style) {
  return DialogItemTemplate{className, text, id, style | WS_CHILD | WS_VISIBLE, rect};
}

inline DialogItemTemplate PushButton(const char* text, UINT id, RECT rect, DWORD style = 0) {
  return Control("Button", text, id, rect, BS_PUSHBUTTON | WS_TABSTOP | style);
}
inline DialogItemTemplate DefPushButton(const char* text, UINT id, RECT rect, DWORD style = 0) {
  return Control("Button", text, id, rect, BS_DEFPUSHBUTTON | WS_TABSTOP | style);
}
// Owner-drawn push button: the object bound to it paints it.
inline DialogItemTemplate OwnerDrawButton(const char* text, UINT id, RECT rect, DWORD style = 0) {
  return Control("Button", text, id, rect, BS_OWNERDRAW | WS_TABSTOP | style);
}
inline DialogItemTemplate AutoCheckBox(const char* text, UINT id, RECT rect, DWORD style = 0) {
  return Control("Button", text, id, rect, BS_AUTOCHECKBOX | WS_TABSTOP | style);
}
// The first radio button of a group takes WS_GROUP | WS_TABSTOP; the control after the group's
// last button takes WS_GROUP.
inline DialogItemTemplate AutoRadioButton(const char* text, UINT id, RECT rect, DWORD style = 0) {
  return Control("Button", text, id, rect, BS_AUTORADIOBUTTON | style);
}
inline DialogItemTemplate GroupBox(const char* text, UINT id, RECT rect, DWORD style = 0) {
  return Control("Button", text, id, rect, BS_GROUPBOX | style);
}
inline DialogItemTemplate LText(const char* text, UINT id, RECT rect, DWORD style = 0) {
  return Control("Static", text, id, rect, SS_LEFT | WS_GROUP | style);
}
inline DialogItemTemplate CText(const char* text, UINT id, RECT rect, DWORD style = 0) {
  return Control("Static", text, id, rect, SS_CENTER | WS_GROUP | style);
}
inline DialogItemTemplate RText(const char* text, UINT id, RECT rect, DWORD style = 0) {
  return Control("Static", text, id, rect, SS_RIGHT | WS_GROUP | style);
}
// A picture static; the program sets its bitmap (CStatic::SetBitmap).
inline DialogItemTemplate BitmapPicture(UINT id, RECT rect, DWORD style = 0) {
  return Control("Static", "", id, rect, SS_BITMAP | style);
}
inline DialogItemTemplate Frame(UINT id, RECT rect, DWORD style = SS_ETCHEDFRAME) {
  return Control("Static", "", id, rect, style);
}
inline DialogItemTemplate EditText(UINT id, RECT rect, DWORD style = 0) {
  return Control("Edit", "", id, rect, ES_LEFT | WS_BORDER | WS_TABSTOP | style);
}
// The height is that of the open list; the closed box is one line high.
inline DialogItemTemplate ComboBox(UINT id, RECT rect, DWORD style = CBS_DROPDOWNLIST) {
  return Control("ComboBox", "", id, rect, WS_TABSTOP | style);
}
inline DialogItemTemplate ListBox(UINT id, RECT rect, DWORD style = 0) {
  return Control("ListBox", "", id, rect, LBS_NOTIFY | WS_BORDER | style);
}
// A tab control with its window text; its tabs are inserted by the program.
inline DialogItemTemplate TabControl(const char* text, UINT id, RECT rect, DWORD style = 0) {
  return Control("SysTabControl32", text, id, rect, WS_TABSTOP | style);
}
inline DialogItemTemplate TabControl(UINT id, RECT rect, DWORD style = 0) { return TabControl("", id, rect, style); }

}  // namespace classlib
