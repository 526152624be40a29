// SPDX-License-Identifier: Apache-2.0
#pragma once
// The loop closures and repeated-baseline differences of a GNSS network
// before its adjustment (core/gnss_quality.h gives the tolerances).
//
// The loops are a basis of short loops of the baseline graph, found
// greedily: the baselines are taken session by session in the file's
// order; one whose ends are not yet joined joins them, one whose ends are
// joined closes the shortest loop (fewest baselines) through the
// baselines taken before it. Each loop holds a baseline no earlier loop
// holds, so the loops are independent, and there are as many as
// baselines − points + parts. Taken session by session, a session's
// baselines close its own synchronous loops first. A second baseline
// between two points already joined directly is a repeated baseline, not a
// loop.
#include "core/gnss_quality.h"
#include "core/network.h"

namespace varo {

GnssBaselineChecks CheckBaselines(const CNetwork& network, const GnssPrecision& precision);

}  // namespace varo
