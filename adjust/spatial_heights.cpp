// SPDX-License-Identifier: Apache-2.0
#include "adjust/spatial_heights.h"

#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>
#include <map>
#include <utility>

#include "adjust/spatial_kind.h"
#include "core/angles.h"
#include "core/trig_observation.h"

namespace varo {

namespace {

struct Step {
  std::size_t to;
  double heightDifference;  // H(to) − H(from), m
};

double HeightOr0(double h) { return std::isnan(h) ? 0.0 : h; }

}  // namespace

std::vector<double> ApproximateSpatialHeights(const CNetwork& network, double refractionCoefficient) {
  const std::size_t n = network.StationCount();
  std::vector<const CStation*> byIndex(n, nullptr);
  for (const CStation& s : network.Stations())
    if (s.index < n) byIndex[s.index] = &s;
  auto located = [&](std::size_t i) { return i < n && byIndex[i] != nullptr && byIndex[i]->hasApproxXY; };

  // The first slope distance of each pointing, by its station and target.
  std::map<std::pair<std::size_t, std::size_t>, double> slopes;
  for (const Observation& o : network.Observations())
    if (o.active && o.kind == kSlopeDistanceKind && IsUsablePointing(o))
      slopes.try_emplace({o.station, o.target}, o.values[0]);

  std::vector<std::vector<Step>> steps(n);
  for (const Observation& o : network.Observations()) {
    if (!o.active || o.kind != kZenithAngleKind || o.station == o.target) continue;
    if (!located(o.station) || !located(o.target)) continue;
    const double z = o.values[0];
    if (!IsUsablePointing(o)) continue;
    const CStation& from = *byIndex[o.station];
    const CStation& to = *byIndex[o.target];
    double d = std::hypot(to.coord.x - from.coord.x, to.coord.y - from.coord.y);
    if (const auto slope = slopes.find({o.station, o.target}); slope != slopes.end()) d = slope->second * std::sin(z);
    const double h = d / std::tan(z) + (1.0 - refractionCoefficient) * d * d / (2.0 * kMeanEarthRadius) +
                     HeightOr0(o.instrumentHeight) - HeightOr0(o.targetHeight);
    steps[o.station].push_back({o.target, h});
    steps[o.target].push_back({o.station, -h});
  }

  std::vector<double> heights(n, std::numeric_limits<double>::quiet_NaN());
  std::deque<std::size_t> queue;
  for (const CStation& s : network.Stations()) {
    if (!s.isKnownH || !located(s.index)) continue;
    heights[s.index] = s.given.h;
    queue.push_back(s.index);
  }
  while (!queue.empty()) {
    const std::size_t from = queue.front();
    queue.pop_front();
    for (const Step& step : steps[from]) {
      if (!std::isnan(heights[step.to])) continue;
      heights[step.to] = heights[from] + step.heightDifference;
      queue.push_back(step.to);
    }
  }
  return heights;
}

}  // namespace varo
