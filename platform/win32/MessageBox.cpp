// The message box entry and its handler slot.
#include "platform/win32/MessageBox.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/win32/Language.h"

namespace {

// Protects the field below. Held only to copy or swap the handler, never while a box is shown,
// so a handler may block (waiting for the operator) without holding up other threads' boxes.
std::mutex g_handlerLock;
win32::MessageBoxHandler g_handler;

// The buttons of each button set, in the order they stand in the box.
const int* ButtonSet(UINT type, unsigned* count) {
  static const int kOk[] = {IDOK};
  static const int kOkCancel[] = {IDOK, IDCANCEL};
  static const int kYesNoCancel[] = {IDYES, IDNO, IDCANCEL};
  static const int kYesNo[] = {IDYES, IDNO};
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: *count = 2; return kOkCancel;
    case MB_YESNOCANCEL: *count = 3; return kYesNoCancel;
    case MB_YESNO: *count = 2; return kYesNo;
    default: *count = 1; return kOk;
  }
}

int ButtonAt(UINT type, unsigned position) {
  unsigned count = 0;
  const int* buttons = ButtonSet(type, &count);
  return buttons[position < count ? position : 0];
}

// No window to show it in: the box and the answer it takes, in the program's language.
int ShowOnStandardError(HWND, const std::string& text, const std::string& caption, UINT type) {
  const int answer = win32::DefaultButton(type);
  std::fprintf(stderr, "[%s] %s -> %s\n", caption.empty() ? "Vexo" : caption.c_str(), text.c_str(),
               win32::ButtonText(answer).c_str());
  return answer;
}

}  // namespace

namespace win32 {

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  std::lock_guard<std::mutex> lock(g_handlerLock);
  return std::exchange(g_handler, std::move(handler));
}

int DefaultButton(UINT type) { return ButtonAt(type, (type & MB_DEFMASK) >> 8); }

int ButtonsOf(UINT type, int ids[3]) {
  unsigned count = 0;
  const int* buttons = ButtonSet(type, &count);
  for (unsigned i = 0; i < count; ++i) ids[i] = buttons[i];
  return static_cast<int>(count);
}

std::string ButtonText(int id) {
  const bool chinese = UiLanguage() == kLangIdChinesePrc;
  switch (id) {
    case IDOK: return chinese ? "确定" : "OK";
    case IDCANCEL: return chinese ? "取消" : "Cancel";
    case IDYES: return chinese ? "是" : "Yes";
    case IDNO: return chinese ? "否" : "No";
    default: return {};
  }
}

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
