#pragma once
// Solution of the horizontal network: coordinate corrections, unit-weight
// standard error m0, point standard errors MP and standard error ellipses.
#include "core/message_sink.h"
#include "core/network.h"

namespace varo {

// After BuildPlanarNormals: corrects coord of every located station that is
// not known, stores m0 (″) in sigmaDirection, leaves Q = N⁻¹ in normalMatrix
// (or, built sparse, Q on the pattern of N in sparseNormals),
// fills mp (m), ellipseE, ellipseF (cm) and ellipseAzimuth, writes
// planarSummary and reorders the list known-first. Without redundancy the
// coordinates are corrected but m0 and the precision are NaN; when the
// normal equations cannot be solved the results of every unknown station are
// NaN. Either case is told in one message. Run once per network.
void SolvePlanar(CNetwork& network, MessageSink& messages);

}  // namespace varo
