// SPDX-License-Identifier: Apache-2.0
#include "app/spatial_steps.h"

#include <memory>
#include <utility>

#include "adjust/spatial_system.h"

namespace varo {

Adjustment<SpatialResult> AdjustSpatial(const CNetwork& network, MessageSink& messages, const Settings& settings,
                                        const Feedback& feedback) {
  SpatialSystem system(network, messages, settings);
  Outcome outcome = system.Solve(messages, feedback);
  return {std::move(outcome), std::make_shared<const SpatialResult>(system.Result(feedback))};
}

}  // namespace varo
