// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a total station reads between two points of known height on a
// spherical earth, computed from the geometry itself: the chord between
// the two instrument or target points, and the zenith angle of the line of
// sight, which bends with a radius R/k and so leaves the station raised
// above the chord by half the angle it turns through.
#include <cmath>

namespace varo::test {

struct ExactPointing {
  double zenith;  // radians
  double slope;   // m, the chord
};

// From a point at height fromH to one at toH (m, the instrument's and the
// target's), an arc of horizontal distance (m, at height 0) apart.
inline ExactPointing PointingBetween(double fromH, double toH, double arcMetres, double refraction, double radius) {
  const double angle = arcMetres / radius;
  const double ax = 0.0;
  const double ay = radius + fromH;
  const double bx = (radius + toH) * std::sin(angle);
  const double by = (radius + toH) * std::cos(angle);
  const double chord = std::hypot(bx - ax, by - ay);
  const double chordZenith = std::acos((by - ay) / chord);
  return {chordZenith - chord * refraction / (2.0 * radius), chord};
}

}  // namespace varo::test
