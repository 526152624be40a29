// SPDX-License-Identifier: Apache-2.0
#include "app/snooping.h"

#include <utility>

#include "adjust/levelling_system.h"
#include "adjust/planar_system.h"
#include "app/steps.h"
#include "core/number_text.h"

namespace varo {

namespace {

bool Adjusted(const Outcome& outcome) { return outcome.Done(); }

// Leaves the observation out of the copy, at both ends of its line.
void LeaveOut(CNetwork& network, const LeftOut& observation) {
  CStation* station = network.FindStation(observation.station);
  CStation* target = network.FindStation(observation.target);
  switch (observation.kind) {
    case CheckedKind::kDirection:
      station->directions.Find(target)->noDirection = true;
      break;
    case CheckedKind::kDistance:
      // Zero is a distance not measured; the other end's copy would stand in.
      station->directions.Find(target)->distance = 0.0;
      if (CObservation* back = target->directions.Find(station)) back->distance = 0.0;
      break;
    case CheckedKind::kHeightDifference:
      station->levellings.Remove(target);
      target->levellings.Remove(station);
      break;
  }
}

template <typename System, typename AdjustStep, typename Check>
SnoopingResult<System> Snoop(const CNetwork& original, MessageSink& messages, const Feedback& feedback,
                             AdjustStep adjust, Check check) {
  SnoopingResult<System> result;
  auto stopped = [&result] {
    result.outcome = Outcome::Failure(Ending::kCancelled);
    result.end = SnoopingEnd::kCancelled;
    return std::move(result);
  };
  if (feedback.IsCancelled()) return stopped();
  result.network = std::make_unique<CNetwork>(original.Clone());
  Adjustment<System> adjustment = adjust(*result.network, messages);
  result.outcome = adjustment.outcome;
  result.system = adjustment.system;
  if (feedback.IsCancelled()) return stopped();
  if (!Adjusted(adjustment.outcome)) {
    result.end = SnoopingEnd::kNotAdjustable;
    return result;
  }
  result.checks = check(*result.system);
  const int limit = SnoopingLimit(result.checks.redundancy);
  DiscardingSink quiet;
  feedback.Report({.count = 0});
  while (const ObservationCheck* largest = LargestFlagged(result.checks)) {
    if (feedback.IsCancelled()) return stopped();
    if (static_cast<int>(result.leftOut.size()) >= limit) {
      result.end = SnoopingEnd::kRedundancyUsedUp;
      return result;
    }
    LeftOut next{largest->station, largest->target, largest->kind, largest->w, 0.0};
    auto without = std::make_unique<CNetwork>(result.network->Clone());
    LeaveOut(*without, next);
    Adjustment<System> again = adjust(*without, quiet);
    if (feedback.IsCancelled()) return stopped();
    if (!Adjusted(again.outcome)) {
      // Without it the network cannot be adjusted: it stays, and so does
      // the last result.
      result.end = SnoopingEnd::kNotAdjustable;
      return result;
    }
    result.network = std::move(without);
    result.outcome = again.outcome;
    result.system = again.system;
    result.checks = check(*result.system);
    next.m0After = result.checks.m0;
    result.leftOut.push_back(std::move(next));
    feedback.Report({.count = static_cast<long long>(result.leftOut.size())});
  }
  result.end = SnoopingEnd::kNothingFlagged;
  return result;
}

}  // namespace

std::string DescribeSnooping(std::string_view track, const std::vector<LeftOut>& leftOut, SnoopingEnd end,
                             std::string_view unit) {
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
  return text;
}

int SnoopingLimit(int redundancy) {
  if (redundancy <= 0) return 0;
  return redundancy < 10 ? 1 : redundancy / 10;
}

SnoopingResult<PlanarSystem> SnoopPlanar(const CNetwork& network, MessageSink& messages, SolverPath path,
                                         const Feedback& feedback) {
  return Snoop<PlanarSystem>(
      network, messages, feedback,
      [&](CNetwork& n, MessageSink& sink) {
        // Cancelled with the snooping; its iterations are not the snooping's rounds.
        const Feedback adjustment({}, feedback);
        return AdjustPlanar(n, sink, path, adjustment);
      },
      [](const PlanarSystem& s) { return s.CheckObservations(); });
}

SnoopingResult<LevellingSystem> SnoopLevelling(const CNetwork& network, MessageSink& messages, LevellingGrade grade,
                                               SolverPath path, const Feedback& feedback) {
  return Snoop<LevellingSystem>(
      network, messages, feedback,
      [&](CNetwork& n, MessageSink& sink) {
        const Feedback adjustment({}, feedback);
        return AdjustLevelling(n, sink, path, adjustment);
      },
      [grade](const LevellingSystem& s) { return s.CheckObservations(grade); });
}

}  // namespace varo
