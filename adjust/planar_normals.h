#pragma once
// Normal equations of the horizontal network by indirect observations. The
// unknowns are corrections (cm) to the approximate X and Y of every located
// station that is not known; directions (″) are observed in sets, one set per
// station, whose orientation unknown the packed build eliminates by the
// reduced sum equation and the sparse build keeps as an unknown of its own;
// distances enter as separate observations weighted by the a-priori
// precision.
#include "adjust/solver_path.h"
#include "core/message_sink.h"
#include "core/network.h"

namespace varo {

// Numbers the located stations (known-first), fills normalMatrix and
// normalRhs, and counts directionCount, setCount, secondaryCount,
// locatedCount and knownXYCount (= located known stations) for the
// redundancy. Of a distance stored at both ends only the first met is used:
// the other is set to 0 for good. Observations to stations that are not
// located give no equation. Observations between two stations with the same
// approximate position give no finite equation; they are left out and named
// in one message. Run once per network. The path chooses the storage:
// normalMatrix (packed) or sparseNormals; SolvePlanar follows it.
void BuildPlanarNormals(CNetwork& network, MessageSink& messages, SolverPath path = SolverPath::kBySize);

// Forms the normal equations again at the current coordinates, in the
// storage, numbering and (sparse) pattern of the last BuildPlanarNormals:
// the next step of the iterated adjustment. The same observations take part;
// no message is shown again.
void RebuildPlanarNormals(CNetwork& network);

}  // namespace varo
