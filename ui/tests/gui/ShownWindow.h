// Window tests: the dialogs that come up on screen, found as the operator sees them.
//   - ShownWindow<T>(): the visible top-level window whose object is a T, if any;
//   - WhenShown<T>: runs a body once on the first T that is shown, from inside its modal loop.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "platform/classlib/WindowObject.h"

// The shown top-level window whose object is a T, if any, other than except.
template <typename T>
T* ShownWindow(const T* except = nullptr) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* widget = dynamic_cast<classlib::WndWidget*>(w);
    if (!widget || !widget->isVisible() || !widget->hwnd()) continue;
    if (auto* wnd = dynamic_cast<T*>(widget->hwnd()->wnd); wnd && wnd != except) return wnd;
  }
  return nullptr;
}

// Runs body on the first T that is shown, from inside its modal loop; polls afresh each time so
// that it also fires inside nested loops.
template <typename T>
class WhenShown {
 public:
  // except: a window of that class already up, which does not count.
  explicit WhenShown(std::function<void(T&)> body, const T* except = nullptr)
      : m_body(std::move(body)), m_except(except) {
    Schedule();
  }
  ~WhenShown() { *m_alive = false; }
  int count = 0;

 private:
  void Schedule() {
    auto alive = m_alive;
    QTimer::singleShot(5, [this, alive] {
      if (!*alive) return;
      if (T* w = ShownWindow<T>(m_except)) {
        ++count;
        m_body(*w);
        return;
      }
      Schedule();
    });
  }
  std::function<void(T&)> m_body;
  const T* m_except = nullptr;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
