// The message box entry and its handler slot.
#include "platform/win32/MessageBox.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// Protects the field below. Held only to copy or swap the handler, never while a box is shown,
// so a handler may block (waiting for the operator) without holding up other threads' boxes.
std::mutex g_handlerLock;
win32::MessageBoxHandler g_handler;

// The buttons of each button set, in the order they stand in the box.
int ButtonAt(UINT type, unsigned position) {
  static const int kOk[] = {IDOK};
  static const int kOkCancel[] = {IDOK, IDCANCEL};
  static const int kYesNoCancel[] = {IDYES, IDNO, IDCANCEL};
  static const int kYesNo[] = {IDYES, IDNO};
  const int* buttons = kOk;
  unsigned count = 1;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = kOkCancel; count = 2; break;
    case MB_YESNOCANCEL: buttons = kYesNoCancel; count = 3; break;
    case MB_YESNO: buttons = kYesNo; count = 2; break;
    default: break;
  }
  return buttons[position < count ? position : 0];
}

int ShowOnStandardError(HWND, const std::string& text, const std::string& caption, UINT type) {
  std::fprintf(stderr, "[%s] %s\n", caption.empty() ? "Vexo" : caption.c_str(), text.c_str());
  return win32::DefaultButton(type);
}

}  // namespace

namespace win32 {

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> lock(g_handlerLock);
  return std::exchange(g_handler, std::move(handler));
}

int DefaultButton(UINT type) { return ButtonAt(type, (type & MB_DEFMASK) >> 8); }

}  // namespace win32

int MessageBox(HWND hwnd, const char* text, const char* caption, UINT type) {
  win32::MessageBoxHandler handler;
  {
    std::lock_guard<std::mutex> lock(g_handlerLock);
    handler = g_handler;
  }
  const std::string textString = text ? text : "";
  const std::string captionString = caption ? caption : "";
  if (!handler) return ShowOnStandardError(hwnd, textString, captionString, type);
  return handler(hwnd, textString, captionString, type);
}
