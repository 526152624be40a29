// SPDX-License-Identifier: Apache-2.0
#include "adjust/height_differences.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "adjust/adjust_messages.h"
#include "adjust/levelling_system.h"

namespace varo {

namespace {

constexpr double kMillimetresPerMetre = 1000.0;

class HeightDifferences final : public LevellingKind {
 public:
  // A line joins the unknowns of its two ends.
  void CoupleAt(const LevellingSystem& system, int k, SparsePatternBuilder& pattern) const override {
    if (!system.HasUnknowns(k)) return;
    system.ForEachLine(k, [&](const CObservation&, int to, std::size_t) {
      if (to == LevellingSystem::kNotHeighted || !system.HasUnknowns(to)) return;
      const int nodes[] = {system.Column(k), system.Column(to)};
      pattern.Couple(nodes);
    });
  }

  void AddAt(const LevellingSystem& system, int k, ObservationRows& rows) override {
    if (superseded_.empty()) superseded_.assign(system.LineCount(), false);
    const CStation& from = system.StationOf(k);
    system.ForEachLine(k, [&](const CObservation& o, int to, std::size_t line) {
      if (to == LevellingSystem::kNotHeighted) return;
      const CStation& target = *o.target;
      if ((system.IsHeld(from) && system.IsHeld(target)) || superseded_[line]) return;
      if (&target == &from) {  // fixes nothing but would weigh as a fix of the point
        linesToItself_.emplace_back(from.name, target.name);
        return;
      }
      // The same line stored at the other end is not used again.
      const std::size_t back = system.BackLine(k, to);
      if (back != static_cast<std::size_t>(-1)) superseded_[back] = true;
      if (!(o.distance > 0)) {
        linesWithoutLength_.emplace_back(from.name, target.name);
        return;
      }
      row_.clear();
      if (system.HasUnknowns(k)) SetCoefficient(row_, system.Column(k), -1.0);
      if (system.HasUnknowns(to)) SetCoefficient(row_, system.Column(to), 1.0);
      const double l = system.Height(to) - system.Height(k) - o.direction;
      rows.AddRow(row_, system.LineWeightFactor(line) / o.distance, l);
    });
  }

  void Tell(MessageSink& messages) const override {
    if (!linesToItself_.empty()) messages.Show(adjust_messages::LevellingLinesToItself(linesToItself_));
    if (!linesWithoutLength_.empty()) messages.Show(adjust_messages::LevellingLinesWithoutLength(linesWithoutLength_));
  }

  void CheckAt(const LevellingSystem& system, int k, double sigma0, std::vector<PlacedCheck>& checks) const override {
    // Q(i, j) of two stations, zero where either has no unknown.
    auto q = [&](int i, int j) {
      return system.HasUnknowns(i) && system.HasUnknowns(j) ? system.Cofactor(system.Column(i), system.Column(j)) : 0.0;
    };
    const CStation& from = system.StationOf(k);
    system.ForEachLine(k, [&](const CObservation& o, int to, std::size_t line) {
      if (to == LevellingSystem::kNotHeighted || to == k) return;
      if ((system.IsHeld(from) && system.IsHeld(*o.target)) || superseded_[line] || !(o.distance > 0)) return;
      // The row is −1 at the start, +1 at the end: a Q aᵀ of each end.
      const double qFrom = q(k, to) - q(k, k);
      const double qTo = q(to, to) - q(to, k);
      ObservationCheck c;
      // From the end the line was entered at, where its height difference,
      // and so its residual, has the opposite sign to this copy's.
      c.station = o.enteredAtTarget ? o.target->name : from.name;
      c.target = o.enteredAtTarget ? from.name : o.target->name;
      c.kind = CheckedKind::kHeightDifference;
      const double residualHere = (system.Height(to) - system.Height(k) - o.direction) * kMillimetresPerMetre;
      c.residual = o.enteredAtTarget ? -residualHere : residualHere;
      // A line reweighted by f weighs as one of length L/f.
      const double length = o.distance / system.LineWeightFactor(line);
      c.weight = 1.0 / length;
      c.standardError = sigma0 * std::sqrt(length);
      c.cofactor = length - (qTo - qFrom);
      c.shiftPerBias = c.weight * std::max(std::fabs(qFrom), std::fabs(qTo));
      checks.push_back({line, std::move(c)});
    });
  }

  void AddToResult(const LevellingSystem& system, LevellingResult& result) const override {
    if (superseded_.empty()) return;
    for (int k = 0; k < system.PointCount(); ++k) {
      const CStation& s = system.StationOf(k);
      system.ForEachLine(k, [&](const CObservation& o, int, std::size_t line) {
        if (superseded_[line]) result.unusedLines.push_back({s.index, o.target->index});
      });
    }
  }

 private:
  // Per line (LevellingSystem::ForEachLine's numbers): not used, the line
  // having been met from its other end first.
  std::vector<bool> superseded_;
  adjust_messages::LineNames linesWithoutLength_;
  adjust_messages::LineNames linesToItself_;
  std::vector<RowEntry> row_;
};

}  // namespace

std::unique_ptr<LevellingKind> MakeHeightDifferences(const CNetwork&) { return std::make_unique<HeightDifferences>(); }

std::vector<LevellingKindMaker> DefaultLevellingKinds() { return {MakeHeightDifferences}; }

}  // namespace varo
