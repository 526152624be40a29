// SPDX-License-Identifier: Apache-2.0
#pragma once
// One adjustment from start to end, for a step or a test: the system formed
// from the network, solved, and its results put into the network.
#include <memory>

#include "adjust/solver_path.h"
#include "core/feedback.h"
#include "core/message_sink.h"
#include "core/network.h"

namespace varo {

// System is PlanarSystem or LevellingSystem. How the solution ended is the
// system's SolveOutcome (kCancelled when feedback was); the system is kept
// for what comes after.
template <typename System>
std::shared_ptr<System> AdjustNetwork(CNetwork& network, MessageSink& messages, SolverPath path = SolverPath::kBySize,
                                      const Feedback& feedback = NoFeedback()) {
  auto system = std::make_shared<System>(network, messages, path);
  static_cast<void>(system->Solve(messages, feedback));
  system->PutResults(network);
  return system;
}

}  // namespace varo
