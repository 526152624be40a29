#include "adjust/levelling_adjustment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "adjust/adjust_messages.h"
#include "adjust/normal_accumulator.h"
#include "adjust/graph_elimination_order.h"
#include "adjust/normal_storage.h"
#include "adjust/packed_solver.h"
#include "adjust/sparse_normals.h"
#include "adjust/sparse_solver.h"

namespace varo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Stations that own a column: heighted and not known. The list is
// known-height-first, so number i owns column i − KH.
bool HasHeightUnknown(const CStation& s) { return s.hasApproxH && !s.isKnownH; }
int HeightColumn(const CStation& s, int knownHeighted) { return s.seqNo - knownHeighted; }
int HeightUnknownCount(const CNetwork& network) { return network.heightedCount - network.knownHCount; }

// Counts the heighted stations and the station sets, leaves knownHCount
// counting the heighted known stations and numbers the heighted stations.
void NumberUnknowns(CNetwork& network) {
  network.pllLevelling = 0.0;
  network.setCount = 0;
  int heightedKnown = 0;
  for (CStation& s : network.Stations()) {
    if (!s.hasApproxH) continue;
    ++network.heightedCount;
    if (!s.levellings.empty()) ++network.setCount;
    if (s.isKnownH) ++heightedKnown;
  }
  // The readers' count of known heights, less those without an approximate
  // height; counted here so that the columns always fit the arrays.
  network.knownHCount = heightedKnown;
  network.secondaryCount = 0;

  int seqNo = 0;
  for (CStation& s : network.Stations())
    if (s.hasApproxH) s.seqNo = ++seqNo;
}

// The pattern of N: a line joins the unknowns of its two ends.
SparseNormals LevellingPattern(CNetwork& network) {
  const int knownHeighted = network.knownHCount;
  SparsePatternBuilder pattern(HeightUnknownCount(network), 1);
  for (CStation& from : network.Stations()) {
    if (!HasHeightUnknown(from)) continue;
    for (const CObservation& o : from.levellings) {
      if (!HasHeightUnknown(*o.target)) continue;
      const int blocks[] = {HeightColumn(from, knownHeighted) - 1, HeightColumn(*o.target, knownHeighted) - 1};
      pattern.Couple(blocks);
    }
  }
  return pattern.Build();
}

const CStation* OwnerOfColumn(CNetwork& network, int column) {
  for (const CStation& s : network.Stations())
    if (HasHeightUnknown(s) && HeightColumn(s, network.knownHCount) == column) return &s;
  return nullptr;
}

}  // namespace

void BuildLevellingNormals(CNetwork& network, MessageSink& messages, SolverPath path) {
  network.MoveKnownHFirst();
  NumberUnknowns(network);
  const int u = HeightUnknownCount(network);
  const int knownHeighted = network.knownHCount;
  const bool sparse = UsesSparse(path, u);
  AllocateNormals(network, u, sparse, /*withSetSumRow=*/false);
  if (sparse) network.sparseNormals = LevellingPattern(network);
  PackedNormalAccumulator packed(network, u);
  SparseNormalAccumulator spread(network);
  NormalAccumulator& normals = sparse ? static_cast<NormalAccumulator&>(spread) : packed;

  adjust_messages::LineNames linesWithoutLength;
  adjust_messages::LineNames linesToItself;
  std::vector<RowEntry> row;
  for (CStation& from : network.Stations()) {
    if (!from.hasApproxH) continue;
    for (CObservation& o : from.levellings) {
      CStation& to = *o.target;
      if (!to.hasApproxH) continue;
      if ((from.isKnownH && to.isKnownH) || o.reverseUsed) continue;
      if (&to == &from) {  // fixes nothing but would weigh as a fix of the point
        linesToItself.emplace_back(from.name, to.name);
        continue;
      }
      to.ClearReverseHeightDifference(&from);  // the same line stored at the other end is not used again
      if (!(o.distance > 0)) {
        linesWithoutLength.emplace_back(from.name, to.name);
        continue;
      }
      row.clear();
      if (HasHeightUnknown(from)) SetCoefficient(row, HeightColumn(from, knownHeighted), -1.0);
      if (HasHeightUnknown(to)) SetCoefficient(row, HeightColumn(to, knownHeighted), 1.0);
      const double l = to.coord.h - from.coord.h - o.direction;
      const double p = 1.0 / o.distance;
      normals.AddRow(row, p, l);
      ++network.secondaryCount;
      network.pllLevelling += p * l * l;
    }
  }
  if (!linesToItself.empty()) messages.Show(adjust_messages::LevellingLinesToItself(linesToItself));
  if (!linesWithoutLength.empty())
    messages.Show(adjust_messages::LevellingLinesWithoutLength(linesWithoutLength));
  if (sparse && spread.PatternMissed()) messages.Show(adjust_messages::kNormalPatternMiss);
}

void SolveLevelling(CNetwork& network, MessageSink& messages) {
  const int u = HeightUnknownCount(network);
  const int knownHeighted = network.knownHCount;
  const int redundancy = network.secondaryCount - u;
  network.levellingSummary = {.adjusted = true,
                              .m0 = kNaN,
                              .redundancy = redundancy,
                              .unknowns = u,
                              .observations = network.secondaryCount};

  // The sparse solver leaves Q at once; the packed one inverts after the
  // corrections are applied, its solution sharing workRow with the scratch.
  const bool sparse = HoldsSparseNormals(network);
  if (sparse && network.sparseNormals.incomplete) {  // said when the normals were built
    MarkCofactorsUnsolved(network);
    for (CStation& s : network.Stations())
      if (HasHeightUnknown(s)) s.coord.h = s.mh = kNaN;
    return;
  }
  const ReductionResult reduction =
      sparse ? SolveSparseNormals(network.sparseNormals, network.normalRhs, network.workRow, network.pllLevelling,
                                  GraphEliminationOrder(network.sparseNormals))
             : SolveNormals(network.normalMatrix, network.normalRhs, network.workRow, u, network.pllLevelling);
  if (reduction.unsolvableColumn != 0) {
    const CStation* owner = OwnerOfColumn(network, reduction.unsolvableColumn);
    messages.Show(adjust_messages::LevellingUnsolvable(owner != nullptr ? owner->name : ""));
    MarkCofactorsUnsolved(network);
    std::fill(network.workRow.begin(), network.workRow.end(), kNaN);
    for (CStation& s : network.Stations())
      if (HasHeightUnknown(s)) s.coord.h = s.mh = kNaN;
    return;
  }

  for (CStation& s : network.Stations())
    if (HasHeightUnknown(s)) s.coord.h += network.workRow[HeightColumn(s, knownHeighted)];

  double m0 = kNaN;
  if (redundancy > 0) {
    // Exact data can leave [pvv] a rounding error below zero.
    m0 = std::sqrt(std::max(reduction.pvv, 0.0) / redundancy);
  } else {
    messages.Show(adjust_messages::kLevellingNoRedundancy);
  }
  network.levellingSummary.m0 = m0;

  if (!sparse) InvertReducedNormals(network.normalMatrix, network.workRow, u);
  for (CStation& s : network.Stations()) {
    if (!HasHeightUnknown(s)) continue;
    const int k = HeightColumn(s, knownHeighted);
    s.mh = m0 * std::sqrt(CofactorElement(network, k, k));
  }
}

}  // namespace varo
