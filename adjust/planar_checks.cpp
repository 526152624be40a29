// SPDX-License-Identifier: Apache-2.0
// The checks of the horizontal network's observations after its adjustment.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "adjust/planar_system.h"

namespace varo {

namespace {
constexpr double kMillimetresPerCentimetre = 10.0;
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

  std::vector<PlacedCheck> atStation;
  std::vector<std::size_t> order;
  checks.observations.reserve(static_cast<std::size_t>(summary_.observations));
  const int count = static_cast<int>(points_.size());
  for (int k = 0; k < count; ++k) {
    if (feedback.IsCancelled()) return checks;
    atStation.clear();
    for (const auto& kind : kinds_) kind->CheckAt(*this, k, atStation);
    AppendInPlaceOrder(atStation, order, checks.observations);
  }
  CompleteChecks(checks, settings);
  return checks;
}

}  // namespace varo
