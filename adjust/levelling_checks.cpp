// SPDX-License-Identifier: Apache-2.0
// The checks of the levelling network's lines after its adjustment.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "adjust/levelling_system.h"

namespace varo {

namespace {
constexpr double kMillimetresPerMetre = 1000.0;
}  // namespace

ObservationChecks LevellingSystem::CheckObservations(const Settings& settings) const {
  ObservationChecks checks;
  checks.sigma0 = StandardErrorPerKmMm(settings.levellingGrade);
  checks.m0 = summary_.m0 * kMillimetresPerMetre;
  checks.redundancy = summary_.redundancy;
  if (!outcome_ || outcome_->ending == Ending::kUnsolvable) return checks;

  auto column = [&](int k) { return k - knownCount_; };
  // Q(i, j) of two stations, zero where either is known.
  auto q = [&](int i, int j) { return i < knownCount_ || j < knownCount_ ? 0.0 : Cofactor(column(i), column(j)); };
  for (int k = 0; k < static_cast<int>(points_.size()); ++k) {
    const CStation& from = *points_[k].station;
    for (std::size_t i = 0; i < from.levellings.size(); ++i) {
      const CObservation& o = from.levellings[i];
      const int to = targets_[lineStarts_[k] + i];
      if (to == kNotHeighted || to == k) continue;
      if ((held_[from.index] && held_[o.target->index]) || supersededLines_[lineStarts_[k] + i] || !(o.distance > 0)) continue;
      // The row is −1 at the start, +1 at the end: a Q aᵀ of each end.
      const double qFrom = q(k, to) - q(k, k);
      const double qTo = q(to, to) - q(to, k);
      ObservationCheck c;
      // From the end the line was entered at, where its height difference,
      // and so its residual, has the opposite sign to this copy's.
      c.station = o.enteredAtTarget ? o.target->name : from.name;
      c.target = o.enteredAtTarget ? from.name : o.target->name;
      c.kind = CheckedKind::kHeightDifference;
      const double residualHere = (points_[to].h - points_[k].h - o.direction) * kMillimetresPerMetre;
      c.residual = o.enteredAtTarget ? -residualHere : residualHere;
      c.weight = 1.0 / o.distance;
      c.standardError = checks.sigma0 * std::sqrt(o.distance);
      c.cofactor = o.distance - (qTo - qFrom);
      c.shiftPerBias = c.weight * std::max(std::fabs(qFrom), std::fabs(qTo));
      checks.observations.push_back(c);
    }
  }
  CompleteChecks(checks, settings);
  return checks;
}

}  // namespace varo
