// SPDX-License-Identifier: Apache-2.0
#include "export/table_values.h"

#include <cmath>

#include "core/angles.h"
#include "core/number_text.h"

namespace varo {

bool IsShownValue(double value) { return std::isfinite(value) && std::fabs(value) < kLargestShownMagnitude; }

std::string FixedOrEmpty(double value, int precision) {
  return IsShownValue(value) ? FormatFixed(value, precision) : std::string();
}

std::string FixedWithUnitOrEmpty(double value, int precision, std::string_view unit) {
  return IsShownValue(value) ? FormatFixed(value, precision) + std::string(unit) : std::string();
}

std::string RedundancyOrEmpty(int redundancy) { return redundancy >= 0 ? FormatInt(redundancy) : std::string(); }

std::string FixedOrWord(double value, int precision) {
  return IsShownValue(value) ? FormatFixed(value, precision) : std::string(kNoValueWord);
}

std::string DmsOrEmpty(double radians, bool fullCircle) {
  return std::isfinite(radians) ? FormatDms(radians, fullCircle) : std::string();
}

std::string WholeSecondsOrEmpty(double radians) {
  return std::isfinite(radians) ? FormatWholeSeconds(radians) : std::string();
}

std::string Centimetres(double metres) { return FixedOrEmpty(metres * kCentimetresPerMetre); }

double SemiMajorAxisCm(const AdjustedNetwork& adjusted, const CStation& station) {
  return adjusted.EllipseE(station) * kCentimetresPerMetre;
}
double SemiMinorAxisCm(const AdjustedNetwork& adjusted, const CStation& station) {
  return adjusted.EllipseF(station) * kCentimetresPerMetre;
}

bool IsDistanceRow(const AdjustedNetwork& adjusted, const CStation& station, const CObservation& observation) {
  // A distance measured from both ends is listed where the adjustment used it.
  return observation.target != nullptr && observation.distance != 0.0 &&
         !adjusted.UnusedDistance(station, *observation.target);
}

DistanceRow MakeDistanceRow(const AdjustedNetwork& adjusted, const CStation& station, const CObservation& observation) {
  const bool lineChosen = adjusted.PlanarSummary().adjusted;
  const bool fromHere = !(lineChosen && observation.enteredAtTarget);
  const CStation& s = fromHere ? station : *observation.target;
  const CStation& t = fromHere ? *observation.target : station;
  const double sx = adjusted.X(s), sy = adjusted.Y(s), tx = adjusted.X(t), ty = adjusted.Y(t);
  const double dX = sx - tx;
  const double dY = sy - ty;
  const double length = std::sqrt(dX * dX + dY * dY);
  const double azimuth = Azimuth(sx, sy, tx, ty);
  const double approxAzimuth = Azimuth(s.approxX, s.approxY, t.approxX, t.approxY);
  return {&s, &t, length, length - observation.distance, azimuth, AngleDifference(azimuth, approxAzimuth)};
}

std::string RelativePrecisionText(const SidePrecision& side) {
  const double t = side.lengthMetres / side.sigmaLengthMetres;
  if (!std::isfinite(t) || !(t > 0)) return "";
  return "1/" + FormatInt(std::llround(t));
}

std::string RouteText(const LevellingMisclosure& misclosure) {
  std::string text;
  for (const std::string& name : misclosure.route) {
    if (!text.empty()) text += '-';
    text += name;
  }
  return text;
}

}  // namespace varo
