// SPDX-License-Identifier: Apache-2.0
#pragma once
// The adjusted network as the exports for other programs see it (the
// machine-readable results, GIS, CAD and LandXML): its points with their
// estimates and precision, its observed lines with the worst check of each,
// and every checked observation with the value that was observed. Values
// are full doubles in the model's units; each writer chooses its text.
#include <string>
#include <vector>

#include "core/adjusted_network.h"
#include "core/adjustment_result.h"
#include "core/quality.h"

namespace varo {

struct PointFeature {
  const CStation* station;
  // Where the point stands in plane: given, or located by the
  // approximation (and then adjusted where a result estimated it).
  bool placed;
  bool knownXY;
  bool knownH;
  bool heighted;                 // given a height or an approximate one
  double x;                      // north, m
  double y;                      // east, m
  double h;                      // m
  const PlanarEstimate* planar;  // null: not estimated by a planar result
  const HeightEstimate* height;  // null: not estimated by a levelling result
};

// "control" for a point whose X and Y are given, or whose height is given
// where it has no place in plane; "new" for any other.
const char* PointKindName(const PointFeature& point);

// Every station in list order.
std::vector<PointFeature> PointFeatures(const AdjustedNetwork& adjusted);

// A line of the planar network between two placed stations, once however
// many observations it holds, from the station whose list holds it first.
struct LineFeature {
  const CStation* from;
  const CStation* to;
  bool direction = false;  // a direction read at either end
  bool distance = false;
  bool azimuth = false;
  // Of the checks of its observations: the distance residual (mm), the
  // direction residuals read at from and at to (″); NaN where there is none.
  double distanceResidualMm;
  double directionResidualFromSec;
  double directionResidualToSec;
  double largestAbsW;  // NaN without checks
  bool flagged = false;
};

std::vector<LineFeature> LineFeatures(const AdjustedNetwork& adjusted);

// A checked observation, with the value that was observed, in the unit
// valueUnit names: "rad" for directions and azimuths, "m" for distances
// and height differences (from station to target as the check names them),
// "" for a typed observation of another kind (its first component, in the
// kind's own unit).
struct ObservationFeature {
  const char* track;  // "planar", "levelling"
  const ObservationCheck* check;
  std::string kind;  // CheckKindName, or a typed observation's kind
  double value;      // NaN where the network no longer holds the observation
  const char* valueUnit;
};

std::vector<ObservationFeature> ObservationFeatures(const AdjustedNetwork& adjusted);

// The kind of a check in plain words for other programs: "direction",
// "distance", "azimuth", "height-difference", or the kind's own name.
std::string CheckKindName(const ObservationCheck& check);
// The unit of its residual in plain letters: "arcsec" for "″", else as the
// check names it ("mm").
const char* ResidualUnitName(const ObservationCheck& check);

}  // namespace varo
