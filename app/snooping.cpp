// SPDX-License-Identifier: Apache-2.0
#include "app/snooping.h"

#include <utility>

#include "app/steps.h"
#include "core/number_text.h"

namespace varo {

namespace {

bool Adjusted(const Outcome& outcome) { return outcome.Done(); }

// Leaves the observation out of the copy: a typed one is switched off, one
// of the lists is taken out at both ends of its line.
void LeaveOut(CNetwork& network, const LeftOut& observation) {
  if (observation.observation != 0) {
    network.SetObservationActive(observation.observation, false);
    return;
  }
  CStation* station = network.FindStation(observation.station);
  CStation* target = network.FindStation(observation.target);
  if (observation.kind == CheckedKind::kDirection) {
    station->directions.Find(target)->noDirection = true;
  } else if (observation.kind == CheckedKind::kDistance) {
    // Zero is a distance not measured; the other end's copy would stand in.
    station->directions.Find(target)->distance = 0.0;
    if (CObservation* back = target->directions.Find(station)) back->distance = 0.0;
  } else if (observation.kind == CheckedKind::kHeightDifference) {
    station->levellings.Remove(target);
    target->levellings.Remove(station);
  }
}

template <typename Result, typename AdjustStep>
SnoopingResult<Result> Snoop(const CNetwork& original, MessageSink& messages, const Feedback& feedback,
                             AdjustStep adjust) {
  SnoopingResult<Result> snooped;
  auto stopped = [&snooped] {
    snooped.outcome = Outcome::Failure(Ending::kCancelled);
    snooped.end = SnoopingEnd::kCancelled;
    return std::move(snooped);
  };
  if (feedback.IsCancelled()) return stopped();
  snooped.network = std::make_unique<CNetwork>(original.Clone());
  Adjustment<Result> adjustment = adjust(*snooped.network, messages);
  snooped.outcome = adjustment.outcome;
  snooped.result = adjustment.result;
  if (feedback.IsCancelled()) return stopped();
  if (!Adjusted(adjustment.outcome)) {
    snooped.end = SnoopingEnd::kNotAdjustable;
    return snooped;
  }
  const int limit = SnoopingLimit(snooped.result->checks.redundancy);
  for (const ObservationCheck& c : snooped.result->checks.observations) snooped.flaggedAtStart += c.flagged;
  if (FlagsBlameThePrior(snooped.result->checks, limit)) {
    snooped.end = SnoopingEnd::kPriorTooSmall;
    return snooped;
  }
  DiscardingSink quiet;
  feedback.Report({.fraction = 0.0, .count = 0});
  while (const ObservationCheck* largest = LargestFlagged(snooped.result->checks)) {
    if (feedback.IsCancelled()) return stopped();
    if (static_cast<int>(snooped.leftOut.size()) >= limit) {
      snooped.end = SnoopingEnd::kRedundancyUsedUp;
      return snooped;
    }
    LeftOut next{largest->station, largest->target, largest->kind, largest->observation, largest->w, 0.0};
    auto without = std::make_unique<CNetwork>(snooped.network->Clone());
    LeaveOut(*without, next);
    Adjustment<Result> again = adjust(*without, quiet);
    if (feedback.IsCancelled()) return stopped();
    if (!Adjusted(again.outcome)) {
      // Without it the network cannot be adjusted: it stays, and so does
      // the last result.
      snooped.end = SnoopingEnd::kNotAdjustable;
      return snooped;
    }
    snooped.network = std::move(without);
    snooped.outcome = again.outcome;
    snooped.result = again.result;
    next.m0After = snooped.result->checks.m0;
    snooped.leftOut.push_back(std::move(next));
    feedback.Report({.fraction = static_cast<double>(snooped.leftOut.size()) / limit,
                     .count = static_cast<long long>(snooped.leftOut.size())});
  }
  snooped.end = SnoopingEnd::kNothingFlagged;
  return snooped;
}

}  // namespace

bool FlagsBlameThePrior(const ObservationChecks& checks, int limit) {
  if (!checks.global.applicable || checks.global.passed || !(checks.global.statistic > checks.global.upper))
    return false;
  long long flagged = 0;
  for (const ObservationCheck& c : checks.observations) flagged += c.flagged;
  return flagged > limit && 4 * flagged > static_cast<long long>(checks.observations.size());
}

std::string DescribeSnooping(std::string_view track, const std::vector<LeftOut>& leftOut, SnoopingEnd end,
                             std::string_view unit, int flaggedAtStart) {
  std::string text(track);
  text += "数据探测:";
  if (leftOut.empty()) text += " 未剔除观测值";
  text += '\n';
  for (const LeftOut& l : leftOut) {
    text += "  剔除 " + l.station + " → " + l.target + " " + KindName(l.kind) + "  w = " + FormatFixed(l.w, 2) +
            "  剔除后 m0 = " + FormatFixed(l.m0After, 3);
    text += unit;
    text += '\n';
  }
  if (end == SnoopingEnd::kRedundancyUsedUp) text += "  已剔除多余观测数的十分之一, 仍有超限观测值\n";
  if (end == SnoopingEnd::kNotAdjustable) text += "  再剔除将无法平差, 探测停止\n";
  if (end == SnoopingEnd::kPriorTooSmall)
    text += "  全局检验表明m0偏大, 超限观测值多达" + FormatInt(flaggedAtStart) +
            "个: 先验中误差偏小, 请检查先验中误差, 未逐个剔除\n";
  return text;
}

int SnoopingLimit(int redundancy) {
  if (redundancy <= 0) return 0;
  return redundancy < 10 ? 1 : redundancy / 10;
}

SnoopingResult<PlanarResult> SnoopPlanar(const CNetwork& network, MessageSink& messages, const Settings& settings,
                                         SolverPath path, const Feedback& feedback) {
  return Snoop<PlanarResult>(network, messages, feedback, [&](CNetwork& n, MessageSink& sink) {
    // Cancelled with the snooping; its iterations are not the snooping's rounds.
    const Feedback adjustment({}, feedback);
    return AdjustPlanar(n, sink, settings, path, adjustment);
  });
}

SnoopingResult<LevellingResult> SnoopLevelling(const CNetwork& network, MessageSink& messages, const Settings& settings,
                                               SolverPath path, const Feedback& feedback) {
  return Snoop<LevellingResult>(network, messages, feedback, [&](CNetwork& n, MessageSink& sink) {
    const Feedback adjustment({}, feedback);
    return AdjustLevelling(n, sink, settings, path, adjustment);
  });
}

}  // namespace varo
