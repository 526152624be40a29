// SPDX-License-Identifier: Apache-2.0
#include "adjust/control_points.h"

#include <cstddef>
#include <limits>
#include <unordered_map>
#include <utility>

#include "adjust/planar_system.h"

namespace varo {

namespace {

constexpr double kCentimetresPerMetre = 100.0;
constexpr double kMillimetresPerCentimetre = 10.0;
// After every sight of the station in its list of checks.
constexpr std::size_t kAfterTheSights = std::numeric_limits<std::size_t>::max();

class ControlPoints final : public PlanarKind {
 public:
  ControlPoints(const CNetwork& network, const std::vector<WeightedPoint>& weighted)
      : sigmaDirection_(network.sigmaDirection) {
    for (const WeightedPoint& w : weighted) byStation_.emplace(w.station, w);
  }

  // A point's own X and Y are in the pattern already.
  void CoupleAt(const PlanarSystem&, int, int, SparsePatternBuilder&) const override {}

  void AddAt(const PlanarSystem& system, int k, ObservationRows& rows, bool) override {
    // Room reused from station to station, one per thread that forms.
    thread_local std::vector<RowEntry> row;
    ForEachCoordinate(system, k, row, [&](const Coordinate& c) {
      rows.AddRow(row, Weight(c.sigmaMetres), c.computedMinusGiven * kCentimetresPerMetre);
    });
  }

  void CheckAt(const PlanarSystem& system, int k, std::vector<PlacedCheck>& checks) const override {
    const CStation& station = system.StationOf(k);
    // Room reused from station to station, one per thread that checks.
    thread_local struct {
      std::vector<RowEntry> row;
      std::vector<double> block;
    } room;
    ForEachCoordinate(system, k, room.row, [&](const Coordinate& c) {
      const double weightCm = Weight(c.sigmaMetres);
      const PlanarSystem::Propagated propagated = system.Propagate(room.row, weightCm, k, k, room.block);
      ObservationCheck check;
      check.station = station.name;
      check.target = station.name;
      check.kind = c.kind;
      check.residual = c.computedMinusGiven * kCentimetresPerMetre * kMillimetresPerCentimetre;
      check.standardError = c.sigmaMetres * kCentimetresPerMetre * kMillimetresPerCentimetre;
      PlanarSystem::PutMillimetreTerms(check, weightCm, propagated);
      checks.push_back({kAfterTheSights, std::move(check)});
    });
  }

 private:
  struct Coordinate {
    CheckedKind kind;
    double computedMinusGiven;  // m
    double sigmaMetres;
  };

  // Each weighted coordinate of point k, its row written into row.
  template <typename Visit>
  void ForEachCoordinate(const PlanarSystem& system, int k, std::vector<RowEntry>& row, Visit&& visit) const {
    if (!system.HasUnknowns(k)) return;
    const CStation& station = system.StationOf(k);
    const auto found = byStation_.find(station.index);
    if (found == byStation_.end() || !station.isKnownXY) return;
    const WeightedPoint& w = found->second;
    if (w.sigmaX > 0) {
      row.clear();
      system.WriteCoefficients(k, 1.0, 0.0, row);
      visit(Coordinate{CheckedKind::kControlX, system.WorkingX(k) - station.given.x, w.sigmaX});
    }
    if (w.sigmaY > 0) {
      row.clear();
      system.WriteCoefficients(k, 0.0, 1.0, row);
      visit(Coordinate{CheckedKind::kControlY, system.WorkingY(k) - station.given.y, w.sigmaY});
    }
  }

  // The direction's a-priori error over the coordinate's (cm), squared:
  // directions have the unit weight.
  double Weight(double sigmaMetres) const {
    const double ratio = sigmaDirection_ / (sigmaMetres * kCentimetresPerMetre);
    return ratio * ratio;
  }

  double sigmaDirection_;
  std::unordered_map<std::size_t, WeightedPoint> byStation_;
};

}  // namespace

std::unique_ptr<PlanarKind> MakeControlPoints(const CNetwork& network, const std::vector<WeightedPoint>& weighted) {
  return std::make_unique<ControlPoints>(network, weighted);
}

}  // namespace varo
