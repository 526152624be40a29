#pragma once
// Levelling adjustment by indirect observations: one unknown per heighted
// station that is not known (its height correction, m), one observation per
// levelled line weighted by the reciprocal of its length.
#include "adjust/solver_path.h"
#include "core/message_sink.h"
#include "core/network.h"

namespace varo {

// Numbers the heighted stations (known-height-first) and fills normalMatrix
// and normalRhs. Of a line stored at both ends only the first met is used:
// the other's height difference is set to 0 for good. A height difference
// of exactly 0 means "not to be used". Lines without a positive length can
// carry no weight; they are left out and named in one message. Run once per
// network, after ComputeApproxHeights. The path chooses the storage:
// normalMatrix (packed) or sparseNormals; SolveLevelling follows it.
void BuildLevellingNormals(CNetwork& network, MessageSink& messages, SolverPath path = SolverPath::kBySize);

// Corrects the heights, computes m0 (m per unit length of line) and mh (m)
// of every heighted station that is not known, and writes levellingSummary.
// Without redundancy the heights are corrected, m0 and mh are NaN and the
// user is told; when the normal equations cannot be solved the heights and
// mh of every unknown station are NaN and the user is told which station.
void SolveLevelling(CNetwork& network, MessageSink& messages);

}  // namespace varo
