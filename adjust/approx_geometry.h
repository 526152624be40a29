// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the approximation of planar coordinates reads from the observations:
// the length of a line, measured at either end, and the orientation of a
// direction set on every target that already has a position.
#include <cmath>
#include <optional>

#include "core/angles.h"
#include "core/network.h"

namespace varo {

// The observation aims at another station and carries a direction reading
// (a distance alone is no direction).
inline bool IsDirectionToAnother(const CStation& station, const CObservation& o) {
  return o.target != &station && !o.noDirection;
}

// The distance of the line from station to o.target: measured here, or else
// at the other end; 0 when neither end measured it.
inline double LineDistance(const CStation& station, const CObservation& o) {
  if (o.distance > 0) return o.distance;
  const CObservation* back = o.target->FindPlanarObservation(&station);
  return back != nullptr && back->distance > 0 ? back->distance : 0.0;
}

// Orientation of the station's set — the azimuth of its zero reading — from
// every target that has a position: the mean of azimuth minus reading over
// them, as a mean of unit vectors (so that values on both sides of north do
// not average to south), each weighted by the squared length of its line,
// since an error in a target's position turns a long line the less. Empty
// when no target with a position lies apart from the station.
// position(station) gives {x, y} or nothing for a station without one.
template <typename Position>
std::optional<double> SetOrientation(const CStation& station, Position position) {
  const auto here = position(station);
  if (!here) return std::nullopt;
  double sumCos = 0.0;
  double sumSin = 0.0;
  for (const CObservation& o : station.directions) {
    if (!IsDirectionToAnother(station, o)) continue;
    const auto there = position(*o.target);
    if (!there) continue;
    const double dx = there->first - here->first;
    const double dy = there->second - here->second;
    const double squaredLength = dx * dx + dy * dy;
    if (!(squaredLength > 0) || !std::isfinite(squaredLength)) continue;
    const double z = Azimuth(here->first, here->second, there->first, there->second) - o.direction;
    sumCos += squaredLength * std::cos(z);
    sumSin += squaredLength * std::sin(z);
  }
  if (sumCos == 0.0 && sumSin == 0.0) return std::nullopt;
  return std::atan2(sumSin, sumCos);
}

}  // namespace varo
