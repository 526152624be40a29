// SPDX-License-Identifier: Apache-2.0
#pragma once
// A result shown in a network: the window's tables, the exports and the
// plot read the adjusted values from the stations of the network they show.
// The adjustment itself writes into no network; this is the one place
// where its result reaches one.
#include "core/adjustment_result.h"
#include "core/network.h"

namespace varo {

// Into the network the result was made from, or a copy of it (stations are
// found by their numbers): the adjusted coordinates, MP and error ellipses
// of its points, which copies of a distance were not used, and the summary.
void ApplyResult(CNetwork& network, const PlanarResult& result);
// The adjusted heights, MH, which copies of a line were not used, and the
// summary.
void ApplyResult(CNetwork& network, const LevellingResult& result);

}  // namespace varo
