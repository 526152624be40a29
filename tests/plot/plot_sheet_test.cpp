// SPDX-License-Identifier: Apache-2.0
// The plot on a sheet: exactly at the scale asked for about the position
// asked for, or the whole network at the smallest round scale that fits,
// above a title block with the scale, m0 and the ellipses' factor.
#include "plot/plot_sheet.h"

#include <gtest/gtest.h>

#include <cmath>

#include "export/sample_network.h"
#include "recording_device.h"

namespace varo::plot {
namespace {

constexpr double kMetresPerInch = 0.0254;

TEST(PlotSheet, RoundsScalesUpToOneTwoTwoAndAHalfOrFive) {
  struct Case {
    double denominator, round;
  } const cases[] = {{1, 1},    {1.01, 2},     {2, 2},         {2.2, 2.5},     {2.5, 2.5}, {3, 5}, {5, 5},
                     {5.5, 10}, {9999, 10000}, {10001, 20000}, {24000, 25000}, {0, 0},     {-7, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundUpScale(c.denominator), c.round) << c.denominator;
}

// At 1:N on a device of d pixels per metre of paper, 1 m of the plane is
// d / N pixels, and the position asked for stands at the centre.
TEST(PlotSheet, FrameAtScaleIsExact) {
  CNetwork network;
  const AdjustedNetwork adjusted = test::BuildSampleNetwork(network);
  const NetworkPlot plot(adjusted);
  const QRectF rect(10, 20, 3000, 2000);
  const double perMetre = 600 / kMetresPerInch;
  for (const double n : {500.0, 2000.0, 25000.0}) {
    const PlotFrame frame = FrameAtScale(plot.Extent(), rect, perMetre, n, QPointF(1100, 1200));
    const QPointF centre = frame.At(1100, 1200);
    EXPECT_NEAR(centre.x(), rect.center().x(), 1e-9) << n;
    EXPECT_NEAR(centre.y(), rect.center().y(), 1e-9) << n;
    // 10 m north is 10 · d / N pixels up; 10 m east as far to the right.
    EXPECT_NEAR(centre.y() - frame.At(1110, 1200).y(), 10 * perMetre / n, 1e-9) << n;
    EXPECT_NEAR(frame.At(1100, 1210).x() - centre.x(), 10 * perMetre / n, 1e-9) << n;
  }
}

// Fitted, the sheet's scale is round, the network fits the plot above the
// title block, and at the next larger round scale it would not; the title
// block names that scale and the ellipses' factor.
TEST(PlotSheet, FitsTheWholeNetworkAtARoundScale) {
  CNetwork network;
  const AdjustedNetwork adjusted = test::BuildSampleNetwork(network);
  const NetworkPlot plot(adjusted);
  const QSize page(2000, 1400);
  const double perMetre = 150 / kMetresPerInch;
  test::RecordingDevice device(page);
  double denominator = 0;
  SheetText text;
  text.title = "样例";
  text.date = QDate(2027, 1, 4);
  {
    QPainter painter(&device);
    denominator = PaintSheet(painter, QRectF(QPointF(0, 0), QSizeF(page)), perMetre, plot, PlotStyle{}, {}, text);
  }
  EXPECT_DOUBLE_EQ(denominator, RoundUpScale(denominator));
  const double across = plot.Extent().EastSpan() * perMetre / denominator;
  EXPECT_LE(across, page.width());
  // At the next larger round scale (the round N below) it would take more
  // than the nine tenths of the plot's width or height that the fit leaves it.
  double previous = 0;
  for (double power = 1; power < denominator; power *= 10)
    for (const double step : {1.0, 2.0, 2.5, 5.0})
      if (step * power < denominator) previous = step * power;
  ASSERT_GT(previous, 0);
  EXPECT_GT(std::max(plot.Extent().EastSpan() * perMetre / previous / page.width(),
                     plot.Extent().NorthSpan() * perMetre / previous / page.height()),
            0.85);
  QStringList texts;
  for (const test::RecordedText& t : device.Recorded().texts) texts << t.text;
  const QString all = texts.join("");
  EXPECT_TRUE(all.contains("样例 控制网图"));
  EXPECT_TRUE(all.contains(QString("比例尺 1:%1").arg(static_cast<long long>(denominator)) + "    打印日期 2027-01-04"))
      << all.toStdString();
  EXPECT_TRUE(all.contains("误差椭圆放大 "));
  const QStringList lines = SheetTitleLines(adjusted, text, 2500, 1000, EllipseConfidence{});
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[1], "比例尺 1:2500    打印日期 2027-01-04");
  EXPECT_EQ(lines[3], "误差椭圆放大 1000 倍 (标准误差椭圆, P = 39.4 %)");
}

}  // namespace
}  // namespace varo::plot
