// SPDX-License-Identifier: Apache-2.0
#pragma once
// What one combined 3D adjustment made: directions, horizontal and slope
// distances and zenith angles adjusted at once for the X, Y and H of every
// point, as a value of its own (no pointer into the network).
#include <cstddef>
#include <string>
#include <vector>

#include "core/adjustment_result.h"
#include "core/outcome.h"
#include "core/quality.h"
#include "core/settings.h"
#include "core/texts.h"

namespace varo {

// The checks of the typed pointings, beside the lists' directions and
// distances (CheckedKind::kDirection, kDistance).
inline constexpr CheckedKind kZenithAngleCheck{TextId::kKindZenithAngle, "″"};
inline constexpr CheckedKind kSlopeDistanceCheck{TextId::kKindSlopeDistance, "mm"};

// A point of the 3D adjustment: its adjusted X, Y and H and their
// precision; a component the datum holds keeps its given value and no
// error (held*).
struct SpatialEstimate {
  std::size_t station = 0;  // its number in the network
  std::string name;
  bool heldXY = false;
  bool heldH = false;
  double x = 0.0;         // north, m
  double y = 0.0;         // east, m
  double h = 0.0;         // m
  double mp = 0.0;        // point standard error in plan, m (0 where held)
  double mh = 0.0;        // standard error of the height, m (0 where held)
  double ellipseE = 0.0;  // semi-axes of the standard error ellipse, m
  double ellipseF = 0.0;
  double ellipseAzimuth = 0.0;  // of the major axis, radians in (−π/2, π/2]
  // The point's cofactors (cm² per unit weight).
  double qxx = 0.0;
  double qyy = 0.0;
  double qxy = 0.0;
  double qhh = 0.0;
};

struct SpatialResult {
  Outcome outcome;
  Settings settings;  // the refraction coefficient among them
  // The a-priori precision the observations were weighted by.
  double sigmaDirection = 0.0;          // ″, the unit weight
  double sigmaZenith = 0.0;             // ″
  double sigmaDistConst = 0.0;          // mm
  double sigmaDistPpm = 0.0;            // mm/km
  AdjustmentSummary summary;            // m0 in ″
  std::vector<SpatialEstimate> points;  // every point that took part, in list order
  // Located points that no chain of zenith angles joins to a known height:
  // they take no part.
  std::vector<std::string> unheighted;
  ObservationChecks checks;  // empty when the system could not be solved
};

}  // namespace varo
