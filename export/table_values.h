// SPDX-License-Identifier: Apache-2.0
#pragma once
// The values that the report and the window's result tables (and through
// them the workbook) share, so that every output shows the same numbers:
// lengths printed in centimetres, the error ellipses' semi-axes, and the
// rows of the distance tables. Each writer keeps its own station order and
// its own text.
#include <string>

#include "core/network.h"

namespace varo {

inline constexpr double kCentimetresPerMetre = 100.0;

// A length in metres printed in centimetres, "%.3f".
std::string Centimetres(double metres);
// The value with that many decimals, or nothing where it is not finite:
// a file for other programs leaves a value that could not be computed empty.
std::string FixedOrEmpty(double value, int precision = 3);

// A station's error ellipse semi-axes in centimetres, as the tables print
// them and the drawing scales them. These are the only reads of ellipseE and
// ellipseF in the exports.
double SemiMajorAxisCm(const CStation& station);
double SemiMinorAxisCm(const CStation& station);

// One row of a distance table: a distance observed at from and aimed at to,
// with what the working coordinates make of it.
struct DistanceRow {
  const CStation* from;
  const CStation* to;
  double adjusted;       // metres, between the working coordinates
  double correction;     // metres: adjusted − observed
  double azimuth;        // of the line from → to in the working coordinates, radians
  double azimuthChange;  // azimuth − the line's azimuth in the approximate coordinates, radians
};

// Whether the observation, made at station, makes a row of the distance
// tables: it aims at a station and still holds a distance (one that the
// adjustment has used at its other end holds none).
bool IsDistanceRow(const CStation& station, const CObservation& observation);

// The row of an observation for which IsDistanceRow holds.
DistanceRow MakeDistanceRow(const CStation& station, const CObservation& observation);

// Calls visit(const DistanceRow&) for each distance row of station, in the
// order of its observations.
template <typename Visit>
void ForEachDistanceRow(const CStation& station, Visit visit) {
  for (const CObservation& observation : station.directions)
    if (IsDistanceRow(station, observation)) visit(MakeDistanceRow(station, observation));
}

}  // namespace varo
