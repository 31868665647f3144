// Modal message boxes. The system raises every box through MessageBox; what shows it is an
// installable handler: the program installs its window toolkit's box at start, tests install a
// recorder (MessageBoxRecorder.h). Without a handler a box is written to the standard error
// stream and answered with its first button.
//
// Boxes may be raised from the GUI thread and from the motion tick's thread; the handler runs on
// the thread that raised the box, and MessageBox returns when the handler has answered.
#pragma once

#include <functional>
#include <string>

#include "platform/win32/Win32Types.h"

// Buttons (the low four bits of the type).
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_TYPEMASK 0x0000000Fu
// Icons.
#define MB_ICONERROR 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONINFORMATION 0x00000040u
#define MB_ICONMASK 0x000000F0u
// Default button: the first unless one of these names another.
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u

// The buttons a box returns.
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

// Shows a modal box owned by hwnd (may be null) with the text, the caption (null or empty: the
// program's own name) and the type (buttons | icon | default button); returns the button pressed.
int MessageBox(HWND hwnd, const char* text, const char* caption, UINT type);

namespace win32 {

// Shows one box and returns the button pressed (one of the ID values of the box's buttons).
using MessageBoxHandler =
    std::function<int(HWND hwnd, const std::string& text, const std::string& caption, UINT type)>;

// Installs the handler for all later boxes and returns the one it replaces (empty for the
// default). An empty handler restores the default.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The button that a box of this type answers by default: its default button (MB_DEFBUTTONn),
// or its first button when the type names no button beyond its count.
int DefaultButton(UINT type);

// The buttons of a box of this type, in the order they stand (1 to 3); returns their count.
int ButtonsOf(UINT type, int ids[3]);
// A button's text in the language of the platform's texts (UiLanguage): "OK", "Cancel", "Yes",
// "No", or in Chinese "确定", "取消", "是", "否"; empty for another id.
std::string ButtonText(int id);

}  // namespace win32
