// The path plot: the fitted scale and centring, the mapping with its origin, drawing into a
// picture, and what happens without a context or without extents.
#include "controls/TrackPlot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "controls/tests/ButtonTestSupport.h"

namespace {

using testing_support::BoxOf;
using testing_support::Rgb;

constexpr COLORREF kPaper = RGB(255, 255, 255), kField = RGB(200, 200, 180), kPath = RGB(0, 0, 255);

struct Mapped {
  double x, y;
};

class TrackPlotTest : public ::testing::Test {
 protected:
  void SetUp() override { classlib::EnsureApplicationForTesting(); }
};

Mapped Map(const CTrackPlot& plot, double x, double y) {
  Mapped m{};
  plot.MapPoint(x, y, &m.x, &m.y, nullptr);
  return m;
}

TEST_F(TrackPlotTest, FitCentresTheExtentsWithYUp) {
  struct Case {
    const char* what;
    CRect rect;
    double xMin, xMax, yMin, yMax;
    double scale;
  } cases[] = {
      {"the height decides", CRect(0, 0, 230, 130), 0, 100, 0, 100, 1.0},
      {"the width decides", CRect(0, 0, 130, 230), 0, 100, 0, 100, 1.0},
      {"moved rectangle, negative extents", CRect(20, 10, 250, 140), -300, 100, -50, 50, 0.5},
      {"no X travel: the height decides", CRect(0, 0, 230, 130), 40, 40, -20, 180, 0.5},
      {"no Y travel: the width decides", CRect(0, 0, 230, 130), 0, 400, 7, 7, 0.5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CTrackPlot plot;
    plot.SetRect(k.rect.left, k.rect.top, k.rect.right, k.rect.bottom);
    EXPECT_DOUBLE_EQ(plot.FitExtents(k.xMin, k.xMax, k.yMin, k.yMax), k.scale);
    double scale = 0;
    Mapped low{}, high{};
    plot.MapPoint(k.xMin, k.yMin, &low.x, &low.y, &scale);
    plot.MapPoint(k.xMax, k.yMax, &high.x, &high.y, nullptr);
    EXPECT_DOUBLE_EQ(scale, k.scale);
    // The middle of the extents lands on the middle of the rectangle.
    EXPECT_DOUBLE_EQ((low.x + high.x) / 2, (k.rect.left + k.rect.right) / 2.0);
    EXPECT_DOUBLE_EQ((low.y + high.y) / 2, (k.rect.top + k.rect.bottom) / 2.0);
    // Larger Y is higher on the screen; the extents keep their size at the scale.
    EXPECT_DOUBLE_EQ(high.x - low.x, (k.xMax - k.xMin) * k.scale);
    EXPECT_DOUBLE_EQ(low.y - high.y, (k.yMax - k.yMin) * k.scale);
  }
}

TEST_F(TrackPlotTest, FitOfTheStatusFrameMapsTheCorners) {
  CTrackPlot plot;
  plot.SetRect(0, 0, 230, 130);
  plot.FitExtents(0, 100, 0, 100);
  EXPECT_DOUBLE_EQ(plot.m_dbXOffset, 65.0);
  EXPECT_DOUBLE_EQ(plot.m_dbYOffset, 15.0);
  Mapped origin = Map(plot, 0, 0), corner = Map(plot, 100, 100);
  EXPECT_DOUBLE_EQ(origin.x, 65.0);
  EXPECT_DOUBLE_EQ(origin.y, 115.0);
  EXPECT_DOUBLE_EQ(corner.x, 165.0);
  EXPECT_DOUBLE_EQ(corner.y, 15.0);
  EXPECT_EQ(plot.m_nStartX, 3);
  EXPECT_EQ(plot.m_nStartY, 124);
}

TEST_F(TrackPlotTest, OriginShiftsEveryPointUntilReset) {
  CTrackPlot plot;
  plot.SetRect(0, 0, 230, 130);
  plot.FitExtents(0, 100, 0, 100);
  plot.m_nOriginX = 10;
  plot.m_nOriginY = -20;
  Mapped shifted = Map(plot, 0, 0);
  EXPECT_DOUBLE_EQ(shifted.x, 75.0);
  EXPECT_DOUBLE_EQ(shifted.y, 135.0);
  plot.ResetOrigin();
  Mapped plain = Map(plot, 0, 0);
  EXPECT_DOUBLE_EQ(plain.x, 65.0);
  EXPECT_DOUBLE_EQ(plain.y, 115.0);
}

class TrackPlotDrawing : public TrackPlotTest {
 protected:
  void SetUp() override {
    TrackPlotTest::SetUp();
    picture.fill(gdi::ToRgb(kPaper));
    plot.SetDC(&dc);
    plot.SetRect(10, 20, 240, 150);
    plot.FitExtents(0, 100, 0, 100);  // scale 1: (0, 0) at (75, 135), (100, 100) at (175, 35)
  }
  QImage picture{260, 170, QImage::Format_RGB32};
  CDC dc{&picture};
  CTrackPlot plot;
};

TEST_F(TrackPlotDrawing, BackgroundFillsExactlyTheRectangle) {
  EXPECT_EQ(plot.FillBackground(kField), 0);
  EXPECT_EQ(plot.m_crBackground, kField);
  EXPECT_EQ(BoxOf(picture, kField), QRect(10, 20, 230, 130));
  int filled = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) filled += picture.pixel(x, y) == Rgb(kField);
  EXPECT_EQ(filled, 230 * 130);
}

TEST_F(TrackPlotDrawing, LinesJoinMappedPointsInTheirColourAndKeepThePen) {
  CPen previous(PS_SOLID, 3, RGB(1, 2, 3));
  dc.SelectObject(&previous);
  int objects = GdiLiveObjectCount();
  ASSERT_EQ(plot.MoveTo(0, 0), 0);
  ASSERT_EQ(plot.LineTo(100, 0, kPath), 0);    // along the bottom of the extents
  ASSERT_EQ(plot.LineTo(100, 100, RGB(255, 0, 0)), 0);  // on from where the last line ended
  EXPECT_EQ(BoxOf(picture, kPath), QRect(QPoint(75, 135), QPoint(174, 135)));  // 1 pixel, end excluded
  EXPECT_EQ(BoxOf(picture, RGB(255, 0, 0)), QRect(QPoint(175, 36), QPoint(175, 135)));
  EXPECT_EQ(dc.GetCurrentObject(GdiObject::Pen), previous.GetSafeHandle());
  EXPECT_EQ(GdiLiveObjectCount(), objects);  // each line's pen is freed
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(175, 35));
  // Only MoveTo keeps the last point.
  EXPECT_FLOAT_EQ(plot.m_fLastX, 75.0f);
  EXPECT_FLOAT_EQ(plot.m_fLastY, 135.0f);
}

TEST_F(TrackPlotDrawing, MappedPointsAreTruncatedTowardZero) {
  struct Case {
    float x, y;
    CPoint pixel;
  } cases[] = {
      {0.9f, 0.9f, CPoint(75, 134)},     // 75.9, 134.1
      {-75.5f, 135.5f, CPoint(0, 0)},    // -0.5, -0.5
      {-77.5f, 137.5f, CPoint(-2, -2)},  // -2.5, -2.5
  };
  for (const Case& k : cases) {
    ASSERT_EQ(plot.MoveTo(k.x, k.y), 0);
    EXPECT_EQ(dc.GetCurrentPosition(), k.pixel) << k.x << "," << k.y;
  }
}

TEST_F(TrackPlotTest, DrawingWithoutAContextDoesNothing) {
  CTrackPlot plot;
  plot.SetRect(0, 0, 230, 130);
  plot.FitExtents(0, 100, 0, 100);
  EXPECT_EQ(plot.FillBackground(kField), CTrackPlot::NoDC);
  EXPECT_EQ(plot.m_crBackground, kField);
  EXPECT_EQ(plot.MoveTo(1, 1), CTrackPlot::NoDC);
  EXPECT_EQ(plot.LineTo(2, 2, kPath), CTrackPlot::NoDC);
}

TEST_F(TrackPlotDrawing, WithoutExtentsNothingMapsToAPixel) {
  // No travel in X or Y: the scale is infinite, the offsets no numbers.
  EXPECT_TRUE(std::isinf(plot.FitExtents(0, 0, 0, 0)));
  dc.MoveTo(5, 6);
  EXPECT_EQ(plot.MoveTo(0, 0), CTrackPlot::PointNotMapped);
  EXPECT_EQ(plot.LineTo(1, 1, kPath), CTrackPlot::PointNotMapped);
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(5, 6));
  EXPECT_TRUE(BoxOf(picture, kPath).isEmpty());

  // A fit that puts a point beyond every pixel position is refused the same way.
  plot.FitExtents(0, 1e-9, 0, 1e-9);
  EXPECT_EQ(plot.MoveTo(1e6f, 0), CTrackPlot::PointNotMapped);
  EXPECT_EQ(plot.MoveTo(5e-10f, 5e-10f), 0);
}

}  // namespace
