// SPDX-License-Identifier: Apache-2.0
#include "plot/plot_frame.h"

#include <cmath>

namespace varo::plot {

PlotExtent MeasurePlotExtent(const AdjustedNetwork& adjusted) {
  PlotExtent e;
  bool seeded = false;
  for (const CStation& s : adjusted.Network().Stations()) {
    if (!s.hasApproxXY) continue;
    const double x = adjusted.X(s), y = adjusted.Y(s), major = adjusted.EllipseE(s);
    if (!seeded) {
      e.minX = e.maxX = x;
      e.minY = e.maxY = y;
      e.maxE = major;
      seeded = true;
    }
    if (major > e.maxE) e.maxE = major;
    if (x > e.maxX) e.maxX = x;
    if (x < e.minX) e.minX = x;
    if (y > e.maxY) e.maxY = y;
    if (y < e.minY) e.minY = y;
  }
  return e;
}

// One step too far comes back by one step; a zoom many steps too far (the
// wheel turned hard, a network of no extent) by as many as it needs, so
// that D never reaches 0 or below and the plot never turns over.
int FlooredZoom(double larger, int zoom) {
  if (!std::isfinite(larger)) return zoom;
  const double shortfall = kSmallestDenominator - (larger + zoom);
  if (shortfall <= 0) return zoom;
  return zoom + kZoomStep * static_cast<int>(std::ceil(shortfall / kZoomStep));
}

PlotFrame FramePlot(const PlotExtent& extent, const QRectF& rect, PlotMedium medium, const PlotView& view) {
  PlotFrame f;
  f.rect = rect;
  const double width = rect.width();
  const double height = rect.height();
  const double dx = extent.NorthSpan();
  const double dy = extent.EastSpan();
  // The east-west extent runs across, the north-south extent up the rectangle.
  f.basis = dy / dx > width / height ? width : height;
  f.span = medium == PlotMedium::kScreen ? f.basis - kScreenBorder : f.basis * kPaperShare;
  const double larger = extent.Larger();
  f.denominator = larger + FlooredZoom(larger, view.zoom);
  f.scale = f.span / f.denominator;
  f.minX = extent.minX;
  f.minY = extent.minY;
  f.marginX = (width - dy * f.scale) / 2 + view.panX;
  f.marginY = (height - dx * f.scale) / 2 - view.panY;
  return f;
}

}  // namespace varo::plot
