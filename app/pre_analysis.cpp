// SPDX-License-Identifier: Apache-2.0
#include "app/pre_analysis.h"

#include <memory>

#include "adjust/planar_system.h"

namespace varo {

Adjustment<PlanarResult> PreAnalysePlanar(const CNetwork& network, MessageSink& messages, const Settings& settings) {
  PlanarSystem system(network, messages, SolverPath::kBySize, DefaultPlanarKinds(), PlanarDatumOf(network, settings));
  system.PlanOnly();
  const Outcome outcome = system.Solve(messages);
  auto result = std::make_shared<const PlanarResult>(system.Result(settings));
  return {outcome, std::move(result)};
}

}  // namespace varo
