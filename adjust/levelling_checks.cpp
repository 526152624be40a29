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

ObservationChecks LevellingSystem::CheckObservations(const Settings& settings, std::vector<std::size_t>* lines) const {
  ObservationChecks checks;
  checks.sigma0 = LevellingSigma0Mm(settings);
  checks.m0 = summary_.m0 * kMillimetresPerMetre;
  checks.redundancy = summary_.redundancy;
  if (!outcome_ || outcome_->ending == Ending::kUnsolvable) return checks;

  std::vector<PlacedCheck> atStation;
  std::vector<std::size_t> order;
  checks.observations.reserve(static_cast<std::size_t>(summary_.observations));
  for (int k = 0; k < static_cast<int>(points_.size()); ++k) {
    atStation.clear();
    for (const auto& kind : kinds_) kind->CheckAt(*this, k, checks.sigma0, atStation);
    AppendInPlaceOrder(atStation, order, checks.observations);
    if (lines != nullptr)
      for (const std::size_t i : order) lines->push_back(atStation[i].place);
  }
  CompleteChecks(checks, settings);
  return checks;
}

}  // namespace varo
