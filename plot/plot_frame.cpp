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

PlotView PlacedAt(const PlotExtent& extent, const QRectF& rect, PlotMedium medium, double denominator, double x,
                  double y, QPointF at) {
  const double larger = extent.Larger();
  PlotView view;
  const double zoom = std::round(denominator - larger);
  view.zoom = std::isfinite(zoom) && std::fabs(zoom) < 2e9 ? FlooredZoom(larger, static_cast<int>(zoom)) : 0;
  // The frame with no pan, then the pan that brings (x, y) to `at`.
  const PlotFrame unpanned = FramePlot(extent, rect, medium, view);
  const QPointF now = unpanned.At(x, y);
  view.panX = static_cast<int>(std::lround(at.x() - now.x()));
  view.panY = static_cast<int>(std::lround(at.y() - now.y()));
  return view;
}

PlotView ZoomedAbout(const PlotExtent& extent, const QRectF& rect, PlotMedium medium, const PlotView& view, QPointF at,
                     double factor) {
  if (!(factor > 0) || !std::isfinite(factor)) return view;
  const PlotFrame frame = FramePlot(extent, rect, medium, view);
  const QPointF plane = frame.PlaneAt(at);
  return PlacedAt(extent, rect, medium, frame.denominator / factor, plane.x(), plane.y(), at);
}

PlotView CentredOn(const PlotExtent& extent, const QRectF& rect, PlotMedium medium, double x, double y,
                   double denominator) {
  return PlacedAt(extent, rect, medium, denominator, x, y, rect.center());
}

}  // namespace varo::plot
