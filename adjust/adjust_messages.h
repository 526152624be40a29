// SPDX-License-Identifier: Apache-2.0
#pragma once
// The texts the adjustment shows to the user that take more than an id.
#include <string>
#include <utility>
#include <vector>

#include "core/texts.h"
#include "core/datum.h"

namespace varo::adjust_messages {

// Approximate coordinates: the figure cannot be put onto the known frame
// (TextId::kStartDataInsufficient, kTooFewKnownPoints).

// Approximate heights: no known height anywhere, so one station is taken as datum.
inline std::string AssumedDatumHeight(const std::string& stationName) {
  return Text(TextId::kAssumedDatumHeight, stationName);
}

// A levelling solution without redundancy (TextId::kLevellingNoRedundancy);
// a planar one, whose coordinates are solved but their precision is not
// (kPlanarNoRedundancy).

// Normal equations with a zero or negative pivot: the stations of a part
// no held point ties, or the station owning that column, are not fixed by
// the observations (names "、"-joined).
inline std::string PlanarUnsolvable(const std::string& stationName) {
  return Text(TextId::kPlanarUnsolvable, stationName);
}
// A part of the planar network held by a single point: its orientation,
// and without a distance its scale, are not fixed.
inline std::string PlanarDatumLacks(const std::string& heldPoint, bool scaleToo) {
  return Text(scaleToo ? TextId::kPlanarDatumLacksOrientationAndScale : TextId::kPlanarDatumLacksOrientation,
              heldPoint);
}
inline std::string LevellingUnsolvable(const std::string& stationName) {
  return Text(TextId::kLevellingUnsolvable, stationName);
}

// The iterated planar adjustment stopped with corrections still large: the
// results are not those of the least-squares solution.
inline std::string PlanarNotConverged(int iterations, const std::string& stationName, const std::string& metres) {
  return Text(TextId::kPlanarNotConverged, iterations, stationName, metres);
}
// The sparse normal equations lack room for an observation: a fault of the
// program, not of the data. The adjustment stops (TextId::kNormalPatternMiss).

// Lines given as (from, to) names, listed "A-B、C-D".
using LineNames = std::vector<std::pair<std::string, std::string>>;

inline std::string JoinLines(const LineNames& lines) {
  std::string text;
  for (const auto& [from, to] : lines) {
    if (!text.empty()) text += FixedText(TextId::kListSeparator);
    text += from + "-" + to;
  }
  return text;
}

// Planar lines whose two ends have the same approximate position.
inline std::string CoincidentLines(const LineNames& lines) {
  return Text(TextId::kCoincidentLines, JoinLines(lines));
}

// Levelling lines without a positive length (no weight can be given).
inline std::string LevellingLinesWithoutLength(const LineNames& lines) {
  return Text(TextId::kLevellingLinesWithoutLength, JoinLines(lines));
}

inline std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : FixedText(TextId::kListSeparator)) + name;
  return text;
}

// Points the approximation could not reach: they keep their values in the
// tables and take no part in the adjustment.
inline std::string UnlocatedPoints(const std::vector<std::string>& names) {
  return Text(TextId::kUnlocatedPoints, JoinNames(names));
}
inline std::string UnheightedPoints(const std::vector<std::string>& names) {
  return Text(TextId::kUnheightedPoints, JoinNames(names));
}

// A solution whose results are not finite numbers: the points named have
// none, and the outputs leave them empty.
inline std::string PlanarResultsNotFinite(const std::vector<std::string>& names) {
  return Text(TextId::kPlanarResultsNotFinite, JoinNames(names));
}
inline std::string LevellingResultsNotFinite(const std::vector<std::string>& names) {
  return Text(TextId::kLevellingResultsNotFinite, JoinNames(names));
}

// Levelling lines that start and end at the same point.
inline std::string LevellingLinesToItself(const LineNames& lines) {
  return Text(TextId::kLevellingLinesToItself, JoinLines(lines));
}

// A free network is solved densely, up to a size.
inline std::string FreeNetworkTooLarge(int maxPoints) {
  return Text(TextId::kFreeNetworkTooLarge, maxPoints);
}

// The rank defect of a free network, in words: what the observations leave
// undetermined of the whole. "网的秩亏数 = 3：缺少平移和旋转基准".
inline std::string RankDefect(int shifts, bool rotation, bool scale) {
  return DescribeDatumDefect({.shifts = shifts, .rotation = rotation, .scale = scale});
}

}  // namespace varo::adjust_messages
