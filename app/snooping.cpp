// SPDX-License-Identifier: Apache-2.0
#include "app/snooping.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "adjust/kept_analysis.h"
#include "app/spatial_steps.h"
#include "app/steps.h"
#include "core/number_text.h"
#include "core/texts.h"

namespace varo {

namespace {

// Repeats an adjustment, leaving out one flagged observation per round. SnoopPlanar and
// SnoopLevelling wrap their adjustment in a callable and pass it to Snoop, which adjusts a clone
// of the network and then tries each removal on a further clone changed by LeaveOut. A trial
// replaces the kept network, outcome and result together, and only when its adjustment succeeds,
// so the three belong to each other. DescribeSnooping turns the list and the reason for stopping
// into text.
bool Adjusted(const Outcome& outcome) { return outcome.Done(); }

// Leaves the observation out of the copy: a typed one is switched off, one
// of the lists is taken out at both ends of its line.
void LeaveOut(CNetwork& network, const LeftOut& observation) {
  if (observation.observation != 0) {
    network.SetObservationActive(observation.observation, false);
    return;
  }
  // Stations are looked up by name because every round works on a new clone with its own station
  // objects.
  CStation* station = network.FindStation(observation.station);
  CStation* target = network.FindStation(observation.target);
  if (observation.kind == CheckedKind::kDirection) {
    station->directions.Find(target)->noDirection = true;
  } else if (observation.kind == CheckedKind::kDistance) {
    // Zero is a distance not measured; the other end's copy would stand in.
    station->directions.Find(target)->distance = 0.0;
    // The far end may hold no entry back to this station, so the pointer is tested before writing.
    if (CObservation* back = target->directions.Find(station)) back->distance = 0.0;
  } else if (observation.kind == CheckedKind::kHeightDifference) {
    station->levellings.Remove(target);
    target->levellings.Remove(station);
  }
}

// A flagged observation snooping can leave out: a typed one, or one of the
// field book's lists. The given coordinates of weighted control are not
// left out; their checks name a control point that does not fit.
bool CanLeaveOut(const ObservationCheck& c) {
  return c.observation != 0 || c.kind == CheckedKind::kDirection || c.kind == CheckedKind::kDistance ||
         c.kind == CheckedKind::kHeightDifference;
}

bool AnyToLeaveOut(const ObservationChecks& checks) {
  return std::any_of(checks.observations.begin(), checks.observations.end(),
                     [](const ObservationCheck& c) { return c.flagged && CanLeaveOut(c); });
}

// The stations each station observes or is observed from, planar and
// levelled alike.
std::unordered_map<const CStation*, std::vector<const CStation*>> Neighbours(const CNetwork& network) {
  std::unordered_map<const CStation*, std::vector<const CStation*>> neighbours;
  for (const CStation& s : network.Stations()) {
    for (const ObservationList* list : {&s.directions, &s.levellings}) {
      for (const CObservation& o : *list) {
        neighbours[&s].push_back(o.target);
        neighbours[o.target].push_back(&s);
      }
    }
  }
  return neighbours;
}

// The flagged observations one round leaves out together, the largest |w|
// first: each that touches no station of a larger one taken this round nor
// a station next to them. An error spreads its flags over the lines of its
// own stations and of their neighbours; flags farther apart than that
// barely move one another, so leaving them out together finds what leaving
// them out one at a time finds, in one adjustment for all of them. At most
// `room` of them.
constexpr int kApartSteps = 2;

std::vector<LeftOut> FarApartFlags(const CNetwork& network, const ObservationChecks& checks, int room,
                                   bool oneAtATime) {
  std::vector<const ObservationCheck*> flagged;
  for (const ObservationCheck& c : checks.observations)
    if (c.flagged && CanLeaveOut(c)) flagged.push_back(&c);
  std::stable_sort(flagged.begin(), flagged.end(), [](const ObservationCheck* a, const ObservationCheck* b) {
    return std::fabs(a->w) > std::fabs(b->w);
  });
  const auto neighbours = Neighbours(network);
  std::unordered_set<const CStation*> near;
  std::vector<LeftOut> round;
  for (const ObservationCheck* c : flagged) {
    if (static_cast<int>(round.size()) >= (oneAtATime ? 1 : room)) break;
    const CStation* station = network.FindStation(c->station);
    const CStation* target = network.FindStation(c->target);
    if (near.count(station) || near.count(target)) continue;
    round.push_back({c->station, c->target, c->kind, c->observation, c->w, 0.0});
    // Two steps out from both ends: a set's orientation carries an error to
    // every sight of the set, and their targets' sights feel it too.
    // A station met twice in one walk is walked on once.
    std::vector<const CStation*> ring{station, target};
    std::unordered_set<const CStation*> walked;
    for (int step = 0; step < kApartSteps; ++step) {
      std::vector<const CStation*> next;
      for (const CStation* s : ring) {
        near.insert(s);
        if (!walked.insert(s).second) continue;
        if (const auto found = neighbours.find(s); found != neighbours.end())
          next.insert(next.end(), found->second.begin(), found->second.end());
      }
      ring = std::move(next);
    }
    near.insert(ring.begin(), ring.end());
  }
  return round;
}

template <typename Result, typename AdjustStep>
SnoopingResult<Result> Snoop(const CNetwork& original, MessageSink& messages, const Feedback& feedback,
                             Settings settings, AdjustStep adjust) {
  SnoopingResult<Result> snooped;
  auto stopped = [&snooped] {
    snooped.outcome = Outcome::Failure(Ending::kCancelled);
    snooped.end = SnoopingEnd::kCancelled;
    return std::move(snooped);
  };
  if (feedback.IsCancelled()) return stopped();
  snooped.network = std::make_unique<CNetwork>(original.Clone());
  Adjustment<Result> adjustment = adjust(*snooped.network, messages, settings);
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
  // The network as measured decides whether the studentized residuals are
  // tested too: leaving out the tail of the residuals lowers m0, and a
  // global test that then fails low must not flag more and more.
  settings.studentizedWhereM0TooSmall = snooped.result->checks.global.TooSmall();
  DiscardingSink quiet;
  feedback.Report({.fraction = 0.0, .count = 0});
  while (AnyToLeaveOut(snooped.result->checks)) {
    if (feedback.IsCancelled()) return stopped();
    const int room = limit - static_cast<int>(snooped.leftOut.size());
    if (room <= 0) {
      snooped.end = SnoopingEnd::kRedundancyUsedUp;
      return snooped;
    }
    std::vector<LeftOut> round =
        FarApartFlags(*snooped.network, snooped.result->checks, room, settings.snoopOneAtATime);
    auto without = std::make_unique<CNetwork>(snooped.network->Clone());
    for (const LeftOut& l : round) LeaveOut(*without, l);
    Adjustment<Result> again = adjust(*without, quiet, settings);
    if (feedback.IsCancelled()) return stopped();
    if (!Adjusted(again.outcome) && round.size() > 1) {
      // Together they take too much: the largest alone, as one at a time.
      round.resize(1);
      without = std::make_unique<CNetwork>(snooped.network->Clone());
      LeaveOut(*without, round.front());
      again = adjust(*without, quiet, settings);
      if (feedback.IsCancelled()) return stopped();
    }
    if (!Adjusted(again.outcome)) {
      // Without it the network cannot be adjusted: it stays, and so does
      // the last result.
      snooped.end = SnoopingEnd::kNotAdjustable;
      return snooped;
    }
    snooped.network = std::move(without);
    snooped.outcome = again.outcome;
    snooped.result = again.result;
    for (LeftOut& l : round) {
      l.m0After = snooped.result->checks.m0;
      snooped.leftOut.push_back(std::move(l));
    }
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
  constexpr long long kFewestToBlame = 10;
  return flagged > limit && flagged >= kFewestToBlame &&
         2 * flagged > static_cast<long long>(checks.observations.size());
}

std::string DescribeSnooping(std::string_view track, const std::vector<LeftOut>& leftOut, SnoopingEnd end,
                             std::string_view unit, int flaggedAtStart) {
  std::string text = Text(leftOut.empty() ? TextId::kSnoopingNoneLeftOut : TextId::kSnoopingHeading, track);
  text += '\n';
  for (const LeftOut& l : leftOut) {
    text += Text(TextId::kSnoopingLeftOut, l.station, l.target, KindName(l.kind), FormatFixed(l.w, 2),
                 FormatFixed(l.m0After, 3));
    text += unit;
    text += '\n';
  }
  if (end == SnoopingEnd::kRedundancyUsedUp) text += Text(TextId::kSnoopingRedundancyUsedUp) + "\n";
  if (end == SnoopingEnd::kNotAdjustable) text += Text(TextId::kSnoopingNotAdjustable) + "\n";
  if (end == SnoopingEnd::kPriorTooSmall)
    text += Text(TextId::kSnoopingPriorTooSmall, FormatInt(flaggedAtStart)) + "\n";
  return text;
}

int SnoopingLimit(int redundancy) {
  if (redundancy <= 0) return 0;
  // Integer division rounds down, so 19 gives 1 and 20 gives 2; the first branch keeps 1 to 9 from
  // giving 0.
  return redundancy < 10 ? 1 : redundancy / 10;
}

SnoopingResult<PlanarResult> SnoopPlanar(const CNetwork& network, MessageSink& messages, const Settings& settings,
                                         SolverPath path, const Feedback& feedback) {
  // Leaving out a direction or a distance mostly leaves the pattern of N as
  // it was: each round takes the order and analysis of the last that fits.
  KeptAnalysis kept;
  return Snoop<PlanarResult>(network, messages, feedback, settings,
                             [&](CNetwork& n, MessageSink& sink, const Settings& round) {
                               // Cancelled with the snooping; its iterations are not the snooping's rounds.
                               const Feedback adjustment({}, feedback);
                               return AdjustPlanarKeeping(n, sink, round, path, adjustment, kept);
                             });
}

SnoopingResult<LevellingResult> SnoopLevelling(const CNetwork& network, MessageSink& messages, const Settings& settings,
                                               SolverPath path, const Feedback& feedback) {
  return Snoop<LevellingResult>(network, messages, feedback, settings,
                                [&](CNetwork& n, MessageSink& sink, const Settings& round) {
                                  const Feedback adjustment({}, feedback);
                                  return AdjustLevelling(n, sink, round, path, adjustment);
                                });
}

SnoopingResult<SpatialResult> SnoopSpatial(const CNetwork& network, MessageSink& messages, const Settings& settings,
                                           const Feedback& feedback) {
  return Snoop<SpatialResult>(network, messages, feedback, settings,
                              [&](CNetwork& n, MessageSink& sink, const Settings& round) {
                                const Feedback adjustment({}, feedback);
                                return AdjustSpatial(n, sink, round, adjustment);
                              });
}

}  // namespace varo
