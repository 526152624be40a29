// SPDX-License-Identifier: Apache-2.0
#pragma once
// Iterative data snooping: the observation with the largest flagged |w| is
// left out and the network adjusted again, until nothing is flagged or a
// tenth of the redundancy is used up. A round leaves out, beside the
// largest, every flagged observation far enough from it and from each
// other that leaving them out one at a time would find the same ones (none
// shares a station, or a station next to one, with a larger one of the
// round), so that chance flags spread over a large network cost one
// adjustment, not one each (one at a time where the settings ask for it).
// It works on a copy: the network it is given,
// and the file it came from, keep every observation.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "adjust/solver_path.h"
#include "core/adjustment_result.h"
#include "core/feedback.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/outcome.h"
#include "core/quality.h"
#include "core/settings.h"
#include "core/spatial_result.h"

namespace varo {

struct LeftOut {
  std::string station;
  std::string target;
  CheckedKind kind = CheckedKind::kDirection;
  ObservationId observation = 0;  // a typed observation's id, 0 for one of the lists
  double w = 0.0;                 // when it was left out
  double m0After = 0.0;           // of the adjustment of its round (″ planar, mm/√km levelling)
};

enum class SnoopingEnd {
  kNothingFlagged,    // the last adjustment flags nothing
  kRedundancyUsedUp,  // a tenth of the redundancy is left out and something is still flagged
  kNotAdjustable,     // the first adjustment, or one without the next observation, failed
  kPriorTooSmall,     // the first adjustment flags too many for blunders: the a-priori errors are too small
  kCancelled,         // stopped through its feedback: the outcome is kCancelled, nothing to keep
};

template <typename Result>
struct SnoopingResult {
  Outcome outcome;  // of the last adjustment that was kept
  SnoopingEnd end = SnoopingEnd::kNothingFlagged;
  std::vector<LeftOut> leftOut;  // in the order they were left out
  int flaggedAtStart = 0;        // by the first adjustment
  // The network adjusted without them, and the result of that adjustment
  // with its checks: the window may keep both in place of its own.
  std::unique_ptr<CNetwork> network;
  std::shared_ptr<const Result> result;
};

// What was left out, one line each, and why it stopped, for the user:
// "平面网数据探测:" then "  剔除 A → B 边长  w = …  剔除后 m0 = …″".
std::string DescribeSnooping(std::string_view track, const std::vector<LeftOut>& leftOut, SnoopingEnd end,
                             std::string_view unit, int flaggedAtStart = 0);
template <typename Result>
std::string DescribeSnooping(std::string_view track, const SnoopingResult<Result>& snooped, std::string_view unit) {
  return DescribeSnooping(track, snooped.leftOut, snooped.end, unit, snooped.flaggedAtStart);
}

// The first adjustment's checks say that the a-priori standard errors are
// too small, not that there are blunders: the global test finds m0 too
// large, and more observations are flagged than snooping may leave out,
// more than half of them and ten at least (a blunder or two flag their
// neighbours, never most of a network). Leaving them out one by one would
// cost an adjustment each and prove nothing.
bool FlagsBlameThePrior(const ObservationChecks& checks, int limit);

// How many observations may be left out of a network of that redundancy: a
// tenth, and one at least where there is any.
int SnoopingLimit(int redundancy);

// The network must hold approximate coordinates (heights); messages of the
// adjustments after the first are not repeated. The settings give the
// tests' thresholds and the levelling grade. Each round is reported to
// feedback; once it is cancelled (asked between the rounds, and inside each
// adjustment) the snooping stops with SnoopingEnd::kCancelled.
SnoopingResult<PlanarResult> SnoopPlanar(const CNetwork& network, MessageSink& messages, const Settings& settings = {},
                                         SolverPath path = SolverPath::kBySize,
                                         const Feedback& feedback = NoFeedback());
SnoopingResult<LevellingResult> SnoopLevelling(const CNetwork& network, MessageSink& messages,
                                               const Settings& settings = {}, SolverPath path = SolverPath::kBySize,
                                               const Feedback& feedback = NoFeedback());
// The combined 3D adjustment's (app/spatial_steps.h): directions and
// distances of the lists, zenith angles and slope distances alike.
SnoopingResult<SpatialResult> SnoopSpatial(const CNetwork& network, MessageSink& messages,
                                           const Settings& settings = {}, const Feedback& feedback = NoFeedback());

}  // namespace varo
