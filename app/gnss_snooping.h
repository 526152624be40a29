// SPDX-License-Identifier: Apache-2.0
#pragma once
// Data snooping of a GNSS network by whole vectors: the baseline whose
// vector test is largest among those flagged is left out and the network
// adjusted again, until nothing is flagged or a tenth of the redundancy is
// used up (app/snooping.h, whose ends it shares). It works on a copy.
#include "adjust/solver_path.h"
#include "app/snooping.h"
#include "core/datum.h"
#include "core/gnss_result.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/settings.h"

namespace varo {

// What a left-out vector is in LeftOut::kind; LeftOut::w holds its vector
// test T when it was left out.
inline constexpr CheckedKind kBaselineVectorCheck{TextId::kKindBaseline, ""};

SnoopingResult<GnssResult> SnoopGnssVectors(const CNetwork& network, MessageSink& messages, const Datum& datum = {},
                                            const Settings& settings = {}, SolverPath path = SolverPath::kBySize);

}  // namespace varo
