// The signal lamp: which lamp each state shows and what it does to the button, loading and
// freeing the lamps, how the lamp is placed, and the caption in the plain and disabled looks.
#include "controls/Indicator.h"

#include "controls/tests/ButtonTestSupport.h"

namespace {

using testing_support::BoxOf;
using testing_support::Rgb;

// The strings "#9201" to "#9203" and "#9299" in the loading test spell these same numbers, so a
// change here must be made there too.
constexpr UINT kRedLamp = 9201, kGreenLamp = 9202, kBlueLamp = 9203, kWideLamp = 9204, kSmallLamp = 9205;
constexpr UINT kMissing = 9299;  // names no resource
// Tests recognise the lamp on show by colour alone, so these must differ from each other and from
// the button face.
constexpr COLORREF kRed = RGB(220, 0, 0), kGreen = RGB(0, 200, 0), kBlue = RGB(0, 0, 230);
constexpr COLORREF kWideLeft = RGB(200, 100, 0), kWideRight = RGB(0, 100, 200), kSmall = RGB(90, 90, 200);
// The three plain lamps are as large as the default button, so a shown lamp is expected to reach
// all four edges.
constexpr int W = 40, H = 30;
constexpr UINT kId = 1027;

QImage Solid(int w, int h, COLORREF c) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(gdi::ToRgb(c));
  return image;
}

class IndicatorTest : public testing_support::ButtonFixture {
 protected:
  void SetUp() override {
    ButtonFixture::SetUp();
    RegisterBitmapResource(kRedLamp, [] { return Solid(W, H, kRed); });
    RegisterBitmapResource(kGreenLamp, [] { return Solid(W, H, kGreen); });
    RegisterBitmapResource(kBlueLamp, [] { return Solid(W, H, kBlue); });
    // 60 x 60: the left 30 columns in one colour, the right 30 in another.
    RegisterBitmapResource(kWideLamp, [] {
      QImage image = Solid(60, 60, kWideLeft);
      for (int y = 0; y < 60; ++y)
        for (int x = 30; x < 60; ++x) image.setPixel(x, y, gdi::ToRgb(kWideRight));
      return image;
    });
    RegisterBitmapResource(kSmallLamp, [] { return Solid(20, 10, kSmall); });
  }
  // A lamp on an owner-draw button of the window, as the I/O panel's template makes them.
  void Make(CIndicator& lamp, const char* caption = "", int width = W, UINT id = kId) {
    Bind(lamp, id, caption, CRect(10, 10, 10 + width, 10 + H), BS_OWNERDRAW);
  }
  static bool Pushed(const CIndicator& lamp) { return lamp.GetState() & BST_PUSHED; }
  // Pending events are run before returning, so a count read afterwards includes notifications
  // that were still queued.
  void Click(const CIndicator& lamp) {
    QTest::mouseClick(Widget(lamp), Qt::LeftButton, {}, QPoint(5, 5));
    classlib::ProcessEventsForTesting();
  }
};

TEST_F(IndicatorTest, EachStateShowsItsLampAndSetsTheButton) {
  const QRect all(0, 0, W, H);
  struct Case {
    std::vector<int> states;  // set in turn
    COLORREF lamp;
    bool enabled, pushed;
  } cases[] = {
      {{0}, kRed, true, false},
      {{1}, kGreen, true, true},
      {{2}, kBlue, false, false},
      {{1, 0}, kRed, true, false},
      {{2, 0}, kRed, true, false},  // enabled again
      {{2, 1}, kGreen, true, true},
      {{0, 1, 2}, kBlue, false, true},  // disabling keeps the highlight
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::PrintToString(k.states));
    CIndicator lamp;
    Make(lamp);
    ASSERT_EQ(lamp.LoadBitmaps(kRedLamp, kGreenLamp, kBlueLamp), TRUE);
    // The result is BST_UNCHECKED even when the state before had highlighted the button, as in {1,
    // 0}; it does not report the previous state.
    for (int s : k.states) EXPECT_EQ(lamp.SetState(s), BST_UNCHECKED);
    EXPECT_EQ(lamp.IsWindowEnabled(), k.enabled);
    EXPECT_EQ(Pushed(lamp), k.pushed);
    // Without a caption the button shows nothing but the lamp.
    EXPECT_EQ(BoxOf(lamp.Grab(), k.lamp), all);
  }
}

TEST_F(IndicatorTest, StateOutsideTheThreeChangesNothingElseAndShowsNoLamp) {
  CIndicator fresh;
  Make(fresh);
  fresh.LoadBitmaps(kRedLamp, kGreenLamp, kBlueLamp);
  // The number is stored as given and can be read back, but with no lamp belonging to it the bare
  // button face is drawn.
  fresh.SetState(7);
  EXPECT_EQ(fresh.GetLampState(), 7);
  QImage image = fresh.Grab();
  EXPECT_EQ(BoxOf(image, GetSysColor(COLOR_BTNFACE)), QRect(0, 0, W, H));

  // Starting from 1 and 2 gives the button a highlight or a disabled window to lose. From 0 an
  // unwanted reset would go unnoticed.
  for (int before : {1, 2}) {
    CIndicator lamp;
    // The first lamp still exists in the same window under kId, so this one takes the next id.
    Make(lamp, "", W, kId + 1);
    lamp.LoadBitmaps(kRedLamp, kGreenLamp, kBlueLamp);
    lamp.SetState(before);
    lamp.SetState(-1);
    EXPECT_EQ(lamp.IsWindowEnabled(), before != 2) << before;
    EXPECT_EQ(Pushed(lamp), before == 1) << before;
  }
}

TEST_F(IndicatorTest, DisabledLampTakesNoClicksUntilEnabledAgain) {
  CIndicator lamp;
  Make(lamp);
  lamp.LoadBitmaps(kRedLamp, kGreenLamp, kBlueLamp);
  lamp.SetState(2);
  Click(lamp);
  EXPECT_EQ(parent->CountOf(kId, BN_CLICKED), 0);
  lamp.SetState(0);
  Click(lamp);
  // A total of 1 also shows that the click made while disabled was dropped, not held back and
  // delivered on enabling.
  EXPECT_EQ(parent->CountOf(kId, BN_CLICKED), 1);
}

TEST_F(IndicatorTest, LoadingStopsAtTheFirstLampThatCannotBeLoaded) {
  struct Case {
    const char* what;
    // A "#number" string names a resource by its number. Null leaves that state without a lamp and
    // loading goes on, whereas a name that cannot be loaded ends it with FALSE. The lamps before
    // it stay: a missing second gives {true, false, false}, although the third exists.
    LPCTSTR names[3];
    BOOL result;
    bool loaded[3];
  } cases[] = {
      {"by number", {"#9201", "#9202", "#9203"}, TRUE, {true, true, true}},
      {"null skips a state", {"#9201", nullptr, "#9203"}, TRUE, {true, false, true}},
      {"missing second", {"#9201", "#9299", "#9203"}, FALSE, {true, false, false}},
      {"a name that is no id", {"LAMP", "#9202", "#9203"}, FALSE, {false, false, false}},
      {"id with trailing text", {"#9201x", "#9202", "#9203"}, FALSE, {false, false, false}},
  };
  const COLORREF colours[3] = {kRed, kGreen, kBlue};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each state gets a newly loaded control, so what an earlier state did to the button cannot
    // affect the next check.
    for (int s = 0; s < 3; ++s) {
      CIndicator lamp;
      Make(lamp);
      EXPECT_EQ(lamp.LoadBitmaps(k.names[0], k.names[1], k.names[2]), k.result);
      lamp.SetState(s);
      EXPECT_EQ(BoxOf(lamp.Grab(), colours[s]).isEmpty(), !k.loaded[s]) << "state " << s;
    }
  }
}

TEST_F(IndicatorTest, NumericFormTreatsZeroAsNoLamp) {
  CIndicator lamp;
  Make(lamp);
  EXPECT_EQ(lamp.LoadBitmaps(kRedLamp, 0, kBlueLamp), TRUE);
  // The call before loaded the blue lamp. This one fails at the second lamp and never reaches the
  // third, so finding no blue below also proves that a reload discards the old lamps even when it
  // fails.
  EXPECT_EQ(lamp.LoadBitmaps(kRedLamp, kMissing, kBlueLamp), FALSE);
  lamp.SetState(2);
  EXPECT_TRUE(BoxOf(lamp.Grab(), kBlue).isEmpty());  // the failed load left the later lamp out
}

TEST_F(IndicatorTest, LampsAreFreedOnReloadAndWithTheButton) {
  // Counted before the control exists, so that the last check covers all that it creates.
  int before = GdiLiveObjectCount();
  {
    CIndicator lamp;
    Make(lamp);
    lamp.LoadBitmaps(kRedLamp, kGreenLamp, kBlueLamp);
    int loaded = GdiLiveObjectCount();
    // One GDI object for each lamp.
    EXPECT_EQ(loaded, before + 3);
    lamp.LoadBitmaps(kRedLamp, kGreenLamp, kBlueLamp);
    lamp.Grab();
    // Reloading must free the three old lamps, or the count would be three higher; drawing must
    // leave no object behind either.
    EXPECT_EQ(GdiLiveObjectCount(), loaded);
  }
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

TEST_F(IndicatorTest, LampIsCopiedUnscaledFromTheTopLeftAndClipped) {
  CIndicator wide;
  Make(wide);
  // SetState is not called here: a new control is in state 0 and shows its first lamp.
  wide.LoadBitmaps(kWideLamp, kGreenLamp, kBlueLamp);
  QImage image = wide.Grab();
  EXPECT_EQ(BoxOf(image, kWideLeft), QRect(0, 0, 30, H));
  // Of the right 30 columns only 10 fit into the 40 wide button. Had the lamp been scaled to fit,
  // the colours would meet at column 20 instead of 30.
  EXPECT_EQ(BoxOf(image, kWideRight), QRect(30, 0, W - 30, H));

  CIndicator small;
  Make(small, "", W, kId + 1);
  small.LoadBitmaps(kSmallLamp, kGreenLamp, kBlueLamp);
  image = small.Grab();
  EXPECT_EQ(BoxOf(image, kSmall), QRect(0, 0, 20, 10));
  EXPECT_EQ(image.pixel(30, 20), Rgb(GetSysColor(COLOR_BTNFACE)));  // left unpainted
}

TEST_F(IndicatorTest, CaptionIsCentredAlongTheTopInTheFrameColour) {
  constexpr COLORREF kFrame = RGB(255, 0, 255);
  int index = COLOR_WINDOWFRAME;
  // The frame colour becomes one that no lamp uses, so that the caption's pixels can be told from
  // the rest.
  SetSysColors(1, &index, &kFrame);
  constexpr int kWidth = 120;
  // State 2 is left out because a disabled caption is not drawn in the frame colour.
  for (int state : {0, 1}) {
    CIndicator lamp;
    Make(lamp, "HIH", kWidth);
    lamp.LoadBitmaps(kRedLamp, kGreenLamp, kBlueLamp);
    lamp.SetState(state);
    QRect text = BoxOf(lamp.Grab(), kFrame);
    ASSERT_FALSE(text.isEmpty()) << state;
    EXPECT_LT(text.top(), H / 2) << state;
    // Compares the free columns on both sides of the text: with its right edge at 80, the right
    // margin is 120 - 1 - 80 = 39. "HIH" reads the same from both ends, so its own shape shifts
    // the balance little.
    EXPECT_LE(std::abs(text.left() - (kWidth - 1 - text.right())), 2) << state;
  }
}

TEST_F(IndicatorTest, DisabledCaptionIsEmbossed) {
  CIndicator lamp;
  Make(lamp, "HIH", 120);
  lamp.LoadBitmaps(kRedLamp, kGreenLamp, kBlueLamp);
  lamp.SetState(2);
  QImage image = lamp.Grab();
  QRect light = BoxOf(image, GetSysColor(COLOR_3DHILIGHT)), dark = BoxOf(image, GetSysColor(COLOR_3DSHADOW));
  ASSERT_FALSE(dark.isEmpty());
  // The highlight copy lies one pixel to the right of and below the shadow copy, which gives the
  // embossed look.
  EXPECT_EQ(light.topLeft(), dark.topLeft() + QPoint(1, 1));
  EXPECT_TRUE(BoxOf(image, GetSysColor(COLOR_WINDOWFRAME)).isEmpty());
  // The lamp is still drawn when the caption is embossed.
  EXPECT_FALSE(BoxOf(image, kBlue).isEmpty());
}

}  // namespace
