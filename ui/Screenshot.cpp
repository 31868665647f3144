#include "ui/Screenshot.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/MotionTimer.h"
#include "platform/classlib/WindowObject.h"
#include "platform/classlib/WinApp.h"
#include "ui/CardTypeDlg.h"
#include "ui/MainFrame.h"

namespace {

constexpr int kPollMs = 100;

struct Shot {
  std::string what, file;
  int settle = 0;       // polls left before the picture, once the window is shown
  bool opened = false;  // the page chosen or the dialog asked for
};

// The shown top-level windows of the class library.
std::vector<CWnd*> ShownWindows() {
  std::vector<CWnd*> shown;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* ww = dynamic_cast<classlib::WndWidget*>(w);
    if (ww && ww->hwnd() && w->isVisible()) shown.push_back(CWnd::FromHandle(ww->hwnd()));
  }
  return shown;
}

// The window's default push button; null when it has none.
CWnd* DefaultButtonOf(CWnd* window) {
  for (HWND c = ::GetWindow(window->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (c->cls && c->cls->name == "Button" && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return CWnd::FromHandle(c);
  return nullptr;
}

// Clicks the button of the window, posted so that the window ends from the loop.
void PostClick(CWnd* window, CWnd* button) {
  window->PostMessage(WM_COMMAND, MAKEWPARAM(button->GetDlgCtrlID(), BN_CLICKED),
                      reinterpret_cast<LPARAM>(button->m_hWnd));
}

void Save(Shot& shot, CWnd* window) {
  const QImage picture = window->m_hWnd->widget->window()->grab().toImage();
  if (picture.isNull() || !picture.save(QString::fromStdString(shot.file), "PNG"))
    std::fprintf(stderr, "vexo: could not save the picture %s\n", shot.file.c_str());
}

// One step of the sequence; false when it is over.
bool Step(Shot& shot) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  const bool frameShown = frame && frame->m_hWnd && frame->IsWindowVisible();
  for (CWnd* window : ShownWindows()) {
    // The wizard's first page: its Finished button.
    if (CWnd* finished = window->GetDlgItem(static_cast<int>(CCardTypeDlg::kFinishedButton))) {
      PostClick(window, finished);
      return true;
    }
    // A box raised on the way (the parameter file written at the first start): its default
    // answer, told on standard error.
    if (window == frame || frameShown) continue;
    if (CWnd* button = DefaultButtonOf(window)) {
      std::string text;
      for (HWND c = ::GetWindow(window->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
        if (c->cls && c->cls->name == "Static") text += c->text;
      std::fprintf(stderr, "vexo: answered the box \"%s\" with %s\n", text.c_str(), button->m_hWnd->text.c_str());
      PostClick(window, button);
      return true;
    }
  }
  if (!frameShown) return true;
  CWnd* target = frame;
  if (shot.what == "input") {
    if (!shot.opened) {
      frame->PostMessage(WM_COMMAND, MAKEWPARAM(ID_PROGRAM_ADD, 0), 0);
      shot.opened = true;
      return true;
    }
    if (!frame->m_ProgInputDlg.m_hWnd || !frame->m_ProgInputDlg.IsWindowVisible()) return true;
    target = &frame->m_ProgInputDlg;
  } else if (!shot.opened) {
    frame->m_TabCtrl.SetAnimation(FALSE);
    frame->m_TabCtrl.SetActivePage(shot.what[4] - '1');
    frame->m_TabCtrl.Invalidate();
    shot.opened = true;
    return true;
  }
  if (shot.settle-- > 0) return true;  // a few rounds of the clock and of painting
  Save(shot, target);
  if (target != frame) static_cast<CDialog*>(target)->EndDialog(IDCANCEL);
  QuitApplication();
  return false;
}

}  // namespace

void StartScreenshotFromEnvironment() {
  const char* value = std::getenv("VEXO_SCREENSHOT");
  if (!value) return;
  const std::string text(value);
  const std::string::size_type colon = text.find(':');
  auto* shot = new Shot;
  shot->what = text.substr(0, colon);
  shot->file = colon == std::string::npos ? std::string() : text.substr(colon + 1);
  shot->settle = 5;
  if (shot->file.empty() ||
      (shot->what != "page1" && shot->what != "page2" && shot->what != "page3" && shot->what != "input")) {
    std::fprintf(stderr, "vexo: VEXO_SCREENSHOT is page1, page2, page3 or input, a colon and a file name\n");
    delete shot;
    return;
  }
  auto* timer = new QTimer(QApplication::instance());
  QObject::connect(timer, &QTimer::timeout, [timer, shot] {
    if (Step(*shot)) return;
    timer->stop();
    timer->deleteLater();
    delete shot;
  });
  timer->start(kPollMs);
}
