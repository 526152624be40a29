// SPDX-License-Identifier: Apache-2.0
#pragma once
// One adjustment from start to end, for the tests: the system formed from
// the network and solved, its result, and the network as the outputs show
// it with that result.
#include <memory>
#include <type_traits>
#include <utility>

#include "adjust/solver_path.h"
#include "core/adjusted_network.h"
#include "core/adjustment_result.h"
#include "core/feedback.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/settings.h"

namespace varo {

// What AdjustNetwork made: the system, kept for what its test looks at, its
// result, and the view of the network with it.
template <typename System>
struct NetworkAdjustment {
  using Result = std::decay_t<decltype(std::declval<System&>().Result(Settings{}, NoFeedback()))>;

  std::shared_ptr<System> system;
  std::shared_ptr<const Result> result;
  AdjustedNetwork adjusted;
};

// System is PlanarSystem or LevellingSystem. How the solution ended is the
// system's SolveOutcome (kCancelled when feedback was). The network must
// outlive what is returned.
template <typename System>
NetworkAdjustment<System> AdjustNetwork(const CNetwork& network, MessageSink& messages,
                                        SolverPath path = SolverPath::kBySize, const Settings& settings = {},
                                        const Feedback& feedback = NoFeedback()) {
  using Result = typename NetworkAdjustment<System>::Result;
  auto system = std::make_shared<System>(network, messages, path);
  static_cast<void>(system->Solve(messages, feedback));
  auto result = std::make_shared<const Result>(system->Result(settings, feedback));
  if constexpr (std::is_same_v<Result, PlanarResult>) {
    AdjustedNetwork adjusted(network, result);
    return {std::move(system), std::move(result), std::move(adjusted)};
  } else {
    AdjustedNetwork adjusted(network, nullptr, result);
    return {std::move(system), std::move(result), std::move(adjusted)};
  }
}

}  // namespace varo
