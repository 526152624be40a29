// SPDX-License-Identifier: Apache-2.0
#include "plot/plot_frame.h"

#include <cmath>

namespace varo::plot {

PlotExtent MeasurePlotExtent(const CNetwork& network) {
  PlotExtent e;
  bool seeded = false;
  for (const CStation& s : network.Stations()) {
    if (!s.hasApproxXY) continue;
    if (!seeded) {
      e.minX = e.maxX = s.coord.x;
      e.minY = e.maxY = s.coord.y;
      e.maxE = s.ellipseE;
      seeded = true;
    }
    if (s.ellipseE > e.maxE) e.maxE = s.ellipseE;
    if (s.coord.x > e.maxX) e.maxX = s.coord.x;
    if (s.coord.x < e.minX) e.minX = s.coord.x;
    if (s.coord.y > e.maxY) e.maxY = s.coord.y;
    if (s.coord.y < e.minY) e.minY = s.coord.y;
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
