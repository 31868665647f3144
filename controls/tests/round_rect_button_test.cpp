// The rounded button: no border, and an outlined face in the hot colour while hovered or
// pressed, rounded or square.
#include "controls/RoundRectButton.h"

#include "controls/tests/ButtonTestSupport.h"
#include "resources/Resource.h"

namespace {

using testing_support::Rgb;

constexpr COLORREF kHot = RGB(250, 200, 100), kNormal = RGB(0, 160, 0);

class RoundRectButtonTest : public testing_support::ButtonFixture {
 protected:
  void Make(CRoundRectButton& b, BOOL rounded) {
    Bind(b, 1192, "X Axis  -", CRect(10, 10, 110, 50));
    b.SetIcon(IDI_X_MINUS, 0);
    b.SetColor(CImageButton::ColorHotBack, kHot);
    b.SetColor(CImageButton::ColorNormalBack, kNormal);
    b.SetRounded(rounded, TRUE);
  }
};

TEST_F(RoundRectButtonTest, FaceIsOutlinedWhileHoveredOrPressed) {
  enum Act { Hovered, PressedOnly, HoveredThenLeftWhilePressed };
  for (Act act : {Hovered, PressedOnly, HoveredThenLeftWhilePressed}) {
    CRoundRectButton b;
    Make(b, TRUE);
    if (act == Hovered || act == HoveredThenLeftWhilePressed) Hover(b);
    if (act != Hovered) b.SetState(TRUE);
    if (act == HoveredThenLeftWhilePressed) b.SendMessage(WM_MOUSELEAVE);
    ASSERT_EQ(b.IsHovered(), act == Hovered);
    QImage image = b.Grab();
    SCOPED_TRACE(static_cast<int>(act));
    EXPECT_EQ(image.pixel(50, 0), Rgb(0));    // outline, top edge
    EXPECT_EQ(image.pixel(0, 20), Rgb(0));    // left edge
    EXPECT_EQ(image.pixel(99, 20), Rgb(0));   // right edge, inside the item
    EXPECT_EQ(image.pixel(50, 39), Rgb(0));   // bottom edge
    EXPECT_EQ(image.pixel(80, 5), Rgb(kHot)); // face
    EXPECT_NE(image.pixel(0, 0), Rgb(0));     // the corner is cut off
    EXPECT_NE(image.pixel(0, 0), Rgb(kHot));
    Unhover();
  }
}

TEST_F(RoundRectButtonTest, SquareFaceWhenNotRounded) {
  CRoundRectButton b;
  Make(b, FALSE);
  Hover(b);
  QImage image = b.Grab();
  EXPECT_EQ(image.pixel(0, 0), Rgb(0));
  EXPECT_EQ(image.pixel(99, 39), Rgb(0));
  EXPECT_EQ(image.pixel(1, 1), Rgb(kHot));
}

TEST_F(RoundRectButtonTest, RestingButtonHasNoBorder) {
  CRoundRectButton b;
  Make(b, TRUE);
  b.SetFlat(FALSE);  // even where the image button would draw its raised edges
  QImage image = b.Grab();
  for (QPoint p : {QPoint(0, 20), QPoint(99, 20), QPoint(50, 0), QPoint(50, 39)})
    EXPECT_EQ(image.pixel(p), Rgb(kNormal)) << p.x() << "," << p.y();
}

}  // namespace
