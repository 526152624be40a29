#pragma once
// Solution of the horizontal network: coordinate corrections, unit-weight
// standard error m0, point standard errors MP and standard error ellipses.
#include "core/message_sink.h"
#include "core/network.h"

namespace varo {

// The adjustment is not linear: the observation equations are linearised at
// the approximate coordinates, and a solution that moves a point by more
// than kPlanarConvergenceMetres is followed by another, linearised at the
// corrected coordinates (Gauss–Newton), up to kPlanarMaxIterations
// solutions. m0 and the precision come from the last one.
//
// A tenth of a millimetre, a tenth of the last printed digit. What a step
// of size δ leaves uncorrected is of the order δ·(δ + v)/L, for residuals v
// and lines of length L: after a step of 0.1 mm on lines of ten metres and
// more, less than a micrometre, so the printed coordinates are final.
inline constexpr double kPlanarConvergenceMetres = 1e-4;
// From approximations metres off, three or four solutions converge; a
// network that needs more than this is not converging.
inline constexpr int kPlanarMaxIterations = 10;

// After BuildPlanarNormals: corrects coord of every located station that is
// not known, iterating as above, stores m0 (″) in sigmaDirection, leaves Q = N⁻¹ in normalMatrix
// (or, built sparse, Q on the pattern of N in sparseNormals),
// fills mp (m), ellipseE, ellipseF (cm) and ellipseAzimuth, writes
// planarSummary and reorders the list known-first. Without redundancy the
// coordinates are corrected but m0 and the precision are NaN; when the
// normal equations cannot be solved the results of every unknown station are
// NaN. Either case is told in one message, as is an iteration that does not
// converge (the summary tells it, and how many solutions were made). Run
// once per network.
void SolvePlanar(CNetwork& network, MessageSink& messages);

}  // namespace varo
