// SPDX-License-Identifier: Apache-2.0
#include "app/variance_components.h"

#include <cmath>

#include "app/steps.h"

namespace varo {

namespace {

const VarianceComponent* ComponentOf(const std::vector<VarianceComponent>& components, const CheckedKind& kind) {
  for (const VarianceComponent& c : components)
    if (c.kind == kind) return &c;
  return nullptr;
}

// The factor a round scales a kind's standard errors by; 1 where the
// kind is absent or its factor cannot be told.
double Factor(const std::vector<VarianceComponent>& components, const CheckedKind& kind) {
  const VarianceComponent* c = ComponentOf(components, kind);
  return c != nullptr && std::isfinite(c->factor) && c->factor > 0 ? c->factor : 1.0;
}

}  // namespace

VarianceRefinement RefinePlanarVariances(const CNetwork& network, MessageSink& messages, const Settings& settings,
                                         const Feedback& feedback) {
  VarianceRefinement refinement;
  CNetwork copy = network.Clone();
  DiscardingSink quiet;
  for (int round = 0; round < kVarianceRounds; ++round) {
    if (feedback.IsCancelled()) {
      refinement.outcome = Outcome::Failure(Ending::kCancelled);
      return refinement;
    }
    const Adjustment<PlanarResult> adjustment =
        AdjustPlanar(copy, round == 0 ? messages : quiet, settings, SolverPath::kBySize, feedback);
    refinement.outcome = adjustment.outcome;
    if (!adjustment.outcome.Done()) return refinement;
    const ObservationChecks& checks = adjustment.result->checks;
    refinement.rounds.push_back(
        {copy.sigmaDirection, copy.sigmaDistConst, copy.sigmaDistPpm, checks.m0, checks.components});
    feedback.Report({.count = round + 1});
    const double directions = Factor(checks.components, CheckedKind::kDirection);
    const double distances = Factor(checks.components, CheckedKind::kDistance);
    if (std::fabs(directions - 1.0) <= kVarianceFactorTolerance &&
        std::fabs(distances - 1.0) <= kVarianceFactorTolerance) {
      refinement.converged = true;
      return refinement;
    }
    copy.sigmaDirection *= std::sqrt(directions);
    copy.sigmaDistConst *= std::sqrt(distances);
    copy.sigmaDistPpm *= std::sqrt(distances);
  }
  return refinement;
}

}  // namespace varo
