// SPDX-License-Identifier: Apache-2.0
#include "export/result_features.h"

#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace varo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The typed kind of a known azimuth; its value is in radians.
constexpr std::string_view kAzimuthKindName = "azimuth";

bool Placed(const CStation& s) { return s.isKnownXY || s.hasApproxXY; }

// Lines are keyed by their two station numbers, the smaller first.
using LineKey = std::pair<std::size_t, std::size_t>;
LineKey KeyOf(const CStation& a, const CStation& b) {
  return a.index < b.index ? LineKey{a.index, b.index} : LineKey{b.index, a.index};
}

// The node of a list at station aimed at target, or null.
const CObservation* NodeAt(const CStation* station, const CStation* target, bool levelling) {
  if (station == nullptr || target == nullptr) return nullptr;
  return (levelling ? station->levellings : station->directions).Find(target);
}

}  // namespace

const char* PointKindName(const PointFeature& point) {
  return point.knownXY || (!point.placed && point.knownH) ? "control" : "new";
}

const char* ResidualUnitName(const ObservationCheck& check) {
  return check.kind.unit == CheckedKind::kDirection.unit ? "arcsec" : UnitOf(check.kind);
}

std::vector<PointFeature> PointFeatures(const AdjustedNetwork& adjusted) {
  std::vector<PointFeature> points;
  points.reserve(adjusted.Network().StationCount());
  for (const CStation& s : adjusted.Network().Stations()) {
    points.push_back({.station = &s,
                      .placed = Placed(s),
                      .knownXY = s.isKnownXY,
                      .knownH = s.isKnownH,
                      .heighted = s.isKnownH || s.hasApproxH,
                      .x = adjusted.X(s),
                      .y = adjusted.Y(s),
                      .h = adjusted.H(s),
                      .planar = adjusted.PlanarOf(s),
                      .height = adjusted.HeightOf(s)});
  }
  return points;
}

std::vector<LineFeature> LineFeatures(const AdjustedNetwork& adjusted) {
  const CNetwork& network = adjusted.Network();
  std::vector<LineFeature> lines;
  std::map<LineKey, std::size_t> at;
  const auto lineOf = [&](const CStation& a, const CStation& b) -> LineFeature* {
    if (!Placed(a) || !Placed(b) || &a == &b) return nullptr;
    const auto [it, added] = at.try_emplace(KeyOf(a, b), lines.size());
    if (added)
      lines.push_back({.from = &a,
                       .to = &b,
                       .distanceResidualMm = kNaN,
                       .directionResidualFromSec = kNaN,
                       .directionResidualToSec = kNaN,
                       .largestAbsW = kNaN});
    return &lines[it->second];
  };
  for (const CStation& s : network.Stations()) {
    for (const CObservation& o : s.directions) {
      LineFeature* line = lineOf(s, *o.target);
      if (line == nullptr) continue;
      line->direction = line->direction || !o.noDirection;
      line->distance = line->distance || o.distance > 0;
    }
  }
  std::vector<const CStation*> byNumber;
  for (const CStation& s : network.Stations()) {
    if (s.index >= byNumber.size()) byNumber.resize(s.index + 1, nullptr);
    byNumber[s.index] = &s;
  }
  for (const Observation& o : network.Observations()) {
    if (o.kind != kAzimuthKindName || !o.active) continue;
    if (o.station >= byNumber.size() || o.target >= byNumber.size()) continue;
    const CStation* a = byNumber[o.station];
    const CStation* b = byNumber[o.target];
    if (a == nullptr || b == nullptr) continue;
    if (LineFeature* line = lineOf(*a, *b)) line->azimuth = true;
  }
  if (const PlanarResult* planar = adjusted.Planar()) {
    for (const ObservationCheck& c : planar->checks.observations) {
      const CStation* a = network.FindStation(c.station);
      const CStation* b = network.FindStation(c.target);
      if (a == nullptr || b == nullptr) continue;
      const auto found = at.find(KeyOf(*a, *b));
      if (found == at.end()) continue;
      LineFeature& line = lines[found->second];
      if (c.kind == CheckedKind::kDistance) line.distanceResidualMm = c.residual;
      if (c.kind == CheckedKind::kDirection)
        (a == line.from ? line.directionResidualFromSec : line.directionResidualToSec) = c.residual;
      if (!c.uncontrolled && std::isfinite(c.w) && !(std::fabs(c.w) <= line.largestAbsW))
        line.largestAbsW = std::fabs(c.w);
      line.flagged = line.flagged || c.flagged;
    }
  }
  return lines;
}

std::vector<ObservationFeature> ObservationFeatures(const AdjustedNetwork& adjusted) {
  const CNetwork& network = adjusted.Network();
  std::vector<ObservationFeature> features;
  const auto add = [&](const char* track, const ObservationChecks& checks) {
    for (const ObservationCheck& c : checks.observations) {
      ObservationFeature f{track, &c, CheckKindName(c), kNaN, "m"};
      const CStation* a = network.FindStation(c.station);
      const CStation* b = network.FindStation(c.target);
      if (c.observation != 0) {
        const Observation* typed = network.FindObservation(c.observation);
        if (typed != nullptr) {
          f.value = typed->values[0];
          f.kind = std::string(typed->kind);
        }
        f.valueUnit = typed != nullptr && typed->kind == kAzimuthKindName ? "rad" : "";
      } else if (c.kind == CheckedKind::kDirection) {
        f.valueUnit = "rad";
        if (const CObservation* o = NodeAt(a, b, false); o != nullptr && !o->noDirection) f.value = o->direction;
      } else if (c.kind == CheckedKind::kDistance) {
        const CObservation* o = NodeAt(a, b, false);
        if (o == nullptr || !(o->distance > 0)) o = NodeAt(b, a, false);
        if (o != nullptr && o->distance > 0) f.value = o->distance;
      } else if (c.kind == CheckedKind::kHeightDifference) {
        // A node holds the difference from its owner to its target: seen
        // from the other end it changes sign.
        if (const CObservation* o = NodeAt(a, b, true)) {
          f.value = o->direction;
        } else if (const CObservation* back = NodeAt(b, a, true)) {
          f.value = -back->direction;
        }
      }
      features.push_back(std::move(f));
    }
  };
  if (const PlanarResult* planar = adjusted.Planar()) add("planar", planar->checks);
  if (const LevellingResult* levelling = adjusted.Levelling()) add("levelling", levelling->checks);
  return features;
}

std::string CheckKindName(const ObservationCheck& check) {
  if (check.kind == CheckedKind::kDirection) return "direction";
  if (check.kind == CheckedKind::kDistance) return "distance";
  if (check.kind == CheckedKind::kHeightDifference) return "height-difference";
  // Files for other programs name the other kinds alike in every language.
  return std::string(TextPattern(check.kind.name, Language::kChinese));
}

}  // namespace varo
