// SPDX-License-Identifier: Apache-2.0
#pragma once
// The error ellipses as the GIS and CAD exports draw them in ground units:
// enlarged by one factor for the whole network, so that the largest is
// about a twentieth of the network's extent (a standard ellipse of a few
// millimetres would not show in a drawing of kilometres), and the factor a
// round number (1, 2 or 5 times a power of ten) that the drawing states.
#include <vector>

#include "export/result_features.h"

namespace varo {

// 0 when no point has an ellipse that could be drawn.
double EllipseExaggeration(const std::vector<PointFeature>& points);

// Whether the point has a finite centre and a finite ellipse with a major
// axis above 0.
bool HasDrawableEllipse(const PointFeature& point);

// A vertex in ground units, east then north, as GIS and CAD take them.
struct EastNorth {
  double east;
  double north;
};

// The ellipse of the point enlarged by the factor, as a closed ring of
// `vertices` + 1 points (the first repeated at the end), counter-clockwise
// in east-north axes; the major axis lies at the ellipse's azimuth, clockwise
// from north.
std::vector<EastNorth> EllipseRing(const PointFeature& point, double exaggeration, int vertices = 72);
// The same about any centre (X north, Y east, m): of a relative ellipse, the
// middle of its side.
std::vector<EastNorth> EllipseRingAt(double x, double y, double semiMajor, double semiMinor, double azimuth,
                                     double exaggeration, int vertices = 72);

}  // namespace varo
