// SPDX-License-Identifier: Apache-2.0
#include "adjust/approx_heights.h"

#include <deque>

#include "adjust/adjust_messages.h"

namespace varo {

namespace {
// Height taken for the first station when the data hold no known height (m).
constexpr double kAssumedDatumHeight = 500.0;
}  // namespace

void ComputeApproxHeights(CNetwork& network, MessageSink& messages) {
  network.MoveKnownHFirst();
  if (!network.HasStations()) return;

  CStation& first = network.FirstStation();
  if (!first.isKnownH) {
    messages.Show(adjust_messages::AssumedDatumHeight(first.name));
    first.isKnownH = true;
    first.coord.h = kAssumedDatumHeight;
  }

  std::deque<CStation*> queue;
  for (CStation& s : network.Stations()) {
    // Seeding ends at the first station that is not known or has no lines.
    if (!s.isKnownH || s.levellings.empty()) break;
    s.hasApproxH = true;
    queue.push_back(&s);
  }

  while (!queue.empty()) {
    const CStation& from = *queue.front();
    queue.pop_front();
    for (const CObservation& o : from.levellings) {
      CStation& target = *o.target;
      if (target.hasApproxH) continue;
      if (!target.isKnownH) target.coord.h = from.coord.h + o.direction;
      target.hasApproxH = true;
      if (!target.levellings.empty()) queue.push_back(&target);
    }
  }
}

}  // namespace varo
