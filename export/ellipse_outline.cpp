// SPDX-License-Identifier: Apache-2.0
#include "export/ellipse_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace varo {

namespace {
// The largest ellipse is drawn about this fraction of the network's extent.
constexpr double kLargestEllipseShare = 1.0 / 20.0;
}  // namespace

bool HasDrawableEllipse(const PointFeature& point) {
  const PlanarEstimate* e = point.planar;
  return e != nullptr && std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(e->ellipseE) &&
         std::isfinite(e->ellipseF) && std::isfinite(e->ellipseAzimuth) && e->ellipseE > 0;
}

double EllipseExaggeration(const std::vector<PointFeature>& points) {
  double largest = 0.0;
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (const PointFeature& p : points) {
    if (!p.placed || !std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    if (HasDrawableEllipse(p)) largest = std::max(largest, p.planar->ellipseE);
  }
  const double extent = std::max(maxX - minX, maxY - minY);
  if (!(largest > 0) || !(extent > 0)) return largest > 0 ? 1.0 : 0.0;
  const double wanted = extent * kLargestEllipseShare / largest;
  if (wanted <= 1.0) return 1.0;  // never drawn smaller than it is
  // The largest round factor not above the one wanted.
  const double decade = std::pow(10.0, std::floor(std::log10(wanted)));
  for (const double step : {5.0, 2.0, 1.0})
    if (step * decade <= wanted) return step * decade;
  return decade;
}

std::vector<EastNorth> EllipseRing(const PointFeature& point, double exaggeration, int vertices) {
  const PlanarEstimate& e = *point.planar;
  return EllipseRingAt(point.x, point.y, e.ellipseE, e.ellipseF, e.ellipseAzimuth, exaggeration, vertices);
}

std::vector<EastNorth> EllipseRingAt(double x, double y, double semiMajor, double semiMinor, double azimuth,
                                     double exaggeration, int vertices) {
  const double a = semiMajor * exaggeration;
  const double b = semiMinor * exaggeration;
  const double sinA = std::sin(azimuth);
  const double cosA = std::cos(azimuth);
  std::vector<EastNorth> ring;
  ring.reserve(static_cast<std::size_t>(vertices) + 1);
  for (int i = 0; i < vertices; ++i) {
    // Azimuths turn clockwise on the map: the ring turns the other way,
    // from the major axis towards the minor axis 90° anticlockwise of it.
    const double t = 2 * std::numbers::pi * i / vertices;
    const double along = a * std::cos(t);    // along the major axis
    const double across = -b * std::sin(t);  // along the minor axis 90° clockwise of it
    ring.push_back({y + along * sinA + across * cosA, x + along * cosA - across * sinA});
  }
  ring.push_back(ring.front());
  return ring;
}

}  // namespace varo
