// SPDX-License-Identifier: Apache-2.0
#pragma once
// Refining the a-priori standard errors of a horizontal network by
// variance component estimation: adjust, estimate the variance factor of
// the directions and of the distances, scale their standard errors by its
// square root and adjust again, until every factor is within a percent of
// 1. The network given keeps its standard errors; what the refinement
// arrives at is for the user to take onto the file's first line.
#include <vector>

#include "core/feedback.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/outcome.h"
#include "core/quality.h"
#include "core/settings.h"

namespace varo {

struct VarianceRound {
  // The standard errors this round adjusted with.
  double sigmaDirection = 0.0;  // ″
  double sigmaDistConst = 0.0;  // mm
  double sigmaDistPpm = 0.0;    // mm/km
  double m0 = 0.0;              // ″
  std::vector<VarianceComponent> components;
};

struct VarianceRefinement {
  Outcome outcome;  // of the last adjustment
  bool converged = false;
  std::vector<VarianceRound> rounds;
};

// Within a percent of 1 every factor is taken as 1; ten rounds at most.
inline constexpr double kVarianceFactorTolerance = 0.01;
inline constexpr int kVarianceRounds = 10;

// The network must hold approximate coordinates. Messages of the
// adjustments after the first are not repeated. Kinds other than
// directions and distances (known azimuths) are estimated, not refined.
VarianceRefinement RefinePlanarVariances(const CNetwork& network, MessageSink& messages, const Settings& settings = {},
                                         const Feedback& feedback = NoFeedback());

}  // namespace varo
