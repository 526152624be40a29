// The checks of the horizontal network's observations after its adjustment.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "adjust/distance_precision.h"
#include "adjust/planar_system.h"
#include "adjust/planar_terms.h"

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

// a Q aᵀ over the row's columns.
double PlanarSystem::QuadraticForm(const std::vector<RowEntry>& row) const {
  double sum = 0.0;
  for (const RowEntry& i : row)
    for (const RowEntry& j : row) sum += i.coefficient * j.coefficient * Cofactor(i.column, j.column);
  return sum;
}

// An error ∇ in the observation moves the unknowns by Q aᵀ p ∇. Of the
// stations at the ends of the line, the larger horizontal shift per unit
// of ∇, in millimetres.
double PlanarSystem::ShiftPerBias(const std::vector<RowEntry>& row, double weight, int from, int to) const {
  double largest = 0.0;
  for (const int k : {from, to}) {
    if (!HasUnknowns(k)) continue;
    double dx = 0.0;
    double dy = 0.0;
    for (const RowEntry& j : row) {
      dx += Cofactor(XColumn(k), j.column) * j.coefficient;
      dy += Cofactor(XColumn(k) + 1, j.column) * j.coefficient;
    }
    largest = std::max(largest, weight * std::hypot(dx, dy) * kMillimetresPerCentimetre);
  }
  return largest;
}

ObservationChecks PlanarSystem::CheckObservations() const {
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
  const int count = static_cast<int>(points_.size());
  for (int k = 0; k < count; ++k) {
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
        const DirectionCoefficients a = DirectionCoefficientsOf(line.azimuth, line.lengthMetres);
        row.clear();
        WriteCoefficients(k, a.x, a.y, row);
        WriteCoefficients(to, -a.x, -a.y, row);
        for (const RowEntry& e : row) AddCoefficient(meanRow, e.column, e.coefficient);
        ++setSize;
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
        c.station = &station;
        c.target = o.target;
        c.kind = CheckedKind::kDirection;
        // The set's orientation is the mean of azimuth minus reading, so
        // each residual is its term less the set's mean term.
        c.residual = DirectionConstantTerm(line.azimuth, z0, o.direction) - meanTerm;
        c.standardError = sigmaDirection_;
        c.weight = 1.0;
        c.cofactor = ownCofactor - QuadraticForm(row);
        c.shiftPerBias = ShiftPerBias(row, c.weight, k, to);
        checks.observations.push_back(c);
      }
      if (to == kNotLocated) return;
      const CStation& target = *o.target;
      if ((station.isKnownXY && target.isKnownXY) || o.distance == 0.0 || supersededDistances_[sight]) return;
      const LineGeometry line = Geometry(k, to);
      if (line.lengthMetres == 0.0) return;
      const double c0 = std::cos(line.azimuth);
      const double s0 = std::sin(line.azimuth);
      row.clear();
      WriteCoefficients(k, -c0, -s0, row);
      WriteCoefficients(to, c0, s0, row);
      const double sigmaCm = DistanceStandardErrorCm(line.lengthMetres, sigmaDistConst_, sigmaDistPpm_);
      const double ratio = sigmaDirection_ / sigmaCm;
      ObservationCheck c;
      c.station = &station;
      c.target = o.target;
      c.kind = CheckedKind::kDistance;
      c.residual = (line.lengthMetres - o.distance) * kCentimetresPerMetre * kMillimetresPerCentimetre;
      c.standardError = sigmaCm * kMillimetresPerCentimetre;
      // The equations are in centimetres, the check in millimetres: q_vv
      // grows by the square of the factor, the weight shrinks by it, r stays.
      const double weightCm = ratio * ratio;
      c.cofactor = (1.0 / weightCm - QuadraticForm(row)) * kSquareMillimetresPerSquareCentimetre;
      c.weight = weightCm / kSquareMillimetresPerSquareCentimetre;
      c.shiftPerBias = ShiftPerBias(row, weightCm, k, to) / kMillimetresPerCentimetre;
      checks.observations.push_back(c);
    });
  }
  CompleteChecks(checks);
  return checks;
}

}  // namespace varo
