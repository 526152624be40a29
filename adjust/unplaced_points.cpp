// SPDX-License-Identifier: Apache-2.0
#include "adjust/unplaced_points.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "adjust/adjust_messages.h"

namespace varo {

std::vector<std::string> UnlocatedPoints(const CNetwork& network) {
  // By the stations' numbers: a set of a million targets would be hashed
  // twice per step.
  std::size_t numbers = 0;
  for (const CStation& s : network.Stations()) numbers = std::max(numbers, s.index + 1);
  std::vector<char> observed(numbers, 0);
  for (const CStation& s : network.Stations())
    for (const CObservation& o : s.directions)
      if (o.target->index < numbers) observed[o.target->index] = 1;
  std::vector<std::string> names;
  for (const CStation& s : network.Stations()) {
    const bool planar = !s.directions.empty() || observed[s.index] != 0;
    if (planar && !s.isKnownXY && !s.hasApproxXY) names.push_back(s.name);
  }
  return names;
}

std::vector<std::string> UnheightedPoints(const CNetwork& network) {
  std::vector<std::string> names;
  for (const CStation& s : network.Stations()) {
    // Every levelled line is stored at both of its ends.
    if (!s.levellings.empty() && !s.isKnownH && !s.hasApproxH) names.push_back(s.name);
  }
  return names;
}

void ReportUnlocatedPoints(const CNetwork& network, MessageSink& messages) {
  const std::vector<std::string> names = UnlocatedPoints(network);
  if (!names.empty()) messages.Show(adjust_messages::UnlocatedPoints(names));
}

void ReportUnheightedPoints(const CNetwork& network, MessageSink& messages) {
  const std::vector<std::string> names = UnheightedPoints(network);
  if (!names.empty()) messages.Show(adjust_messages::UnheightedPoints(names));
}

}  // namespace varo
