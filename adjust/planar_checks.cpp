// SPDX-License-Identifier: Apache-2.0
// The checks of the horizontal network's observations after its adjustment.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "adjust/planar_system.h"
#include "adjust/planar_terms.h"
#include "core/distance_precision.h"

namespace varo {

using namespace planar_terms;

namespace {
constexpr double kMillimetresPerCentimetre = 10.0;
constexpr double kSquareMillimetresPerSquareCentimetre = 100.0;

// Adds value to the row's coefficient of column, which it may not hold yet.
void AddCoefficient(std::vector<RowEntry>& row, int column, double value) {
  const auto at = std::find_if(row.begin(), row.end(), [&](const RowEntry& e) { return e.column == column; });
  if (at == row.end())
    row.push_back({column, value});
  else
    at->coefficient += value;
}
}  // namespace

// Q among the row's columns is gathered once (each element of the stored
// triangle is a search in its column); a Q aᵀ and the shift come from it.
// An error ∇ in the observation moves the unknowns by Q aᵀ p ∇: of the
// stations at the ends of the line, the larger horizontal shift per unit of
// ∇, in millimetres. Both ends' columns are in the row when they have any.
PlanarSystem::Propagated PlanarSystem::Propagate(const std::vector<RowEntry>& row, double weight, int from, int to,
                                                 std::vector<double>& block) const {
  const std::size_t n = row.size();
  block.resize(n * n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j <= i; ++j) block[i * n + j] = block[j * n + i] = Cofactor(row[i].column, row[j].column);
  auto qa = [&](std::size_t i) {  // (Q aᵀ)ᵢ
    double sum = 0.0;
    for (std::size_t j = 0; j < n; ++j) sum += block[i * n + j] * row[j].coefficient;
    return sum;
  };
  Propagated result{0.0, 0.0};
  for (std::size_t i = 0; i < n; ++i) result.aQa += row[i].coefficient * qa(i);
  for (const int k : {from, to}) {
    if (!HasUnknowns(k)) continue;
    const auto x = std::find_if(row.begin(), row.end(), [&](const RowEntry& e) { return e.column == XColumn(k); });
    const auto y = std::find_if(row.begin(), row.end(), [&](const RowEntry& e) { return e.column == XColumn(k) + 1; });
    if (x == row.end() || y == row.end()) continue;
    const double dx = qa(static_cast<std::size_t>(x - row.begin()));
    const double dy = qa(static_cast<std::size_t>(y - row.begin()));
    result.shiftPerBiasMm = std::max(result.shiftPerBiasMm, weight * std::hypot(dx, dy) * kMillimetresPerCentimetre);
  }
  return result;
}

ObservationChecks PlanarSystem::CheckObservations(const Settings& settings, const Feedback& feedback) const {
  ObservationChecks checks;
  checks.sigma0 = sigmaDirection_;
  checks.m0 = summary_.m0;
  checks.redundancy = summary_.redundancy;
  if (!outcome_ || outcome_->ending == Ending::kUnsolvable) return checks;

  // The sparse storage keeps each set's orientation as an unknown, after
  // the coordinates; the packed one reduced it away, so there a direction's
  // row is centred on its set's mean row and its own cofactor is 1 − 1/n.
  std::vector<int> orientationColumn(points_.size(), -1);
  if (sparse_) {
    const int first = SparseUnknownCount(*sparse_) - static_cast<int>(sparse_->orientationOwners.size());
    for (std::size_t set = 0; set < sparse_->orientationOwners.size(); ++set)
      orientationColumn[static_cast<std::size_t>(sparse_->orientationOwners[set])] = first + static_cast<int>(set);
  }

  std::vector<RowEntry> row;
  std::vector<RowEntry> meanRow;
  std::vector<double> block;
  const int count = static_cast<int>(points_.size());
  for (int k = 0; k < count; ++k) {
    if (feedback.IsCancelled()) return checks;
    const CStation& station = *points_[k].station;
    if (station.directions.empty()) continue;
    const bool hasSet = HasOrientationUnknown(k);
    double z0 = 0.0;
    double meanTerm = 0.0;
    int setSize = 0;
    meanRow.clear();
    if (hasSet) {
      z0 = MeanOrientation(k);
      ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
        if (!IsUsable(k, o, to)) return;
        const LineGeometry line = Geometry(k, to);
        meanTerm += DirectionConstantTerm(line.azimuth, z0, o.direction);
        ++setSize;
        if (sparse_) return;  // the orientation is an unknown there: no mean row
        const DirectionCoefficients a = DirectionCoefficientsOf(line.azimuth, line.lengthMetres);
        row.clear();
        WriteCoefficients(k, a.x, a.y, row);
        WriteCoefficients(to, -a.x, -a.y, row);
        for (const RowEntry& e : row) AddCoefficient(meanRow, e.column, e.coefficient);
      });
      meanTerm /= setSize;
      for (RowEntry& m : meanRow) m.coefficient /= setSize;
    }

    ForEachSight(k, [&](const CObservation& o, int to, std::size_t sight) {
      if (hasSet && IsUsable(k, o, to)) {
        const LineGeometry line = Geometry(k, to);
        const DirectionCoefficients a = DirectionCoefficientsOf(line.azimuth, line.lengthMetres);
        row.clear();
        WriteCoefficients(k, a.x, a.y, row);
        WriteCoefficients(to, -a.x, -a.y, row);
        double ownCofactor = 1.0;
        if (sparse_) {
          row.push_back({orientationColumn[static_cast<std::size_t>(k)], -1.0});
        } else {
          for (const RowEntry& m : meanRow) AddCoefficient(row, m.column, -m.coefficient);
          ownCofactor -= 1.0 / setSize;
        }
        ObservationCheck c;
        c.station = station.name;
        c.target = o.target->name;
        c.kind = CheckedKind::kDirection;
        // The set's orientation is the mean of azimuth minus reading, so
        // each residual is its term less the set's mean term.
        c.residual = DirectionConstantTerm(line.azimuth, z0, o.direction) - meanTerm;
        c.standardError = sigmaDirection_;
        c.weight = 1.0;
        const Propagated propagated = Propagate(row, c.weight, k, to, block);
        c.cofactor = ownCofactor - propagated.aQa;
        c.shiftPerBias = propagated.shiftPerBiasMm;
        checks.observations.push_back(c);
      }
      if (to == kNotLocated) return;
      const CStation& target = *o.target;
      if ((station.isKnownXY && target.isKnownXY) || o.distance == 0.0 || supersededDistances_[sight]) return;
      const LineGeometry line = Geometry(k, to);
      if (line.lengthMetres == 0.0) return;
      WriteDistanceRow(k, to, line, row);
      const double sigmaCm = DistanceStandardErrorCm(line.lengthMetres, sigmaDistConst_, sigmaDistPpm_);
      ObservationCheck c;
      // From the end the distance was entered at; its residual is the same.
      c.station = o.enteredAtTarget ? target.name : station.name;
      c.target = o.enteredAtTarget ? station.name : target.name;
      c.kind = CheckedKind::kDistance;
      c.residual = (line.lengthMetres - o.distance) * kCentimetresPerMetre * kMillimetresPerCentimetre;
      c.standardError = sigmaCm * kMillimetresPerCentimetre;
      // The equations are in centimetres, the check in millimetres: q_vv
      // grows by the square of the factor, the weight shrinks by it, r stays.
      const double weightCm = DistanceWeight(line.lengthMetres);
      const Propagated propagated = Propagate(row, weightCm, k, to, block);
      c.cofactor = (1.0 / weightCm - propagated.aQa) * kSquareMillimetresPerSquareCentimetre;
      c.weight = weightCm / kSquareMillimetresPerSquareCentimetre;
      c.shiftPerBias = propagated.shiftPerBiasMm / kMillimetresPerCentimetre;
      checks.observations.push_back(c);
    });
  }
  CompleteChecks(checks, settings);
  return checks;
}

}  // namespace varo
