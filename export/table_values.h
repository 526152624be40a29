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
// as the field book has it, with what the working coordinates make of it.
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

// The row of an observation for which IsDistanceRow holds. Once the
// adjustment has chosen one copy of each line (lineChosen), the copy is named
// from the end the distance was entered at; before it, every copy is
// listed as it is stored.
DistanceRow MakeDistanceRow(const CStation& station, const CObservation& observation, bool lineChosen);

// Calls visit(const DistanceRow&) for each distance row of station, in the
// order of its observations.
template <typename Visit>
void ForEachDistanceRow(const CStation& station, bool lineChosen, Visit visit) {
  for (const CObservation& observation : station.directions)
    if (IsDistanceRow(station, observation)) visit(MakeDistanceRow(station, observation, lineChosen));
}

// One row of a levelling table: a line from the back point to the fore
// point as it was entered, with the height difference's correction and its
// adjusted value (m) between the working heights.
struct LevellingRow {
  const CStation* from;
  const CStation* to;
  double length;
  double correction;
  double adjusted;
};

// Calls visit(const LevellingRow&) for each levelled line of station that
// the tables list: every copy as it is stored until the adjustment has used
// the line from one end (lineChosen), then the copy it used, named from the
// end it was entered at and with the sign it was entered with.
template <typename Visit>
void ForEachLevellingRow(const CStation& station, bool lineChosen, Visit visit) {
  for (const CObservation& line : station.levellings) {
    if (line.reverseUsed || line.target == nullptr) continue;
    const bool fromHere = !(lineChosen && line.enteredAtTarget);
    const CStation& from = fromHere ? station : *line.target;
    const CStation& to = fromHere ? *line.target : station;
    const double observed = fromHere ? line.direction : -line.direction;
    const double adjustedDifference = to.coord.h - from.coord.h;
    visit(LevellingRow{&from, &to, line.distance, adjustedDifference - observed, adjustedDifference});
  }
}

}  // namespace varo
