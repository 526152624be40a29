// SPDX-License-Identifier: Apache-2.0
#pragma once
// The observation equations of the horizontal network, in the units of its
// unknowns: coordinate corrections in centimetres, directions in arc
// seconds, distances in centimetres. Forming the normals and checking the
// observations afterwards both write them from here.
#include <cmath>

#include "core/angles.h"

namespace varo::planar_terms {

// Arc seconds per centimetre of transverse offset at one metre (206265 / 100).
inline constexpr double kSecondsPerCentimetreAtOneMetre = 2062.65;
inline constexpr double kCentimetresPerMetre = 100.0;
inline constexpr double kMetresPerCentimetre = 0.01;
// An azimuth more than this below the set's orientation is taken one turn
// on, past north (radians).
inline constexpr double kWrapTolerance = 0.01;

// Constant term of a direction, computed minus observed (″).
inline double DirectionConstantTerm(double azimuth, double z0, double reading) {
  double shifted = azimuth - z0 < -kWrapTolerance ? azimuth + kTwoPi : azimuth;
  double misclosure = shifted - z0 - reading;
  // A reading just below a full turn, or an orientation on the other side
  // of north, leaves whole turns in the difference; remove them.
  if (std::fabs(misclosure) > kPi) {
    shifted -= std::round(misclosure / kTwoPi) * kTwoPi;
    misclosure = shifted - z0 - reading;
  }
  return misclosure * kSecondsPerRadian;
}

// Coefficients of a direction from the station to a point of that azimuth
// and distance: ″ per centimetre of the station's X and Y (the target's are
// their negatives).
struct DirectionCoefficients {
  double x;
  double y;
};
inline DirectionCoefficients DirectionCoefficientsOf(double azimuth, double lengthMetres) {
  return {kSecondsPerCentimetreAtOneMetre * std::sin(azimuth) / lengthMetres,
          -kSecondsPerCentimetreAtOneMetre * std::cos(azimuth) / lengthMetres};
}

// The mean orientation of a direction set: the mean of azimuth − reading
// over its directions, in [0, 2π). Values on both sides of north are taken
// on the side of the first one, so that a set oriented near north does not
// average to south. forEach(take) calls take(azimuth − reading) for each
// direction of the set, of which there is one at least.
template <typename ForEach>
double MeanOrientation(ForEach&& forEach) {
  double sum = 0.0;
  double first = 0.0;
  int count = 0;
  forEach([&](double z) {
    if (z < 0) z += kTwoPi;
    if (count == 0) first = z;
    if (z - first > kPi) z -= kTwoPi;
    if (z - first < -kPi) z += kTwoPi;
    sum += z;
    ++count;
  });
  double z0 = sum / count;
  if (z0 < 0) z0 += kTwoPi;
  if (z0 >= kTwoPi) z0 -= kTwoPi;
  return z0;
}

}  // namespace varo::planar_terms
