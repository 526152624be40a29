// SPDX-License-Identifier: Apache-2.0
#include "adjust/approx_refinement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "adjust/approx_geometry.h"
#include "core/angles.h"
#include "core/distance_precision.h"
#include "sparse/graph_elimination_order.h"
#include "sparse/sparse_normals.h"
#include "sparse/sparse_solver.h"
#include "sparse/thread_runs.h"

namespace varo {

namespace {

// Orient, adjust: this many times. The traversal's orientations are good
// to the noise of the readings that carried them; a second round, oriented
// on the adjusted positions, leaves the approximations a fraction of a
// metre off even across tens of thousands of points, well within the reach
// of the adjustment's own iteration.
constexpr int kRounds = 2;
// Every unknown station is also held to where it is with this share of an
// average line's weight: too little to move a station that lines fix, and
// enough to give one that they do not (a part without a known station) a
// position and the system a solution.
constexpr double kHoldShare = 1e-9;
// Fallbacks when the file's a-priori precision is missing.
constexpr double kDefaultDistanceMetres = 0.003;
constexpr double kMetresPerCentimetre = 0.01;
constexpr double kDefaultDirectionRadians = 1.5 / kSecondsPerRadian;
// From this many stations the analysis is made beside the adding of the lines.
constexpr std::size_t kAnalysedBesideUnknowns = 2000;

// A line with a direction and a distance, seen from the station that read it.
struct DifferenceLine {
  const CStation* from;
  const CObservation* observation;
  int fromUnknown;  // index of the unknown, or −1 for a known station
  int toUnknown;
  double distance;
  double weight;  // 1 / m²
};

class Refinement {
 public:
  explicit Refinement(CNetwork& network) : network_(network) {
    for (CStation& s : network.Stations()) {
      if (!s.hasApproxXY || s.isKnownXY) continue;
      unknownOf_.emplace(&s, static_cast<int>(unknowns_.size()));
      unknowns_.push_back(&s);
    }
    const double sigmaDirection = network.sigmaDirection > 0 && std::isfinite(network.sigmaDirection)
                                      ? network.sigmaDirection / kSecondsPerRadian
                                      : kDefaultDirectionRadians;
    for (const CStation& s : network.Stations()) {
      if (!s.hasApproxXY) continue;
      for (const CObservation& o : s.directions) {
        if (!IsDirectionToAnother(s, o) || !o.target->hasApproxXY) continue;
        const int from = Unknown(s);
        const int to = Unknown(*o.target);
        if (from < 0 && to < 0) continue;
        const double d = LineDistance(s, o);
        if (!(d > 0)) continue;
        const double sigmaDistance = DistanceSigma(d);
        // Along the line the distance's error, across it the set's: taken
        // alike in every direction.
        const double variance = sigmaDistance * sigmaDistance + d * d * 2 * sigmaDirection * sigmaDirection;
        lines_.push_back({&s, &o, from, to, d, 1.0 / variance});
      }
    }
  }

  bool Empty() const { return unknowns_.empty() || lines_.empty(); }

  void Run(const Feedback& feedback) {
    // The order and the symbolic analysis read only the pattern: a large
    // system has them made on a second thread while the lines are added.
    SparseNormals normals = Pattern();
    std::optional<SparseNormalSolver> analysed;
    const bool beside = unknowns_.size() >= kAnalysedBesideUnknowns;
    RunThreads(beside ? 2 : 1, [&](int part) {
      if (part == 0) AddLines(normals);
      if (part == 1 || !beside) analysed.emplace(normals, GraphEliminationOrder(normals));
    });
    SparseNormalSolver& solver = *analysed;
    const std::size_t size = unknowns_.size();
    std::vector<double> rhsX(size), rhsY(size), dx(size), dy(size);
    const StopAsked stop = [&feedback] { return feedback.IsCancelled(); };
    for (int round = 0; round < kRounds; ++round) {
      if (feedback.IsCancelled() || !RightHandSides(rhsX, rhsY)) return;
      if (round == 0) {
        if (solver.Solve(normals, rhsX, dx, 0.0, stop).unsolvableColumn || feedback.IsCancelled()) return;
        solver.SolveAgain(rhsY, dy, 0.0);
      } else {
        // X and Y from the same factor, each on a thread of its own.
        RunThreads(beside ? 2 : 1, [&](int part) {
          if (part == 0) solver.SolveAgain(rhsX, dx, 0.0);
          if (part == 1 || !beside) solver.SolveAgain(rhsY, dy, 0.0);
        });
      }
      for (std::size_t k = 0; k < unknowns_.size(); ++k) {
        if (!std::isfinite(dx[k]) || !std::isfinite(dy[k])) return;
      }
      for (std::size_t k = 0; k < unknowns_.size(); ++k)
        unknowns_[k]->coord.SetXY(unknowns_[k]->coord.x + dx[k], unknowns_[k]->coord.y + dy[k]);
    }
  }

 private:
  int Unknown(const CStation& s) const {
    const auto found = unknownOf_.find(&s);
    return found == unknownOf_.end() ? -1 : found->second;
  }

  double DistanceSigma(double d) const {
    const double sigma =
        DistanceStandardErrorCm(d, network_.sigmaDistConst, network_.sigmaDistPpm) * kMetresPerCentimetre;
    return sigma > 0 && std::isfinite(sigma) ? sigma : kDefaultDistanceMetres;
  }

  // Known stations are held at their given coordinates.
  static std::optional<std::pair<double, double>> Position(const CStation& s) {
    if (!s.hasApproxXY) return std::nullopt;
    if (s.isKnownXY) return std::make_pair(s.given.x, s.given.y);
    return std::make_pair(s.coord.x, s.coord.y);
  }

  // N of the corrections: each line joins its two ends with its weight;
  // the hold keeps N positive definite. The pattern, then the values.
  SparseNormals Pattern() const {
    SparsePatternBuilder pattern(static_cast<int>(unknowns_.size()), 1);
    std::vector<int> ends;
    for (const DifferenceLine& line : lines_) {
      ends.clear();
      if (line.fromUnknown >= 0) ends.push_back(line.fromUnknown);
      if (line.toUnknown >= 0) ends.push_back(line.toUnknown);
      pattern.Couple(ends);
    }
    return pattern.Build();
  }

  void AddLines(SparseNormals& normals) const {
    std::vector<RowEntry> row;
    std::vector<double> ignored(unknowns_.size());
    double totalWeight = 0.0;
    for (const DifferenceLine& line : lines_) {
      row.clear();
      if (line.fromUnknown >= 0) row.push_back({line.fromUnknown, -1.0});
      if (line.toUnknown >= 0) row.push_back({line.toUnknown, 1.0});
      AddSparseNormalRow(normals, ignored, row, line.weight, 0.0);
      totalWeight += line.weight;
    }
    const double hold = kHoldShare * totalWeight / static_cast<double>(lines_.size());
    for (int k = 0; k < static_cast<int>(unknowns_.size()); ++k)
      normals.values[SparseElementIndex(normals, k, k)] += hold;
  }

  // W of the corrections (N·x + W = 0) from the misclosures of the lines at
  // the current positions, each set oriented on them. False when no set
  // can be oriented.
  bool RightHandSides(std::vector<double>& rhsX, std::vector<double>& rhsY) const {
    std::fill(rhsX.begin(), rhsX.end(), 0.0);
    std::fill(rhsY.begin(), rhsY.end(), 0.0);
    const CStation* oriented = nullptr;
    std::optional<double> z;
    bool any = false;
    for (const DifferenceLine& line : lines_) {
      if (line.from != oriented) {
        oriented = line.from;
        z = SetOrientation(*line.from, Position);
      }
      if (!z) continue;
      any = true;
      const auto from = *Position(*line.from);
      const auto to = *Position(*line.observation->target);
      const double azimuth = *z + line.observation->direction;
      // Observed minus computed difference of the line.
      const double mx = line.distance * std::cos(azimuth) - (to.first - from.first);
      const double my = line.distance * std::sin(azimuth) - (to.second - from.second);
      if (line.toUnknown >= 0) {
        rhsX[line.toUnknown] -= line.weight * mx;
        rhsY[line.toUnknown] -= line.weight * my;
      }
      if (line.fromUnknown >= 0) {
        rhsX[line.fromUnknown] += line.weight * mx;
        rhsY[line.fromUnknown] += line.weight * my;
      }
    }
    return any;
  }

  CNetwork& network_;
  std::vector<CStation*> unknowns_;
  std::unordered_map<const CStation*, int> unknownOf_;
  std::vector<DifferenceLine> lines_;  // grouped by the station that read them
};

}  // namespace

void RefineApproxCoordinates(CNetwork& network, const Feedback& feedback) {
  Refinement refinement(network);
  if (!refinement.Empty()) refinement.Run(feedback);
}

}  // namespace varo
