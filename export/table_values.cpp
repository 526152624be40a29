// SPDX-License-Identifier: Apache-2.0
#include "export/table_values.h"

#include <cmath>

#include "core/angles.h"
#include "core/number_text.h"

namespace varo {

std::string FixedOrEmpty(double value, int precision) {
  return std::isfinite(value) ? FormatFixed(value, precision) : std::string();
}

std::string Centimetres(double metres) { return Fixed3(metres * kCentimetresPerMetre); }

double SemiMajorAxisCm(const CStation& station) { return station.ellipseE * kCentimetresPerMetre; }
double SemiMinorAxisCm(const CStation& station) { return station.ellipseF * kCentimetresPerMetre; }

bool IsDistanceRow(const CStation&, const CObservation& observation) {
  // A distance measured from both ends is listed where the adjustment used it.
  return observation.target != nullptr && observation.distance != 0.0 && !observation.reverseUsed;
}

DistanceRow MakeDistanceRow(const CStation& station, const CObservation& observation, bool lineChosen) {
  const bool fromHere = !(lineChosen && observation.enteredAtTarget);
  const CStation& s = fromHere ? station : *observation.target;
  const CStation& t = fromHere ? *observation.target : station;
  const double dX = s.coord.x - t.coord.x;
  const double dY = s.coord.y - t.coord.y;
  const double adjusted = std::sqrt(dX * dX + dY * dY);
  const double azimuth = Azimuth(s.coord.x, s.coord.y, t.coord.x, t.coord.y);
  const double approxAzimuth = Azimuth(s.approxX, s.approxY, t.approxX, t.approxY);
  return {&s, &t, adjusted, adjusted - observation.distance, azimuth, AngleDifference(azimuth, approxAzimuth)};
}

}  // namespace varo
