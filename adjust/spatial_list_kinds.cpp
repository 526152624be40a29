// SPDX-License-Identifier: Apache-2.0
// The stations' lists in the 3D adjustment: direction sets with their
// orientation unknowns, and horizontal distances, each a row in X and Y
// alone, as in the planar adjustment (adjust/planar_terms.h).
#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "adjust/planar_terms.h"
#include "adjust/spatial_kind.h"
#include "adjust/spatial_system.h"
#include "core/trig_observation.h"

namespace varo {

using namespace planar_terms;

namespace {

constexpr double kMillimetresPerCentimetre = 10.0;
constexpr double kSquareMillimetresPerSquareCentimetre = 100.0;

void CoupleEnds(const SpatialSystem& system, int setNode, int k, int to, SparsePatternBuilder& pattern) {
  thread_local std::vector<int> nodes;
  nodes.clear();
  if (setNode >= 0) nodes.push_back(setNode);
  if (system.NodeOf(k) >= 0) nodes.push_back(system.NodeOf(k));
  if (system.NodeOf(to) >= 0) nodes.push_back(system.NodeOf(to));
  if (!nodes.empty()) pattern.Couple(nodes);
}

class SpatialDirections final : public SpatialKind {
 public:
  explicit SpatialDirections(double sigmaDirection) : sigmaDirection_(sigmaDirection) {}

  bool HasSetAt(const SpatialSystem& system, int k) const override {
    bool any = false;
    system.ForEachSight(k,
                        [&](const CObservation& o, int to, std::size_t) { any = any || IsUsable(system, k, o, to); });
    return any;
  }

  void CoupleAt(const SpatialSystem& system, int k, SparsePatternBuilder& pattern) const override {
    system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
      if (IsUsable(system, k, o, to)) CoupleEnds(system, system.SetNodeOf(k), k, to, pattern);
    });
  }

  void AddAt(const SpatialSystem& system, int k, ObservationRows& rows) const override {
    if (system.SetNodeOf(k) < 0) return;
    const double z0 = Orientation(system, k);
    rows.BeginSet();
    double total = 0.0;
    int count = 0;
    thread_local std::vector<RowEntry> row;
    system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
      if (!IsUsable(system, k, o, to)) return;
      const SpatialSystem::Horizontal line = system.HorizontalLine(k, to);
      WriteRow(system, k, to, line, row);
      const double l = DirectionConstantTerm(line.azimuth, z0, o.direction);
      total += l;
      rows.AddSetRow(row, l);
      ++count;
    });
    rows.EndSet(-1.0 / count, total);
  }

  // The orientation is an unknown of its own: each residual is its term
  // less the set's mean term, the orientation's estimate.
  void CheckAt(const SpatialSystem& system, int k, std::vector<PlacedCheck>& checks) const override {
    if (system.SetNodeOf(k) < 0) return;
    const double z0 = Orientation(system, k);
    double meanTerm = 0.0;
    int count = 0;
    system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
      if (!IsUsable(system, k, o, to)) return;
      meanTerm += DirectionConstantTerm(system.HorizontalLine(k, to).azimuth, z0, o.direction);
      ++count;
    });
    meanTerm /= count;
    thread_local std::vector<RowEntry> row;
    system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t sight) {
      if (!IsUsable(system, k, o, to)) return;
      const SpatialSystem::Horizontal line = system.HorizontalLine(k, to);
      WriteRow(system, k, to, line, row);
      row.push_back({system.OrientationColumn(k), -1.0});
      ObservationCheck c;
      c.station = system.StationOf(k).name;
      c.target = o.target->name;
      c.kind = CheckedKind::kDirection;
      c.residual = DirectionConstantTerm(line.azimuth, z0, o.direction) - meanTerm;
      c.standardError = sigmaDirection_;
      c.weight = 1.0;
      const SpatialSystem::Propagated propagated = system.Propagate(row, 1.0, k, to);
      c.cofactor = 1.0 - propagated.aQa;
      c.shiftPerBias = propagated.shiftPerBiasMm;
      checks.push_back({sight, std::move(c)});
    });
  }

 private:
  static bool IsUsable(const SpatialSystem& system, int k, const CObservation& o, int to) {
    return !o.noDirection && to != SpatialSystem::kNotTaking && system.IsApart(k, to);
  }

  static void WriteRow(const SpatialSystem& system, int k, int to, const SpatialSystem::Horizontal& line,
                       std::vector<RowEntry>& row) {
    const DirectionCoefficients a = DirectionCoefficientsOf(line.azimuth, line.metres);
    row.clear();
    system.WriteCoefficients(k, a.x, a.y, 0.0, row);
    system.WriteCoefficients(to, -a.x, -a.y, 0.0, row);
  }

  static double Orientation(const SpatialSystem& system, int k) {
    return MeanOrientation([&](auto take) {
      system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
        if (IsUsable(system, k, o, to)) take(system.HorizontalLine(k, to).azimuth - o.direction);
      });
    });
  }

  double sigmaDirection_;
};

// A line's distance stored at both ends enters once, from the end met
// first; one between two points held in plan tells nothing. A horizontal
// distance of a pointing that has a slope distance (the same station and
// target) is that slope distance reduced, no measurement of its own: the
// slope distance enters instead.
class SpatialDistances final : public SpatialKind {
 public:
  explicit SpatialDistances(const CNetwork& network) {
    for (const Observation& o : network.Observations())
      if (o.active && o.kind == kSlopeDistanceKind && IsUsablePointing(o)) slopes_.insert({o.station, o.target});
  }

  void Prepare(const SpatialSystem& system) override {
    std::set<std::pair<std::size_t, std::size_t>> lines;
    enters_.resize(static_cast<std::size_t>(system.PointCount()));
    for (int k = 0; k < system.PointCount(); ++k) {
      std::vector<char>& enters = enters_[static_cast<std::size_t>(k)];
      system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
        bool usable = o.distance != 0.0 && to != SpatialSystem::kNotTaking && system.IsApart(k, to) &&
                      (system.XColumn(k) >= 0 || system.XColumn(to) >= 0);
        if (usable) {
          const std::size_t a = system.StationOf(k).index, b = o.target->index;
          const std::pair<std::size_t, std::size_t> pointing = o.enteredAtTarget ? std::pair{b, a} : std::pair{a, b};
          usable = !slopes_.count(pointing) && lines.insert({std::min(a, b), std::max(a, b)}).second;
        }
        enters.push_back(usable ? 1 : 0);
      });
    }
  }

  void CoupleAt(const SpatialSystem& system, int k, SparsePatternBuilder& pattern) const override {
    system.ForEachSight(k, [&](const CObservation&, int to, std::size_t sight) {
      if (Enters(k, sight)) CoupleEnds(system, -1, k, to, pattern);
    });
  }

  void AddAt(const SpatialSystem& system, int k, ObservationRows& rows) const override {
    thread_local std::vector<RowEntry> row;
    system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t sight) {
      if (!Enters(k, sight)) return;
      const SpatialSystem::Horizontal line = system.HorizontalLine(k, to);
      WriteRow(system, k, to, line, row);
      rows.AddRow(row, Weight(system, line.metres), (line.metres - o.distance) * kCentimetresPerMetre);
    });
  }

  void CheckAt(const SpatialSystem& system, int k, std::vector<PlacedCheck>& checks) const override {
    thread_local std::vector<RowEntry> row;
    system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t sight) {
      if (!Enters(k, sight)) return;
      const SpatialSystem::Horizontal line = system.HorizontalLine(k, to);
      WriteRow(system, k, to, line, row);
      const double weightCm = Weight(system, line.metres);
      const SpatialSystem::Propagated propagated = system.Propagate(row, weightCm, k, to);
      ObservationCheck c;
      const std::string& here = system.StationOf(k).name;
      c.station = o.enteredAtTarget ? o.target->name : here;
      c.target = o.enteredAtTarget ? here : o.target->name;
      c.kind = CheckedKind::kDistance;
      c.residual = (line.metres - o.distance) * kCentimetresPerMetre * kMillimetresPerCentimetre;
      c.standardError = system.DistanceSigmaCm(line.metres) * kMillimetresPerCentimetre;
      c.cofactor = (1.0 / weightCm - propagated.aQa) * kSquareMillimetresPerSquareCentimetre;
      c.weight = weightCm / kSquareMillimetresPerSquareCentimetre;
      c.shiftPerBias = propagated.shiftPerBiasMm / kMillimetresPerCentimetre;
      checks.push_back({sight, std::move(c)});
    });
  }

 private:
  bool Enters(int k, std::size_t sight) const { return enters_[static_cast<std::size_t>(k)][sight] != 0; }

  static void WriteRow(const SpatialSystem& system, int k, int to, const SpatialSystem::Horizontal& line,
                       std::vector<RowEntry>& row) {
    const double c = std::cos(line.azimuth);
    const double s = std::sin(line.azimuth);
    row.clear();
    system.WriteCoefficients(k, -c, -s, 0.0, row);
    system.WriteCoefficients(to, c, s, 0.0, row);
  }

  static double Weight(const SpatialSystem& system, double metres) {
    const double ratio = system.SigmaDirection() / system.DistanceSigmaCm(metres);
    return ratio * ratio;
  }

  std::set<std::pair<std::size_t, std::size_t>> slopes_;  // (station, target) of the slope distances
  std::vector<std::vector<char>> enters_;                 // per point, per sight
};

}  // namespace

std::unique_ptr<SpatialKind> MakeSpatialDirections(const CNetwork& network) {
  return std::make_unique<SpatialDirections>(network.sigmaDirection);
}
std::unique_ptr<SpatialKind> MakeSpatialDistances(const CNetwork& network) {
  return std::make_unique<SpatialDistances>(network);
}

}  // namespace varo
