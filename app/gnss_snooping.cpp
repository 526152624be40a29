// SPDX-License-Identifier: Apache-2.0
#include "app/gnss_snooping.h"

#include <memory>
#include <utility>

#include "adjust/gnss_system.h"

namespace varo {

namespace {

struct Adjusted {
  Outcome outcome;
  GnssResult result;
};

Adjusted Adjust(const CNetwork& network, MessageSink& messages, const Datum& datum, const Settings& settings,
                SolverPath path) {
  GnssSystem system(network, messages, path, datum, settings);
  Outcome outcome = system.Solve(messages);
  return {std::move(outcome), system.Result(messages)};
}

const GnssVectorCheck* LargestFlaggedVector(const GnssResult& result) {
  const GnssVectorCheck* largest = nullptr;
  for (const GnssVectorCheck& v : result.vectors)
    if (v.flagged && (!largest || v.statistic > largest->statistic)) largest = &v;
  return largest;
}

}  // namespace

SnoopingResult<GnssResult> SnoopGnssVectors(const CNetwork& network, MessageSink& messages, const Datum& datum,
                                            const Settings& settings, SolverPath path) {
  SnoopingResult<GnssResult> snooped;
  snooped.network = std::make_unique<CNetwork>(network.Clone());
  Adjusted first = Adjust(*snooped.network, messages, datum, settings, path);
  snooped.outcome = first.outcome;
  snooped.result = std::make_shared<const GnssResult>(std::move(first.result));
  if (!snooped.outcome.Done()) {
    snooped.end = SnoopingEnd::kNotAdjustable;
    return snooped;
  }
  const int limit = SnoopingLimit(snooped.result->summary.redundancy);
  DiscardingSink quiet;
  while (const GnssVectorCheck* largest = LargestFlaggedVector(*snooped.result)) {
    if (static_cast<int>(snooped.leftOut.size()) >= limit) {
      snooped.end = SnoopingEnd::kRedundancyUsedUp;
      return snooped;
    }
    LeftOut next{largest->from, largest->to, kBaselineVectorCheck, largest->observation, largest->statistic, 0.0};
    auto without = std::make_unique<CNetwork>(snooped.network->Clone());
    without->SetObservationActive(next.observation, false);
    Adjusted again = Adjust(*without, quiet, datum, settings, path);
    // Leaving it out would leave the network unsolved or without redundancy.
    if (!again.outcome.Done()) {
      snooped.end = SnoopingEnd::kNotAdjustable;
      return snooped;
    }
    next.m0After = again.result.summary.m0;
    snooped.leftOut.push_back(std::move(next));
    snooped.network = std::move(without);
    snooped.outcome = again.outcome;
    snooped.result = std::make_shared<const GnssResult>(std::move(again.result));
  }
  snooped.end = SnoopingEnd::kNothingFlagged;
  return snooped;
}

}  // namespace varo
