// The bitmap button: the bitmap shown in each state, and the fall-back to the up bitmap.
#include "platform/classlib/BitmapButton.h"

#include <gtest/gtest.h>

#include "platform/classlib/TestSupport.h"

namespace {

// kMissing is never registered, so loading it has to fail.
constexpr UINT kUp = 9401, kDown = 9402, kFocus = 9403, kDisabled = 9404, kMissing = 9499;
// Each bitmap is one flat colour of its own, so a single pixel tells which one is shown.
constexpr COLORREF kUpColour = RGB(10, 20, 30), kDownColour = RGB(40, 50, 60);
constexpr COLORREF kFocusColour = RGB(70, 80, 90), kDisabledColour = RGB(100, 110, 120);

class BitmapButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    classlib::EnsureApplicationForTesting();
    for (auto [id, colour] : {std::pair{kUp, kUpColour}, {kDown, kDownColour}, {kFocus, kFocusColour},
                              {kDisabled, kDisabledColour}})
      RegisterBitmapResource(id, [colour = colour] {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(gdi::ToRgb(colour));
        return image;
      });
    parent = std::make_unique<classlib::RecordingWindow>();
  }
  // SubclassDlgItem looks the button up by its id, 77, so the owner-drawn window must be made in
  // the parent first.
  void Make(CBitmapButton& b) {
    ASSERT_TRUE(CreateWindowEx(0, "Button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 5, 5, 30, 20, *parent, 77));
    ASSERT_TRUE(b.SubclassDlgItem(77, parent.get()));
  }
  // The middle of the 30 by 20 button; the mask drops the alpha byte, which is no part of the
  // comparison.
  static QRgb Shown(CBitmapButton& b) { return b.Grab().pixel(15, 10) & 0xFFFFFFu; }
  std::unique_ptr<classlib::RecordingWindow> parent;
};

TEST_F(BitmapButtonTest, EachStateShowsItsBitmapOrTheUpOne) {
  enum Act { None, Pushed, Focused, Disabled };
  struct Case {
    bool all;  // all four bitmaps, else only the up one
    Act act;
    COLORREF shown;
  } cases[] = {
      {true, None, kUpColour},          {true, Pushed, kDownColour},  {true, Focused, kFocusColour},
      {true, Disabled, kDisabledColour}, {false, Pushed, kUpColour},  {false, Disabled, kUpColour},
  };
  for (const Case& k : cases) {
    // Adds 10 when just the up bitmap is loaded: 11 in a failure report is Pushed with the
    // fall-back.
    SCOPED_TRACE(static_cast<int>(k.act) + (k.all ? 0 : 10));
    CBitmapButton b;
    Make(b);
    ASSERT_TRUE(k.all ? b.LoadBitmaps(kUp, kDown, kFocus, kDisabled) : b.LoadBitmaps(kUp));
    if (k.act == Pushed) b.SetState(TRUE);
    if (k.act == Focused) b.SetFocus();
    if (k.act == Disabled) b.EnableWindow(FALSE);
    EXPECT_EQ(Shown(b), gdi::ToRgb(k.shown) & 0xFFFFFFu);
  }
}

TEST_F(BitmapButtonTest, LoadingFailsWithoutTheUpBitmapOrForAMissingOne) {
  // The second load fails after kUp was named and the third reuses the same button. The count is
  // compared once the button is gone, so a bitmap left over from any of the loads would show.
  int before = GdiLiveObjectCount();
  {
    CBitmapButton b;
    Make(b);
    EXPECT_FALSE(b.LoadBitmaps(kMissing, kDown));
    EXPECT_FALSE(b.LoadBitmaps(kUp, kMissing));
    EXPECT_TRUE(b.LoadBitmaps(kUp, kDown));
  }
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

}  // namespace
