// SPDX-License-Identifier: Apache-2.0
// The plot's arithmetic against cases worked by hand: the scale basis, the
// span, the pixels per metre, the centring, the zoom floor and the pan.
#include <gtest/gtest.h>

#include "plot/plot_frame.h"

namespace varo::plot {
namespace {

struct FrameCase {
  const char* what;
  PlotExtent extent;
  QRectF rect;
  PlotMedium medium;
  PlotView view;
  double basis, span, denominator, scale;
  // Where the extent's south-west corner and north-east corner go.
  QPointF southWest, northEast;
};

class FrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, PlacesTheExtent) {
  const FrameCase& c = GetParam();
  const PlotFrame f = FramePlot(c.extent, c.rect, c.medium, c.view);
  EXPECT_DOUBLE_EQ(f.basis, c.basis);
  EXPECT_DOUBLE_EQ(f.span, c.span);
  EXPECT_DOUBLE_EQ(f.denominator, c.denominator);
  EXPECT_DOUBLE_EQ(f.scale, c.scale);
  const QPointF sw = f.At(c.extent.minX, c.extent.minY);
  const QPointF ne = f.At(c.extent.maxX, c.extent.maxY);
  EXPECT_NEAR(sw.x(), c.southWest.x(), 1e-9);
  EXPECT_NEAR(sw.y(), c.southWest.y(), 1e-9);
  EXPECT_NEAR(ne.x(), c.northEast.x(), 1e-9);
  EXPECT_NEAR(ne.y(), c.northEast.y(), 1e-9);
}

// East-west 1000 m, north-south 400 m.
constexpr PlotExtent kWide{5000, 5400, 2000, 3000, 0};
// North-south 1000 m, east-west 200 m.
constexpr PlotExtent kTall{0, 1000, 0, 200, 0};
// One point.
constexpr PlotExtent kPoint{10, 10, 20, 20, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTest,
    ::testing::Values(
        // g = 600 (1000 / 400 > 600 / 400), S = 550, k = 0.55: 25 pixels to
        // spare left and right; 400 m are 220 pixels, 90 to spare above and below.
        FrameCase{"wide", kWide, QRectF(0, 0, 600, 400), PlotMedium::kScreen, {}, 600, 550, 1000, 0.55,
                  {25, 310}, {575, 90}},
        // On paper S is 0.8 g = 480, k = 0.48: 60 to spare left and right.
        FrameCase{"wide on paper", kWide, QRectF(0, 0, 600, 400), PlotMedium::kPaper, {}, 600, 480, 1000, 0.48,
                  {60, 296}, {540, 104}},
        // The rectangle's offset moves everything with it.
        FrameCase{"wide, offset", kWide, QRectF(100, 50, 600, 400), PlotMedium::kScreen, {}, 600, 550, 1000, 0.55,
                  {125, 360}, {675, 140}},
        // g = 400 (200 / 1000 < 1.5), S = 350, k = 0.35: 25 above and below;
        // 200 m are 70 pixels, 265 to spare left and right.
        FrameCase{"tall", kTall, QRectF(0, 0, 600, 400), PlotMedium::kScreen, {}, 400, 350, 1000, 0.35,
                  {265, 375}, {335, 25}},
        // Zoomed in five steps: D = 800, k = 350 / 800 = 0.4375.
        FrameCase{"zoomed in", kTall, QRectF(0, 0, 600, 400), PlotMedium::kScreen, {-200, 0, 0}, 400, 350, 800, 0.4375,
                  {256.25, 418.75}, {343.75, -18.75}},
        // Zoomed out one step: D = 1040.
        FrameCase{"zoomed out", kWide, QRectF(0, 0, 600, 400), PlotMedium::kScreen, {40, 0, 0}, 600, 550, 1040,
                  550.0 / 1040, {300 - 275 * 1000 / 1040.0, 200 + 110 * 1000 / 1040.0},
                  {300 + 275 * 1000 / 1040.0, 200 - 110 * 1000 / 1040.0}},
        // Panned 30 right and 20 up.
        FrameCase{"panned", kWide, QRectF(0, 0, 600, 400), PlotMedium::kScreen, {0, 30, -20}, 600, 550, 1000, 0.55,
                  {55, 290}, {605, 70}},
        // One step past the floor: R + zoom = 80 < 100, the step comes back: D = 120.
        FrameCase{"past the floor", kWide, QRectF(0, 0, 600, 400), PlotMedium::kScreen, {-920, 0, 0}, 600, 550, 120,
                  550.0 / 120, {300 - 275 * 1000 / 120.0, 200 + 110 * 1000 / 120.0},
                  {300 + 275 * 1000 / 120.0, 200 - 110 * 1000 / 120.0}},
        // A single point: R = 0 and D floors at 120; the point in the middle.
        FrameCase{"one point", kPoint, QRectF(0, 0, 600, 400), PlotMedium::kScreen, {}, 400, 350, 120, 350.0 / 120,
                  {300, 200}, {300, 200}}),
    [](const ::testing::TestParamInfo<FrameCase>& param) {
      std::string name = param.param.what;
      for (char& ch : name)
        if (ch == ' ' || ch == ',') ch = '_';
      return name;
    });

struct FloorCase {
  double larger;
  int zoom, floored;
};

TEST(ZoomFloor, ComesBackByWholeSteps) {
  const FloorCase cases[] = {
      {1000, 0, 0},         {1000, -880, -880},  // D = 120
      {1000, -900, -900},                        // D = 100 exactly stays
      {1000, -920, -880},                        // one step too far
      {1000, -2000, -880},                       // many steps too far: D never reaches 0
      {0, 0, 120},          {50, -13, 67},       // a wheel's part step: D = 117
  };
  for (const FloorCase& c : cases) {
    const int floored = FlooredZoom(c.larger, c.zoom);
    EXPECT_EQ(floored, c.floored) << "R " << c.larger << " zoom " << c.zoom;
    EXPECT_GE(c.larger + floored, kSmallestDenominator);
  }
}

// A zoom about the cursor divides the denominator by its factor and keeps
// the plane position under the cursor where it was (to the pixel the pan
// rounds to), from any view and at any point of the window; PlaneAt undoes At.
TEST(ZoomAbout, KeepsThePointUnderTheCursor) {
  const PlotExtent extent{.minX = 3380000, .maxX = 3420000, .minY = 500000, .maxY = 530000, .maxE = 0.01};
  const QRectF rect(0, 0, 1000, 700);
  struct Case {
    PlotView view;
    QPointF at;
    double factor;
  };
  const Case cases[] = {
      {{}, {500, 350}, 1.5},
      {{}, {10, 690}, 1.5},
      {{}, {990, 5}, 1 / 1.5},
      {{-20000, 130, -40}, {300, 200}, 2.25},
      {{-39000, 0, 0}, {700, 100}, 1.5},
      {{5000, -300, 250}, {1, 1}, 3.0},
  };
  for (const Case& c : cases) {
    const PlotFrame before = FramePlot(extent, rect, PlotMedium::kScreen, c.view);
    const QPointF plane = before.PlaneAt(c.at);
    const QPointF back = before.At(plane.x(), plane.y());
    EXPECT_NEAR(back.x(), c.at.x(), 1e-6);
    EXPECT_NEAR(back.y(), c.at.y(), 1e-6);
    const PlotView zoomed = ZoomedAbout(extent, rect, PlotMedium::kScreen, c.view, c.at, c.factor);
    const PlotFrame after = FramePlot(extent, rect, PlotMedium::kScreen, zoomed);
    // The zoom is whole metres: the ratio to that.
    EXPECT_NEAR(after.denominator, before.denominator / c.factor, 0.5) << c.at.x() << "," << c.at.y();
    const QPointF still = after.At(plane.x(), plane.y());
    EXPECT_NEAR(still.x(), c.at.x(), 0.51) << c.factor;
    EXPECT_NEAR(still.y(), c.at.y(), 0.51) << c.factor;
  }
}

// Zooming in about the cursor stops at the floor, as the buttons do, and
// notch after notch (placing the position first found there, so that the
// pan's rounding does not add up) keeps the point under the cursor.
TEST(ZoomAbout, StopsAtTheFloor) {
  const PlotExtent extent{.minX = 0, .maxX = 1000, .minY = 0, .maxY = 800, .maxE = 0};
  const QRectF rect(0, 0, 800, 600);
  PlotView view;
  const QPointF at(200, 150);
  const QPointF plane = FramePlot(extent, rect, PlotMedium::kScreen, view).PlaneAt(at);
  for (int notch = 0; notch < 40; ++notch) {
    const double denominator = FramePlot(extent, rect, PlotMedium::kScreen, view).denominator / 1.5;
    view = PlacedAt(extent, rect, PlotMedium::kScreen, denominator, plane.x(), plane.y(), at);
  }
  const PlotFrame f = FramePlot(extent, rect, PlotMedium::kScreen, view);
  EXPECT_GE(f.denominator, kSmallestDenominator);
  EXPECT_LT(f.denominator, kSmallestDenominator + kZoomStep);
  EXPECT_NEAR(f.At(plane.x(), plane.y()).x(), at.x(), 0.51);
  EXPECT_NEAR(f.At(plane.x(), plane.y()).y(), at.y(), 0.51);
}

TEST(ZoomAbout, CentredOnPutsThePositionAtTheCentre) {
  const PlotExtent extent{.minX = 100, .maxX = 900, .minY = 200, .maxY = 1200, .maxE = 0};
  const QRectF rect(0, 0, 640, 480);
  const PlotView view = CentredOn(extent, rect, PlotMedium::kScreen, 150, 1100, 300);
  const PlotFrame f = FramePlot(extent, rect, PlotMedium::kScreen, view);
  EXPECT_NEAR(f.denominator, 300, 0.5);
  EXPECT_NEAR(f.At(150, 1100).x(), 320, 0.51);
  EXPECT_NEAR(f.At(150, 1100).y(), 240, 0.51);
}

}  // namespace
}  // namespace varo::plot
