/*
 * Solves the horizontal network by repeated linearisation, starting from normal equations that are
 * already formed. Each pass solves for corrections in centimetres, leaves them in workRow, adds
 * them to the station coordinates and forms the equations again there, until the largest movement
 * is small enough or the passes run out. The last factorisation is then inverted in place, and its
 * cofactors, scaled by m0, give the precision of each adjusted point. A singular system or an
 * incomplete sparse pattern ends the work early, with NaN in place of the unknown stations'
 * results.
 */
#include "adjust/planar_solution.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "adjust/adjust_messages.h"
#include "adjust/normal_storage.h"
#include "adjust/packed_solver.h"
#include "adjust/planar_columns.h"
#include "adjust/planar_elimination_order.h"
#include "adjust/planar_normals.h"
#include "adjust/point_precision.h"
#include "adjust/sparse_solver.h"
#include "core/number_text.h"

namespace varo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMetresPerCentimetre = 0.01;

// Columns count from 1: with knownOffset 2, the station with seqNo 5 owns columns 5 and 6. A
// column beyond the coordinates belongs to no station and gives null, which the caller turns into
// an empty name.
const CStation* OwnerOfColumn(CNetwork& network, int column) {
  for (const CStation& s : network.Stations()) {
    if (!HasPlanarUnknowns(s)) continue;
    if (PlanarXColumn(s, network.knownOffset) == column || PlanarYColumn(s, network.knownOffset) == column)
      return &s;
  }
  return nullptr;
}

// No unique solution: nothing of the unknown stations can be told.
void MarkUnsolved(CNetwork& network) {
  MarkCofactorsUnsolved(network);
  std::fill(network.workRow.begin(), network.workRow.end(), kNaN);
  network.sigmaDirection = kNaN;
  for (CStation& s : network.Stations()) {
    if (!HasPlanarUnknowns(s)) continue;
    s.coord.SetXY(kNaN, kNaN);
    s.mp = s.ellipseE = s.ellipseF = s.ellipseAzimuth = kNaN;
  }
}

// One solution of the normal equations in whichever storage holds them.
// The sparse solver analyses the pattern once and factorises into the same
// memory at every iteration.
class PlanarStep {
 public:
  explicit PlanarStep(CNetwork& network) : network_(network), sparse_(HoldsSparseNormals(network)) {}

  ReductionResult Solve() {
    if (!sparse_)
      return SolveNormals(network_.normalMatrix, network_.normalRhs, network_.workRow,
                          PlanarUnknownCount(network_), network_.pllPlanar);
    // Built at the first call and kept, because rebuilding the normals changes their values but
    // not their pattern.
    if (!solver_) solver_.emplace(network_.sparseNormals, PlanarEliminationOrder(network_));
    return solver_->Solve(network_.sparseNormals, network_.normalRhs, network_.workRow, network_.pllPlanar);
  }

  // Q = N⁻¹ of the last solution, in place of N.
  void Invert() {
    // Needs an earlier Solve, with no rebuild between: the sparse branch uses the solver made
    // there, the packed one the matrix it reduced.
    if (sparse_) {
      solver_->PutInverse(network_.sparseNormals);
    } else {
      InvertReducedNormals(network_.normalMatrix, network_.workRow, PlanarUnknownCount(network_));
    }
  }

 private:
  CNetwork& network_;
  bool sparse_;
  std::optional<SparseNormalSolver> solver_;
};

// The station stays null when no point moved at all.
struct LargestCorrection {
  double metres = 0.0;  // how far a point moved; NaN when a correction is not finite
  const CStation* station = nullptr;
};

// Applies the solution in workRow to the coordinates.
LargestCorrection ApplyCorrections(CNetwork& network) {
  const std::vector<double>& x = network.workRow;
  LargestCorrection largest;
  for (CStation& s : network.Stations()) {
    if (!HasPlanarUnknowns(s)) continue;
    const double dx = kMetresPerCentimetre * x[PlanarXColumn(s, network.knownOffset)];
    const double dy = kMetresPerCentimetre * x[PlanarYColumn(s, network.knownOffset)];
    s.coord.x += dx;
    s.coord.y += dy;
    const double moved = std::hypot(dx, dy);
    // The negated comparison also lets a NaN movement in, which a plain "greater than" would miss;
    // the second test then keeps that first NaN station from being replaced.
    if (!(moved <= largest.metres) && !std::isnan(largest.metres)) largest = {moved, &s};
  }
  return largest;
}

}  // namespace

void SolvePlanar(CNetwork& network, MessageSink& messages) {
  const int n = PlanarUnknownCount(network);
  const int knownOffset = network.knownOffset;
  // Each set costs one orientation unknown: 12 directions in 4 sets, 5 distances and 3 new
  // stations give 12 − 4 + 5 − 6 = 7.
  const int redundancy = network.directionCount - network.setCount + network.secondaryCount - n;
  network.planarSummary = {.adjusted = true,
                           .m0 = kNaN,
                           .redundancy = redundancy,
                           .unknowns = n + network.setCount,
                           .observations = network.directionCount + network.secondaryCount};

  int iterations = 0;
  // No unique solution: nothing of the unknown stations is presented.
  auto giveUp = [&](const std::string& message) {
    if (!message.empty()) messages.Show(message);
    MarkUnsolved(network);
    network.planarSummary.iterations = iterations;
    network.MoveKnownXYFirst();
  };
  // A row the sparse pattern could not hold was said when the normals were
  // built.
  if (HoldsSparseNormals(network) && network.sparseNormals.incomplete) return giveUp("");

  PlanarStep step(network);
  ReductionResult reduction;
  LargestCorrection largest;
  while (true) {
    reduction = step.Solve();
    ++iterations;
    // Zero means solved, since no column has that number.
    if (reduction.unsolvableColumn != 0) {
      const CStation* owner = OwnerOfColumn(network, reduction.unsolvableColumn);
      return giveUp(adjust_messages::PlanarUnsolvable(owner != nullptr ? owner->name : ""));
    }
    largest = ApplyCorrections(network);
    // A correction that is not finite stops the loop at once, as new equations at such coordinates
    // would be useless. Leaving before the rebuild also keeps the factorisation that Invert needs.
    if (largest.metres < kPlanarConvergenceMetres || !std::isfinite(largest.metres) ||
        iterations == kPlanarMaxIterations)
      break;
    RebuildPlanarNormals(network);
    if (HoldsSparseNormals(network) && network.sparseNormals.incomplete)
      return giveUp(adjust_messages::kNormalPatternMiss);
  }
  // False for NaN too. Without convergence the last solution is still kept and its precision
  // computed, after a message.
  const bool converged = largest.metres < kPlanarConvergenceMetres;
  network.planarSummary.iterations = iterations;
  network.planarSummary.converged = converged;
  if (!converged)
    messages.Show(adjust_messages::PlanarNotConverged(
        iterations, largest.station != nullptr ? largest.station->name : "", Fixed3(largest.metres)));

  double m0 = kNaN;
  // With no redundancy m0 stays NaN, while the coordinates keep their corrections.
  if (redundancy > 0) {
    // Exact data can leave [pvv] a rounding error below zero.
    m0 = std::sqrt(std::max(reduction.pvv, 0.0) / redundancy);
  } else {
    messages.Show(adjust_messages::kPlanarNoRedundancy);
  }
  // Must wait until the last rebuild is done: the distance weights are formed from sigmaDirection,
  // so replacing the a-priori value earlier would change them between passes.
  network.sigmaDirection = m0;
  network.planarSummary.m0 = m0;

  step.Invert();
  for (CStation& s : network.Stations()) {
    if (!HasPlanarUnknowns(s)) continue;
    const int kx = PlanarXColumn(s, knownOffset);
    const int ky = PlanarYColumn(s, knownOffset);
    const PointPrecision precision = ComputePointPrecision(
        m0, CofactorElement(network, kx, kx), CofactorElement(network, ky, ky), CofactorElement(network, ky, kx));
    s.mp = precision.mpMetres;
    s.ellipseE = precision.semiMajorCm;
    s.ellipseF = precision.semiMinorCm;
    s.ellipseAzimuth = precision.azimuth;
  }
  network.MoveKnownXYFirst();
}

}  // namespace varo
