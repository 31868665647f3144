// A test window with dialog-style push buttons to bind the program's buttons to, and helpers
// for reading grabbed pictures.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "platform/classlib/TestSupport.h"
#include "resources/Resources.h"

namespace testing_support {

inline QRgb Rgb(COLORREF c) { return gdi::ToRgb(c) | 0xFF000000u; }

// The bounding box of the pixels of one colour; empty when there are none.
inline QRect BoxOf(const QImage& image, COLORREF color) {
  QRgb want = Rgb(color);
  int l = image.width(), t = image.height(), r = -1, b = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) | 0xFF000000u) == want) {
        l = std::min(l, x);
        t = std::min(t, y);
        r = std::max(r, x);
        b = std::max(b, y);
      }
  return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

class ButtonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    classlib::EnsureApplicationForTesting();
    ResetSysColorsForTesting();
    resources::InstallResources();
    parent = std::make_unique<classlib::RecordingWindow>(400, 300);
  }
  void TearDown() override {
    parent.reset();
    ResetSysColorsForTesting();
  }

  // A control of the window as a dialog template would make it.
  HWND Item(UINT id, const char* text, CRect rect, DWORD style = BS_PUSHBUTTON | WS_TABSTOP) {
    return CreateWindowEx(0, "Button", text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top, rect.Width(),
                          rect.Height(), *parent, id);
  }
  template <typename Button>
  void Bind(Button& button, UINT id, const char* text, CRect rect, DWORD style = BS_PUSHBUTTON | WS_TABSTOP) {
    ASSERT_TRUE(Item(id, text, rect, style));
    ASSERT_TRUE(button.SubclassDlgItem(id, parent.get()));
  }
  static QWidget* Widget(const CWnd& w) { return w.m_hWnd->widget; }
  // Moves the mouse onto the control (and leaves it with a move onto the window).
  void Hover(const CWnd& w) {
    ASSERT_TRUE(classlib::MovePointerForTesting(Widget(w), QPoint(Widget(w)->width() / 2, Widget(w)->height() / 2)));
  }
  void Unhover() { ASSERT_TRUE(classlib::MovePointerForTesting(parent->m_hWnd->widget, QPoint(395, 295))); }
  void DoubleClick(const CWnd& w) {
    QPoint p(4, 4);
    QTest::mouseClick(Widget(w), Qt::LeftButton, {}, p);
    QTest::mouseDClick(Widget(w), Qt::LeftButton, {}, p);
    QTest::mouseRelease(Widget(w), Qt::LeftButton, {}, p);
  }

  std::unique_ptr<classlib::RecordingWindow> parent;
};

}  // namespace testing_support
