#include "adjust/planar_solution.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "adjust/adjust_messages.h"
#include "adjust/normal_storage.h"
#include "adjust/packed_solver.h"
#include "adjust/planar_columns.h"
#include "adjust/planar_elimination_order.h"
#include "adjust/point_precision.h"
#include "adjust/sparse_solver.h"

namespace varo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMetresPerCentimetre = 0.01;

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

}  // namespace

void SolvePlanar(CNetwork& network, MessageSink& messages) {
  const int n = PlanarUnknownCount(network);
  const int knownOffset = network.knownOffset;
  const int redundancy = network.directionCount - network.setCount + network.secondaryCount - n;
  network.planarSummary = {.adjusted = true,
                           .m0 = kNaN,
                           .redundancy = redundancy,
                           .unknowns = n + network.setCount,
                           .observations = network.directionCount + network.secondaryCount};

  // The sparse solver leaves Q on the pattern of N at once; the packed one
  // inverts after the corrections are applied, its solution sharing workRow
  // with the inversion's scratch.
  const bool sparse = HoldsSparseNormals(network);
  if (sparse && network.sparseNormals.incomplete) {  // said when the normals were built
    MarkUnsolved(network);
    network.MoveKnownXYFirst();
    return;
  }
  const ReductionResult reduction =
      sparse ? SolveSparseNormals(network.sparseNormals, network.normalRhs, network.workRow, network.pllPlanar,
                                  PlanarEliminationOrder(network))
             : SolveNormals(network.normalMatrix, network.normalRhs, network.workRow, n, network.pllPlanar);
  if (reduction.unsolvableColumn != 0) {
    const CStation* owner = OwnerOfColumn(network, reduction.unsolvableColumn);
    messages.Show(adjust_messages::PlanarUnsolvable(owner != nullptr ? owner->name : ""));
    MarkUnsolved(network);
    network.MoveKnownXYFirst();
    return;
  }

  const std::vector<double>& x = network.workRow;
  for (CStation& s : network.Stations()) {
    if (!HasPlanarUnknowns(s)) continue;
    s.coord.x += kMetresPerCentimetre * x[PlanarXColumn(s, knownOffset)];
    s.coord.y += kMetresPerCentimetre * x[PlanarYColumn(s, knownOffset)];
  }

  double m0 = kNaN;
  if (redundancy > 0) {
    // Exact data can leave [pvv] a rounding error below zero.
    m0 = std::sqrt(std::max(reduction.pvv, 0.0) / redundancy);
  } else {
    messages.Show(adjust_messages::kPlanarNoRedundancy);
  }
  network.sigmaDirection = m0;
  network.planarSummary.m0 = m0;

  if (!sparse) InvertReducedNormals(network.normalMatrix, network.workRow, n);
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
