// SPDX-License-Identifier: Apache-2.0
#include "adjust/slope_reduction.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "adjust/spatial_kind.h"
#include "core/trig_observation.h"

namespace varo {

std::size_t AddReducedHorizontalDistances(CNetwork& network) {
  std::vector<CStation*> byIndex(network.StationCount(), nullptr);
  for (CStation& s : network.Stations())
    if (s.index < byIndex.size()) byIndex[s.index] = &s;
  std::map<std::pair<std::size_t, std::size_t>, double> zeniths;  // the first of each pointing
  for (const Observation& o : network.Observations())
    if (o.active && o.kind == kZenithAngleKind && IsUsablePointing(o))
      zeniths.try_emplace({o.station, o.target}, o.values[0]);
  std::size_t added = 0;
  for (const Observation& o : network.Observations()) {
    if (!o.active || o.kind != kSlopeDistanceKind || !IsUsablePointing(o) || o.station == o.target) continue;
    if (o.station >= byIndex.size() || o.target >= byIndex.size()) continue;
    CStation* from = byIndex[o.station];
    CStation* to = byIndex[o.target];
    const CObservation* here = from->directions.Find(to);
    const CObservation* there = to->directions.Find(from);
    if ((here && here->distance != 0.0) || (there && there->distance != 0.0)) continue;
    double sine = 1.0;
    if (const auto z = zeniths.find({o.station, o.target}); z != zeniths.end()) {
      sine = std::sin(z->second);
    } else if (const auto back = zeniths.find({o.target, o.station}); back != zeniths.end()) {
      sine = std::sin(back->second);
    }
    from->SetPlanarDistance(o.values[0] * sine, to);
    ++added;
  }
  return added;
}

}  // namespace varo
