// The image button: setter results, colour offsets, images and their placement, the look of
// each state, hover tracking, colour-change reset, check-box mode, the default button, and
// clicks.
#include "controls/ImageButton.h"

#include "controls/tests/ButtonTestSupport.h"
#include "platform/classlib/Shell.h"
#include "resources/Resource.h"

namespace {

using testing_support::BoxOf;
using testing_support::Rgb;

// The six colours all differ, so a single pixel tells both the state that was drawn and whether it
// is background or caption.
constexpr COLORREF kHot = RGB(255, 0, 0), kNormal = RGB(0, 255, 0), kFocus = RGB(0, 0, 255);
constexpr COLORREF kHotText = RGB(255, 255, 0), kNormalText = RGB(0, 0, 128), kFocusText = RGB(128, 0, 128);
constexpr UINT kSolidIcon = 9100;  // an opaque 32 x 32 square, to find where icons are drawn

class ImageButtonTest : public testing_support::ButtonFixture {
 protected:
  // The base set-up runs first; the icon is then registered for each test. A requested size of 0
  // gives 32 pixels, and each pixel is opaque, so the box of its colour is exactly the place where
  // the icon was drawn.
  void SetUp() override {
    ButtonFixture::SetUp();
    RegisterIconResource(kSolidIcon, [](int w, int h) {
      QImage image(w ? w : 32, h ? h : 32, QImage::Format_ARGB32);
      image.fill(QColor(10, 200, 250));
      return image;
    });
  }
  void Colour(CImageButton& b) {
    b.SetColor(CImageButton::ColorHotBack, kHot);
    b.SetColor(CImageButton::ColorNormalBack, kNormal);
    b.SetColor(CImageButton::ColorFocusBack, kFocus);
    b.SetColor(CImageButton::ColorHotText, kHotText);
    b.SetColor(CImageButton::ColorNormalText, kNormalText);
    b.SetColor(CImageButton::ColorFocusText, kFocusText);
  }
};

// A setter returns 0 on success and otherwise a code for the kind of refusal, such as 3 for a
// colour index outside 0 to 5. Each refused value is followed by a read where there is one, to
// show that the earlier setting still holds.
TEST_F(ImageButtonTest, SettersRefuseBadArgumentsAndKeepTheirState) {
  CImageButton b;
  Bind(b, 1, "", CRect(0, 0, 60, 30));
  ASSERT_EQ(b.SetAlign(CImageButton::AlignImageRight), 0);
  EXPECT_EQ(b.SetAlign(4), 4);
  EXPECT_EQ(b.GetAlign(), CImageButton::AlignImageRight);
  EXPECT_EQ(b.SetPressedStyle(2), 6);
  // No pressed style has been accepted yet, so (1, 1) is the offset a new button starts with.
  EXPECT_EQ(b.GetPressedOffset(), CPoint(1, 1));
  EXPECT_EQ(b.SetPressedStyle(1), 0);
  EXPECT_EQ(b.GetPressedOffset(), CPoint(0, 2));
  COLORREF c = 0;
  EXPECT_EQ(b.SetColor(6, kHot), 3);
  EXPECT_EQ(b.GetColor(6, &c), 3);
  EXPECT_EQ(b.OffsetColor(6, 10), 3);
  // The shade may run from -255 to 255, the largest move a channel can make; 256 and -256 are the
  // first values outside on either side.
  EXPECT_EQ(b.OffsetColor(0, 256), 5);
  EXPECT_EQ(b.OffsetColor(0, -256), 5);
  EXPECT_EQ(b.SetColor(5, kFocusText), 0);
  EXPECT_EQ(b.GetColor(5, &c), 0);
  EXPECT_EQ(c, kFocusText);
  EXPECT_EQ(b.SetBk(nullptr), 5);  // no transparent mode
  EXPECT_EQ(b.SetBtnCursor(4242), 1);
  EXPECT_EQ(b.SetMenu(4242, *parent), 1);
}

// The channel with the least room limits the move of all three, which keeps the differences
// between them. From (250, 100, 100), +30 has only 5 left in red, so each channel gains 5; from
// (100, 120, 140), -255 becomes -100.
TEST_F(ImageButtonTest, OffsetColorMovesAllChannelsByOneAmountWithinRange) {
  struct Case {
    COLORREF before;
    short shade;
    COLORREF after;
  } cases[] = {
      {RGB(250, 100, 100), 30, RGB(255, 105, 105)},
      {RGB(10, 100, 100), -30, RGB(0, 90, 90)},
      {RGB(100, 120, 140), 30, RGB(130, 150, 170)},
      {RGB(100, 120, 140), -255, RGB(0, 20, 40)},
      {RGB(100, 120, 140), 0, RGB(100, 120, 140)},
  };
  CImageButton b;
  Bind(b, 1, "", CRect(0, 0, 60, 30));
  for (const Case& k : cases) {
    b.SetColor(0, k.before);
    ASSERT_EQ(b.OffsetColor(0, k.shade), 0);
    COLORREF c;
    b.GetColor(0, &c);
    EXPECT_EQ(c, k.after) << k.shade;
  }
}

// The count of live GDI objects shows leaks that the records cannot: a handle dropped from a
// record without being deleted would keep the count above the baseline.
TEST_F(ImageButtonTest, SetIconZeroFreesEveryImage) {
  CImageButton b;
  Bind(b, 1, "", CRect(0, 0, 60, 40));
  Colour(b);
  const int baseline = GdiLiveObjectCount();
  ASSERT_EQ(b.SetIcon(IDI_X_PLUS, CImageButton::AutoGray), 0);
  EXPECT_EQ(b.GetIconRecord(0).dwWidth, 32u);
  EXPECT_EQ(b.GetIconRecord(1).dwHeight, 32u);
  // The loaded icon and its grey copy, one object each.
  EXPECT_EQ(GdiLiveObjectCount(), baseline + 2);
  ASSERT_EQ(b.SetBitmaps(IDB_LAMP_RED, RGB(255, 255, 255), CImageButton::AutoDarker, 0), 0);
  EXPECT_EQ(b.GetIconRecord(0).hIcon, nullptr);  // the icons went first
  EXPECT_EQ(GdiLiveObjectCount(), baseline + 4);  // two bitmaps and their masks

  EXPECT_EQ(b.SetIcon(0u, 0u), 0);
  EXPECT_EQ(b.GetBitmapRecord(0).hBitmap, nullptr);
  EXPECT_EQ(b.GetBitmapRecord(1).hMask, nullptr);
  EXPECT_EQ(GdiLiveObjectCount(), baseline);
  // With both kinds of image gone, no caption and a flat look, the background is all that is left
  // to paint.
  QImage image = b.Grab();
  EXPECT_EQ(BoxOf(image, kNormal), QRect(0, 0, 60, 40));  // nothing but the background

  // Without a first image the second is not kept, nor left behind.
  EXPECT_EQ(b.SetIcon(4242u, IDI_X_PLUS), 0);
  // Both calls return 0 even though the first image cannot be loaded, so it is the records and the
  // object count that show the second was released.
  EXPECT_EQ(b.SetBitmaps(4242u, 0, IDB_LAMP_RED, 0), 0);
  EXPECT_EQ(b.GetIconRecord(1).hIcon, nullptr);
  EXPECT_EQ(b.GetBitmapRecord(1).hBitmap, nullptr);
  EXPECT_EQ(GdiLiveObjectCount(), baseline);
}

// The button starts at 120 x 40 and takes its size from the 80 x 80 lamp. White is both the lamp's
// transparent colour and the normal caption colour, so white found in the drawn button belongs to
// the caption.
TEST_F(ImageButtonTest, OverlappingLampFillsTheButtonWithTheCaptionCentredOverIt) {
  CImageButton b;
  Bind(b, 1121, "Start(&T)", CRect(20, 30, 140, 70));
  ASSERT_EQ(b.SetBitmaps(IDB_LAMP_GREEN, RGB(255, 255, 255), 0, 0), 0);
  b.SetAlign(CImageButton::AlignOverlap, FALSE);
  b.SetPressedStyle(CImageButton::PressedTopBottom, FALSE);
  b.SetColor(CImageButton::ColorHotText, RGB(255, 255, 0));
  b.SetColor(CImageButton::ColorNormalText, RGB(255, 255, 255));
  b.SizeToContent();
  // Without this a border could cover the outermost pixels, which are compared with the lamp
  // below.
  b.DrawBorder(FALSE, FALSE);

  CRect client, place;
  b.GetClientRect(&client);
  b.GetWindowRect(&place);
  parent->ScreenToClient(&place);
  EXPECT_EQ(client, CRect(0, 0, 80, 80));
  EXPECT_EQ(place.TopLeft(), CPoint(20, 30));  // resized, not moved

  // The bitmap is loaded a second time as the reference. Its pixels are copied before the handle
  // is deleted, as the image belongs to the handle.
  HBITMAP lampBitmap = LoadBitmap(IDB_LAMP_GREEN);
  ASSERT_TRUE(lampBitmap);
  QImage lamp = lampBitmap->image.copy();
  DeleteObject(lampBitmap);
  QImage image = b.Grab();
  QRect text = BoxOf(image, RGB(255, 255, 255));
  ASSERT_FALSE(text.isEmpty());
  EXPECT_NEAR(text.center().x(), 40, 2);
  EXPECT_NEAR(text.center().y(), 40, 2);
  int lampPixels = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) {
      // The caption's box and one pixel around it are skipped, because there the text hides the
      // lamp.
      if (text.adjusted(-1, -1, 1, 1).contains(x, y)) continue;
      // A white lamp pixel must let the button face through; any other must appear unchanged.
      QRgb want = (lamp.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? Rgb(GetSysColor(COLOR_BTNFACE)) : lamp.pixel(x, y);
      ASSERT_EQ(image.pixel(x, y), want) << x << "," << y;
      lampPixels += want == lamp.pixel(x, y);
    }
  // Guards against a comparison that passes on background alone: of the 6400 pixels well over a
  // quarter must come from the lamp itself.
  EXPECT_GT(lampPixels, 2000);

  // Pressed, picture and caption move down by 2.
  b.SetState(TRUE);
  QImage pressed = b.Grab();
  // The pressed style moves things by (0, 2), so what was at row 10 is now at row 12.
  EXPECT_EQ(pressed.pixel(40, 12), image.pixel(40, 10));
  // A pressed button uses the hot text colour, hence yellow here and not white.
  EXPECT_EQ(BoxOf(pressed, RGB(255, 255, 0)).top(), text.top() + 2);
}

// In a 120 x 60 button a 32 x 32 icon is centred at (120 - 32) / 2 = 44 and (60 - 32) / 2 = 14.
// Beside or above a caption it keeps 3 pixels from its edge, on the right at 120 - 32 - 3 = 85.
// With no caption it is centred across; the right alignment then puts it at the top.
TEST_F(ImageButtonTest, ImageIsPlacedByAlignment) {
  struct Case {
    BYTE align;
    const char* title;
    QPoint topLeft;
  } cases[] = {
      {CImageButton::AlignImageLeft, "Go", {3, 14}},
      {CImageButton::AlignImageLeft, "", {44, 14}},
      {CImageButton::AlignImageAbove, "Go", {44, 3}},
      {CImageButton::AlignImageAbove, "", {44, 14}},
      {CImageButton::AlignImageRight, "Go", {85, 14}},
      {CImageButton::AlignImageRight, "", {44, 0}},
      {CImageButton::AlignOverlap, "Go", {0, 0}},
  };
  for (const Case& k : cases) {
    CImageButton b;
    Bind(b, 1, k.title, CRect(0, 0, 120, 60));
    b.SetIcon(kSolidIcon, 0);
    b.SetAlign(k.align);
    QRect icon = BoxOf(b.Grab(), RGB(10, 200, 250));
    EXPECT_EQ(icon.topLeft(), k.topLeft) << int(k.align) << " '" << k.title << "'";
    EXPECT_EQ(icon.size(), QSize(32, 32));
  }
}

// The button is 100 pixels wide. left and left1 are the pixels at x 0 and 1, right and right1
// those at x 99 and 98, all in row 20, so the pairs read a border from outside to inside. Where
// the inner one equals the background, the border is one pixel thick.
TEST_F(ImageButtonTest, BackgroundBorderAndTextFollowTheState) {
  const COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF lt = GetSysColor(COLOR_3DLIGHT), dk = GetSysColor(COLOR_3DDKSHADOW);
  enum Act { None, Hovered, Press, Focus };
  struct Case {
    const char* name;
    BOOL flat, border;
    Act act;
    COLORREF left, left1, right, right1, inside, text;
  } cases[] = {
      {"raised", FALSE, TRUE, None, hi, lt, dk, sh, kNormal, kNormalText},
      {"raised, pressed", FALSE, TRUE, Press, sh, kHot, sh, kHot, kHot, kHotText},
      {"raised, focused", FALSE, TRUE, Focus, 0, hi, 0, dk, kFocus, kFocusText},
      {"flat", TRUE, TRUE, None, kNormal, kNormal, kNormal, kNormal, kNormal, kNormalText},
      {"flat, hovered", TRUE, TRUE, Hovered, hi, kHot, sh, kHot, kHot, kHotText},
      {"flat, pressed", TRUE, TRUE, Press, sh, kHot, hi, kHot, kHot, kHotText},
      {"flat, pressed, no border", TRUE, FALSE, Press, kHot, kHot, kHot, kHot, kHot, kHotText},
      {"flat, focused", TRUE, TRUE, Focus, kFocus, kFocus, kFocus, kFocus, kFocus, kFocusText},
  };
  for (const Case& k : cases) {
    CImageButton b;
    Bind(b, 1, "Go", CRect(10, 10, 110, 50));
    Colour(b);
    b.SetFlat(k.flat);
    b.DrawBorder(k.border);
    if (k.act == Hovered) Hover(b);
    if (k.act == Press) b.SetState(TRUE);
    // On a raised button the focus puts a black frame outermost and moves the 3-D edge in by one
    // pixel, so the highlight is expected at x 1 instead of x 0.
    if (k.act == Focus) b.SetFocus();
    QImage image = b.Grab();
    SCOPED_TRACE(k.name);
    EXPECT_EQ(image.pixel(0, 20), Rgb(k.left));
    EXPECT_EQ(image.pixel(1, 20), Rgb(k.left1));
    EXPECT_EQ(image.pixel(99, 20), Rgb(k.right));
    EXPECT_EQ(image.pixel(98, 20), Rgb(k.right1));
    EXPECT_EQ(image.pixel(10, 20), Rgb(k.inside));
    EXPECT_FALSE(BoxOf(image, k.text).isEmpty());
    // Hover and focus are undone before the button goes out of scope, so the next case, placed on
    // the same spot, starts from its normal state.
    Unhover();
    SetFocus(*parent);
  }
}

// The caption is drawn twice, in the highlight colour one pixel right and down of the shadow
// colour. The button has to stay flat here: a raised border uses the same two colours and would
// stretch both boxes.
TEST_F(ImageButtonTest, DisabledCaptionIsEmbossed) {
  CImageButton b;
  Bind(b, 1, "Go", CRect(10, 10, 110, 50));
  Colour(b);
  b.EnableWindow(FALSE);
  QImage image = b.Grab();
  QRect light = BoxOf(image, GetSysColor(COLOR_BTNHIGHLIGHT)), dark = BoxOf(image, GetSysColor(COLOR_BTNSHADOW));
  ASSERT_FALSE(dark.isEmpty());
  EXPECT_EQ(light.topLeft(), dark.topLeft() + QPoint(1, 1));
  EXPECT_TRUE(BoxOf(image, kNormalText).isEmpty());
}

// A new button is flat, so only the other one needs SetFlat. Hovering is tracked for the flat one
// alone, since a raised button does not change under the mouse.
TEST_F(ImageButtonTest, HoverLightsAFlatButtonUntilTheMouseLeaves) {
  CImageButton flat, raised;
  Bind(flat, 1, "A", CRect(10, 10, 110, 50));
  Bind(raised, 2, "B", CRect(10, 60, 110, 100));
  Colour(flat);
  raised.SetFlat(FALSE);
  Hover(flat);
  EXPECT_TRUE(flat.IsHovered());
  EXPECT_EQ(flat.Grab().pixel(10, 20), Rgb(kHot));
  Unhover();
  EXPECT_FALSE(flat.IsHovered());
  EXPECT_EQ(flat.Grab().pixel(10, 20), Rgb(kNormal));

  Hover(flat);
  // Cancelling ends the hover although the mouse has not left; otherwise the button could stay lit
  // with no leave event to follow.
  flat.SendMessage(WM_CANCELMODE);
  EXPECT_FALSE(flat.IsHovered());
  Hover(raised);
  EXPECT_FALSE(raised.IsHovered());
}

// The first bitmap is shown under the mouse and the second otherwise. In place of a second handle,
// -2 asks for a grey copy of the first and -3 for a darker one.
TEST_F(ImageButtonTest, HoverShowsTheInImageAndOtherwiseTheOutImage) {
  HBITMAP in = CreateBitmap(4, 4, 1, 32, nullptr);
  in->image.fill(qRgb(100, 150, 200));
  in->image.setPixel(0, 0, qRgb(255, 0, 255));
  CImageButton b;
  Bind(b, 1, "", CRect(0, 0, 40, 40));
  Colour(b);
  ASSERT_EQ(b.SetBitmaps(in, RGB(255, 0, 255), reinterpret_cast<HBITMAP>(static_cast<intptr_t>(-2)), 0), 0);
  QImage out = b.Grab();
  // The 4 x 4 bitmap is centred in 40 x 40 and so starts at 18; (19, 19) is its pixel (1, 1). The
  // grey is 29.9 + 88.05 + 22.8 = 140.75, cut to 140.
  EXPECT_EQ(out.pixel(19, 19), qRgb(140, 140, 140));  // 0.299 R + 0.587 G + 0.114 B, cut
  EXPECT_EQ(out.pixel(18, 18), Rgb(kNormal));          // transparent corner
  Hover(b);
  QImage hot = b.Grab();
  EXPECT_EQ(hot.pixel(19, 19), qRgb(100, 150, 200));
  EXPECT_EQ(hot.pixel(18, 18), Rgb(kHot));

  HBITMAP second = CreateBitmap(4, 4, 1, 32, nullptr);
  second->image.fill(qRgb(100, 150, 200));
  ASSERT_EQ(b.SetBitmaps(second, RGB(255, 0, 255), reinterpret_cast<HBITMAP>(static_cast<intptr_t>(-3)), 0), 0);
  // The mouse is still on the button from the check above, and the copy shows only after it has
  // left.
  Unhover();
  EXPECT_EQ(b.Grab().pixel(19, 19), qRgb(75, 112, 150));  // three quarters, cut
}

// Both copies come from (10, 200, 250). Its grey is 2.99 + 117.4 + 28.5 = 148.89, cut to 148;
// three quarters of it are 7.5, 150 and 187.5, cut to 7, 150 and 187.
TEST_F(ImageButtonTest, IconCopiesAreGreyOrDarkerAndDisabledImagesEmbossed) {
  struct Case {
    UINT out;
    COLORREF shown;
  } cases[] = {{CImageButton::AutoGray, RGB(148, 148, 148)}, {CImageButton::AutoDarker, RGB(7, 150, 187)}};
  for (const Case& k : cases) {
    CImageButton b;
    Bind(b, 1, "", CRect(0, 0, 60, 40));
    Colour(b);
    ASSERT_EQ(b.SetIcon(kSolidIcon, k.out), 0);
    QImage out = b.Grab();
    EXPECT_EQ(BoxOf(out, k.shown).size(), QSize(32, 32));
    Hover(b);
    EXPECT_EQ(BoxOf(b.Grab(), RGB(10, 200, 250)).size(), QSize(32, 32));
    Unhover();
    b.EnableWindow(FALSE);
    QImage disabled = b.Grab();
    EXPECT_TRUE(BoxOf(disabled, k.shown).isEmpty());
    // The icon has no transparent pixel, so its embossed shape is a full 32 x 32 square in the
    // shadow colour.
    EXPECT_EQ(BoxOf(disabled, GetSysColor(COLOR_BTNSHADOW)).size(), QSize(32, 32));
  }
  CImageButton lamp;
  Bind(lamp, 2, "", CRect(0, 50, 80, 130));
  lamp.SetBitmaps(IDB_LAMP_RED, RGB(255, 255, 255), 0, 0);
  lamp.EnableWindow(FALSE);
  QImage disabled = lamp.Grab();
  EXPECT_TRUE(BoxOf(disabled, RGB(210, 30, 30)).isEmpty());
  EXPECT_FALSE(BoxOf(disabled, GetSysColor(COLOR_BTNSHADOW)).isEmpty());
}

// The button sits at (10, 10) of its parent, so the marked pixel (15, 12) must appear at (5, 2).
// DrawTransparent has to come before SetBk, which returns 5 while the button is not transparent.
TEST_F(ImageButtonTest, TransparentButtonShowsThePixelsBehindIt) {
  CImageButton b;
  Bind(b, 1, "", CRect(10, 10, 50, 30));
  EXPECT_EQ(b.SetBk(nullptr), 5);
  b.DrawTransparent(TRUE);
  QImage behind(200, 100, QImage::Format_RGB32);
  behind.fill(qRgb(0, 0, 0));
  behind.setPixel(15, 12, qRgb(9, 8, 7));
  CDC dc(&behind);
  ASSERT_EQ(b.SetBk(&dc), 0);
  QImage image = b.Grab();
  EXPECT_EQ(image.pixel(5, 2), qRgb(9, 8, 7));
  EXPECT_EQ(image.pixel(20, 10), qRgb(0, 0, 0));
}

// The button's own colours are lost when the system colours change. Even indexes are backgrounds
// and take the button face, odd ones are texts and take the button text colour.
TEST_F(ImageButtonTest, ColourChangeOfTheSystemResetsAllSixColours) {
  CImageButton b;
  Bind(b, 1, "", CRect(0, 0, 40, 40));
  Colour(b);
  const int index[] = {COLOR_BTNFACE, COLOR_BTNTEXT};
  const COLORREF value[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
  SetSysColors(2, index, value);
  for (BYTE i = 0; i < CImageButton::ColorCount; ++i) {
    COLORREF c;
    b.GetColor(i, &c);
    EXPECT_EQ(c, i % 2 ? RGB(4, 5, 6) : RGB(1, 2, 3)) << int(i);
  }
}

// The second press of a double click counts like the first, so quick clicking loses none: the
// parent gets two BN_CLICKED and no BN_DOUBLECLICKED.
TEST_F(ImageButtonTest, DoubleClickActsAsTwoPresses) {
  CImageButton b;
  Bind(b, 1121, "Start", CRect(0, 0, 60, 30));
  DoubleClick(b);
  EXPECT_EQ(parent->CountOf(1121, BN_CLICKED), 2);
  EXPECT_EQ(parent->CountOf(1121, BN_DOUBLECLICKED), 0);
  EXPECT_EQ(GetFocus(), b.m_hWnd);
}

// The button type bits hold BS_OWNERDRAW once the button is bound, so the check-box mode and the
// check itself have to be kept by the class and not by the window style.
TEST_F(ImageButtonTest, CheckBoxModeTogglesOnClickAndPlainButtonsIgnoreChecks) {
  CImageButton box, push;
  Bind(box, 1, "Box", CRect(0, 0, 60, 30), BS_AUTOCHECKBOX);
  Bind(push, 2, "Push", CRect(0, 40, 60, 70));
  EXPECT_TRUE(box.IsCheckBox());
  EXPECT_EQ(box.GetStyle() & 0x1F, static_cast<DWORD>(BS_OWNERDRAW));
  QTest::mouseClick(Widget(box), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(box.GetCheck(), 1);
  EXPECT_EQ(parent->CountOf(1, BN_CLICKED), 1);
  QTest::mouseClick(Widget(box), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(box.GetCheck(), 0);
  // The check is held as 0 or 1, so the indeterminate value, which is 2, reads back as 1.
  box.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
  EXPECT_EQ(box.SendMessage(BM_GETCHECK), 1);

  push.SetCheck(1);
  EXPECT_EQ(push.GetCheck(), 0);
  EXPECT_FALSE(push.IsCheckBox());
}

// BS_DEFPUSHBUTTON and BS_OWNERDRAW share the same style bits, so being the default is remembered
// apart from the style and reported to the dialog through WM_GETDLGCODE.
TEST_F(ImageButtonTest, DefaultButtonIsRememberedAndSaysSoToTheDialog) {
  CImageButton def, plain;
  Bind(def, 1, "OK", CRect(0, 0, 60, 30), BS_DEFPUSHBUTTON);
  Bind(plain, 2, "No", CRect(0, 40, 60, 70));
  EXPECT_TRUE(def.GetDefault());
  EXPECT_TRUE(def.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
  EXPECT_FALSE(plain.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON);
  EXPECT_TRUE(plain.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON);
  // Dialogs use this message to move the default from button to button. It must update the
  // remembered flag yet leave the owner-draw type, without which the button would no longer draw
  // itself.
  def.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_FALSE(def.GetDefault());
  EXPECT_EQ(def.GetStyle() & 0xF, static_cast<DWORD>(BS_OWNERDRAW));
}

// A disabled window gets no keyboard input, so focus left on it would make the keys dead for the
// whole dialog.
TEST_F(ImageButtonTest, DisablingPassesTheFocusOn) {
  CImageButton first, second;
  Bind(first, 1, "1", CRect(0, 0, 60, 30));
  Bind(second, 2, "2", CRect(0, 40, 60, 70));
  first.SetFocus();
  first.EnableWindow(FALSE);
  EXPECT_EQ(GetFocus(), second.m_hWnd);
  second.EnableWindow(FALSE);  // no other control left: the window takes it
  EXPECT_EQ(GetFocus(), parent->m_hWnd);
}

TEST_F(ImageButtonTest, SoundsUrlAndMenuActOnClick) {
  CImageButton b;
  Bind(b, 1, "Go", CRect(0, 0, 60, 30));
  b.SetSound("click.wav", nullptr, TRUE, FALSE);
  // SND_NODEFAULT keeps a missing file silent instead of playing the system sound.
  EXPECT_EQ(b.GetSoundRecord(1).dwFlags, static_cast<DWORD>(SND_NODEFAULT | SND_NOWAIT | SND_FILENAME));
  std::string opened;
  // The handler takes the place of the real shell call, so no browser opens. It refers to a local
  // variable and must therefore be removed before the test ends.
  classlib::SetShellExecuteHandlerForTesting([&](const std::string& verb, const std::string& file, int) { opened = verb + " " + file; });
  b.SetURL("http://localhost/manual");
  // Only the difference is checked, because the counter may already include earlier sounds.
  int sounds = classlib::LastSoundCall().count;
  QTest::mouseClick(Widget(b), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(opened, "open http://localhost/manual");
  EXPECT_EQ(classlib::LastSoundCall().count, sounds + 1);
  EXPECT_EQ(classlib::LastSoundCall().name, "click.wav");
  classlib::SetShellExecuteHandlerForTesting(nullptr);

  RegisterMenuResource(500, {{MF_POPUP, 0, "Menu", {{MF_STRING, 77, "&Seven", {}}}}});
  ASSERT_EQ(b.SetMenu(500, *parent), 0);
  // Stands in for the user picking an entry; without it the click would open a menu that waits for
  // input.
  classlib::SetPopupMenuChooserForTesting([](HMENU) { return 77u; });
  QTest::mouseClick(Widget(b), Qt::LeftButton, {}, QPoint(5, 5));
  classlib::SetPopupMenuChooserForTesting(nullptr);
  // The chosen command is counted after pending events have run, so that one posted to the parent
  // has arrived.
  classlib::ProcessEventsForTesting();
  EXPECT_EQ(parent->CountOf(77, 0), 1);
  // The lower-case key finds the entry marked &Seven. The low word of the result is its position,
  // 0, and the high word tells the menu to execute it.
  EXPECT_EQ(BCMenu::FindKeyboardShortcut('s', 0, b.GetMenuObject().GetSubMenu(0)), MAKELPARAM(0, MNC_EXECUTE));
}

}  // namespace
