// SPDX-License-Identifier: Apache-2.0
#pragma once
// How an adjustment numbers the stations that take part in it: those the
// datum holds first, each group in list order, and each observation of theirs by
// the number of its target, found once for every pass over them.
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "core/datum.h"
#include "core/network.h"

namespace varo {

struct StationNumbering {
  static constexpr int kNotTaking = -1;  // a target that takes no part

  std::vector<const CStation*> stations;  // by number
  int knownCount = 0;                     // the first numbers
  // The observations of station k are numbered from starts[k], in list
  // order; targets holds each one's target number or kNotTaking.
  std::vector<std::size_t> starts;
  std::vector<int> targets;
  std::vector<int> numberOf;  // each station's number by its CStation::index, or kNotTaking
};

// Which stations the datum holds, by station number; known is the flag of
// a station known in the adjustment's track.
inline std::vector<bool> HeldStations(const CNetwork& network, const Datum& datum, bool CStation::*known) {
  std::vector<bool> chosen(network.StationCount(), datum.kind == Datum::Kind::kKnownPoints);
  if (!datum.IsConstrained())
    for (const std::size_t s : datum.fixed)
      if (s < chosen.size()) chosen[s] = true;
  std::vector<bool> held(network.StationCount(), false);
  for (const CStation& s : network.Stations())
    held[s.index] = s.*known && (datum.kind == Datum::Kind::kWeightedControl ? datum.Holds(s.index, true)
                                                                             : chosen[s.index]);
  return held;
}

// takes(station) tells a station that takes part, known(station) one the
// datum holds at its given values; list is the observation list the
// adjustment reads.
template <typename Takes, typename Known>
StationNumbering NumberStations(const CNetwork& network, Takes takes, Known known,
                                ObservationList CStation::*list) {
  StationNumbering numbering;
  std::vector<int>& numberOf = numbering.numberOf;
  numberOf.assign(network.StationCount(), StationNumbering::kNotTaking);
  for (const bool givenFirst : {true, false}) {
    for (const CStation& s : network.Stations()) {
      if (!takes(s) || known(s) != givenFirst) continue;
      numberOf[s.index] = static_cast<int>(numbering.stations.size());
      numbering.stations.push_back(&s);
    }
    if (givenFirst) numbering.knownCount = static_cast<int>(numbering.stations.size());
  }
  for (const CStation* s : numbering.stations) {
    numbering.starts.push_back(numbering.targets.size());
    for (const CObservation& o : s->*list) numbering.targets.push_back(numberOf[o.target->index]);
  }
  numbering.starts.push_back(numbering.targets.size());
  return numbering;
}

}  // namespace varo
