// Sound playing and document opening of the stand-in class library.
#include "platform/classlib/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
// GUI thread only.
classlib::SoundCall g_lastSound;
// While empty, documents go to the desktop.
std::function<void(const std::string&, const std::string&, int)> g_shellHandler;
}  // namespace

BOOL PlaySound(LPCSTR name, HMODULE module, DWORD flags) {
  g_lastSound.name = name ? name : "";
  g_lastSound.module = module;
  g_lastSound.flags = flags;
  ++g_lastSound.count;
  return TRUE;
}

std::intptr_t ShellExecute(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, int show) {
  // Checked before the handler, so a null or empty file never reaches it.
  if (!file || !*file) return 2;  // file not found
  std::string v = verb ? verb : "";
  // With a handler set nothing is opened and the call always reports success, 33 being above the
  // limit of 32.
  if (g_shellHandler) {
    g_shellHandler(v, file, show);
    return 33;
  }
  // fromUserInput accepts local paths as well as addresses, including ones typed without a scheme.
  QUrl url = QUrl::fromUserInput(QString::fromUtf8(file));
  return QDesktopServices::openUrl(url) ? 33 : 31;
}

namespace classlib {
const SoundCall& LastSoundCall() { return g_lastSound; }
void SetShellExecuteHandlerForTesting(std::function<void(const std::string&, const std::string&, int)> handler) {
  g_shellHandler = std::move(handler);
}
}  // namespace classlib
