// SPDX-License-Identifier: Apache-2.0
#pragma once
// Approximate heights, spread breadth-first along the levelling lines from
// the known height stations.
#include "core/message_sink.h"
#include "core/network.h"

namespace varo {

// Reorders the stations known-height-first. Without any known height the
// first station becomes a known height station at 500 m, and the user is
// told. The known stations at the head of the list that have levelling lines
// are the seeds; every station reached from them gets the height of the
// first station that reached it plus the measured height difference, and
// hasApproxH. Stations not reached keep their heights. Run once per network.
void ComputeApproxHeights(CNetwork& network, MessageSink& messages);

}  // namespace varo
