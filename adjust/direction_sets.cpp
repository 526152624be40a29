// SPDX-License-Identifier: Apache-2.0
#include "adjust/direction_sets.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "adjust/adjust_messages.h"
#include "adjust/planar_system.h"
#include "adjust/planar_terms.h"
#include "core/angles.h"

namespace varo {

using namespace planar_terms;

namespace {

// Adds value to the row's coefficient of column, which it may not hold yet.
void AddCoefficient(std::vector<RowEntry>& row, int column, double value) {
  const auto at = std::find_if(row.begin(), row.end(), [&](const RowEntry& e) { return e.column == column; });
  if (at == row.end()) row.push_back({column, value});
  else at->coefficient += value;
}

class DirectionSets final : public PlanarKind {
 public:
  explicit DirectionSets(double sigmaDirection) : sigmaDirection_(sigmaDirection) {}

  bool HasSetAt(const PlanarSystem& system, int k) const override {
    bool any = false;
    system.ForEachSight(k,
                        [&](const CObservation& o, int to, std::size_t) { any = any || IsUsable(system, k, o, to); });
    return any;
  }

  void CoupleAt(const PlanarSystem& system, int k, int setNode, SparsePatternBuilder& pattern) const override {
    if (setNode < 0) return;
    system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
      if (!IsUsable(system, k, o, to)) return;
      nodes_.assign({setNode});
      if (system.HasUnknowns(k)) nodes_.push_back(system.NodeOf(k));
      if (system.HasUnknowns(to)) nodes_.push_back(system.NodeOf(to));
      pattern.Couple(nodes_);
    });
  }

  void AddAt(const PlanarSystem& system, int k, ObservationRows& rows, bool first) override {
    if (first) NoteCoincidentLines(system, k);
    if (!HasSetAt(system, k)) return;
    const double z0 = MeanOrientation(system, k);
    rows.BeginSet();
    double total = 0.0;
    int count = 0;
    // Room reused from station to station, one per thread that forms.
    thread_local std::vector<RowEntry> row;
    system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
      if (!IsUsable(system, k, o, to)) return;
      const PlanarSystem::LineGeometry line = system.Geometry(k, to);
      WriteRow(system, k, to, line, row);
      const double l = DirectionConstantTerm(line.azimuth, z0, o.direction);
      total += l;
      rows.AddSetRow(row, l);
      ++count;
    });
    // Schreiber's reduced sum equation eliminates the orientation unknown
    // (the sparse storage keeps it instead).
    rows.EndSet(-1.0 / count, total);
  }

  void Tell(MessageSink& messages) const override {
    if (!coincidentLines_.empty()) messages.Show(adjust_messages::CoincidentLines(coincidentLines_));
  }

  void CheckAt(const PlanarSystem& system, int k, std::vector<PlacedCheck>& checks) const override;

 private:
  // A direction enters the set only when one was read and its target is
  // located apart from the station; a distance alone is no direction.
  static bool IsUsable(const PlanarSystem& system, int from, const CObservation& o, int to) {
    return !o.noDirection && to != PlanarSystem::kNotLocated && system.IsApart(from, to);
  }

  static void WriteRow(const PlanarSystem& system, int k, int to, const PlanarSystem::LineGeometry& line,
                       std::vector<RowEntry>& row) {
    const DirectionCoefficients a = DirectionCoefficientsOf(line.azimuth, line.lengthMetres);
    row.clear();
    system.WriteCoefficients(k, a.x, a.y, row);
    system.WriteCoefficients(to, -a.x, -a.y, row);
  }

  // Mean orientation of the set over every usable direction.
  static double MeanOrientation(const PlanarSystem& system, int k) {
    return planar_terms::MeanOrientation([&](auto take) {
      system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
        if (IsUsable(system, k, o, to)) take(system.Geometry(k, to).azimuth - o.direction);
      });
    });
  }

  // Lines between two stations at the same place give no finite equation:
  // each is named once, whichever end it was met at.
  void NoteCoincidentLines(const PlanarSystem& system, int k) {
    const CStation& station = system.StationOf(k);
    system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
      if (to == PlanarSystem::kNotLocated || system.IsApart(k, to)) return;
      const auto sameLine = [&](const std::pair<std::string, std::string>& line) {
        return (line.first == station.name && line.second == o.target->name) ||
               (line.first == o.target->name && line.second == station.name);
      };
      if (std::none_of(coincidentLines_.begin(), coincidentLines_.end(), sameLine))
        coincidentLines_.emplace_back(station.name, o.target->name);
    });
  }

  double sigmaDirection_;
  std::vector<std::pair<std::string, std::string>> coincidentLines_;
  mutable std::vector<int> nodes_;
};

// Room the checks reuse from station to station, one per thread that checks.
struct DirectionCheckRoom {
  std::vector<RowEntry> row;
  std::vector<RowEntry> meanRow;
  std::vector<double> block;
};

// The sparse storage keeps each set's orientation as an unknown, after the
// coordinates; the packed one reduced it away, so there a direction's row
// is centred on its set's mean row and its own cofactor is 1 − 1/n.
void DirectionSets::CheckAt(const PlanarSystem& system, int k, std::vector<PlacedCheck>& checks) const {
  if (!HasSetAt(system, k)) return;
  const bool sparse = system.IsSparse();
  const CStation& station = system.StationOf(k);
  const double z0 = MeanOrientation(system, k);
  double meanTerm = 0.0;
  int setSize = 0;
  thread_local DirectionCheckRoom room;
  std::vector<RowEntry>& row = room.row;
  std::vector<RowEntry>& meanRow = room.meanRow;
  meanRow.clear();
  system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
    if (!IsUsable(system, k, o, to)) return;
    const PlanarSystem::LineGeometry line = system.Geometry(k, to);
    meanTerm += DirectionConstantTerm(line.azimuth, z0, o.direction);
    ++setSize;
    if (sparse) return;  // the orientation is an unknown there: no mean row
    WriteRow(system, k, to, line, row);
    for (const RowEntry& e : row) AddCoefficient(meanRow, e.column, e.coefficient);
  });
  meanTerm /= setSize;
  for (RowEntry& m : meanRow) m.coefficient /= setSize;

  system.ForEachSight(k, [&](const CObservation& o, int to, std::size_t sight) {
    if (!IsUsable(system, k, o, to)) return;
    const PlanarSystem::LineGeometry line = system.Geometry(k, to);
    WriteRow(system, k, to, line, row);
    double ownCofactor = 1.0;
    if (sparse) {
      row.push_back({system.OrientationColumn(k), -1.0});
    } else {
      for (const RowEntry& m : meanRow) AddCoefficient(row, m.column, -m.coefficient);
      ownCofactor -= 1.0 / setSize;
    }
    ObservationCheck c;
    c.station = station.name;
    c.target = o.target->name;
    c.kind = CheckedKind::kDirection;
    // The set's orientation is the mean of azimuth minus reading, so each
    // residual is its term less the set's mean term.
    c.residual = DirectionConstantTerm(line.azimuth, z0, o.direction) - meanTerm;
    c.standardError = sigmaDirection_;
    c.weight = 1.0;
    const PlanarSystem::Propagated propagated = system.Propagate(row, c.weight, k, to, room.block);
    c.cofactor = ownCofactor - propagated.aQa;
    c.shiftPerBias = propagated.shiftPerBiasMm;
    checks.push_back({sight, std::move(c)});
  });
}

}  // namespace

std::unique_ptr<PlanarKind> MakeDirectionSets(const CNetwork& network) {
  return std::make_unique<DirectionSets>(network.sigmaDirection);
}

}  // namespace varo
