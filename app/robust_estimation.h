// SPDX-License-Identifier: Apache-2.0
#pragma once
// Robust estimation of the levelling network by iteratively reweighted
// least squares, beside data snooping: each round adjusts with the weights
// of the last, then gives each line the weight as given times a factor of
// its standardized residual u (its residual over the residual's standard
// error in the first round, with the weights as given, times the robust
// scale of the first round's w, 1.4826 · median |w|):
// - IGG-III: 1 up to k0 = 2.0, k0/u·((k1 − u)/(k1 − k0))² up to k1 =
//   4.5, and none beyond (a line of none is left out in effect);
// - Huber: 1 up to c = 2.0, c/u beyond.
// The constants are at the upper end of the usual (k0 1.0–2.0, k1 2.5–
// 8.0): an honest line's u exceeds 2 in one of twenty, 1.5 in one of
// eight, and a network of thousands of lines keeps its weights so.
// IGG-III starts from Huber's converged factors. The rounds stop when no
// factor changes by more than 0.001, after 60 at most. The horizontal network is not reweighted: its direction sets'
// rows carry unit weight through the orientation's elimination.
#include <memory>
#include <string>
#include <vector>

#include "core/adjustment_result.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/outcome.h"
#include "core/settings.h"

namespace varo {

enum class RobustMethod { kIggIII, kHuber };

inline constexpr double kIggK0 = 2.0;
inline constexpr double kIggK1 = 4.5;
inline constexpr double kHuberC = 2.0;
inline constexpr int kRobustMaxRounds = 60;

// The factor of a weight for standardized residual u.
double RobustWeightFactor(RobustMethod method, double u);

struct RobustLine {
  std::string station;  // as its check names it
  std::string target;
  double factor = 1.0;  // of its weight, at the end
  double w = 0.0;       // its standardized residual in the first round
};

struct RobustResult {
  Outcome outcome;
  int rounds = 0;
  bool converged = false;
  double scale = 1.0;  // of the residuals, robustly from the first round (1.4826 · median |w|)
  std::shared_ptr<const LevellingResult> result;  // the last round's
  std::vector<RobustLine> lines;                  // every line, in the checks' order
  // Those down-weighted below a half, the smallest factor first.
  std::vector<RobustLine> DownWeighted() const;
};

// The network's approximate heights computed.
RobustResult RobustLevelling(const CNetwork& network, MessageSink& messages, const Settings& settings,
                             RobustMethod method);

}  // namespace varo
