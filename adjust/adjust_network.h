// SPDX-License-Identifier: Apache-2.0
#pragma once
// One adjustment from start to end, for the tests: the system formed from
// the network, solved, and its result shown in the network.
#include <memory>

#include "adjust/apply_result.h"
#include "adjust/solver_path.h"
#include "core/feedback.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/settings.h"

namespace varo {

// System is PlanarSystem or LevellingSystem. How the solution ended is the
// system's SolveOutcome (kCancelled when feedback was); the system is kept
// for what its test looks at.
template <typename System>
std::shared_ptr<System> AdjustNetwork(CNetwork& network, MessageSink& messages, SolverPath path = SolverPath::kBySize,
                                      const Settings& settings = {}, const Feedback& feedback = NoFeedback()) {
  auto system = std::make_shared<System>(network, messages, path);
  static_cast<void>(system->Solve(messages, feedback));
  ApplyResult(network, system->Result(settings, feedback));
  return system;
}

}  // namespace varo
