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

}  // namespace
}  // namespace varo::plot
