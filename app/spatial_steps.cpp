// SPDX-License-Identifier: Apache-2.0
#include "app/spatial_steps.h"

#include <memory>
#include <utility>
#include <vector>

#include "adjust/slope_reduction.h"
#include "adjust/spatial_system.h"
#include "core/trig_observation.h"

namespace varo {

Outcome ApproximateForSpatial(CNetwork& network, MessageSink& messages, const Feedback& feedback) {
  AddReducedHorizontalDistances(network);
  return ApproximateCoordinates(network, messages, feedback);
}

bool PointingsLackApproximations(const CNetwork& network) {
  std::vector<bool> located(network.StationCount(), false);
  for (const CStation& s : network.Stations())
    if (s.index < located.size()) located[s.index] = s.hasApproxXY;
  for (const Observation& o : network.Observations()) {
    if (!o.active || (o.kind != kZenithAngleKind && o.kind != kSlopeDistanceKind)) continue;
    if (o.station >= located.size() || o.target >= located.size()) continue;
    if (!located[o.station] || !located[o.target]) return true;
  }
  return false;
}

Adjustment<SpatialResult> AdjustSpatial(const CNetwork& network, MessageSink& messages, const Settings& settings,
                                        const Feedback& feedback) {
  SpatialSystem system(network, messages, settings);
  Outcome outcome = system.Solve(messages, feedback);
  return {std::move(outcome), std::make_shared<const SpatialResult>(system.Result(feedback))};
}

}  // namespace varo
