// SPDX-License-Identifier: Apache-2.0
#pragma once
// Lookups the input tests share: a station's observation to a named target,
// and the station names in list order.
#include <string>
#include <vector>

#include "core/network.h"

namespace varo::test {

inline const CObservation* PlanarNode(const CNetwork& network, const std::string& from, const std::string& to) {
  const CStation* station = network.FindStation(from);
  const CStation* target = network.FindStation(to);
  if (station == nullptr || target == nullptr) return nullptr;
  return station->directions.Find(target);
}

inline const CObservation* LevellingNode(const CNetwork& network, const std::string& from, const std::string& to) {
  const CStation* station = network.FindStation(from);
  const CStation* target = network.FindStation(to);
  if (station == nullptr || target == nullptr) return nullptr;
  return station->levellings.Find(target);
}

// Stations the readers marked known.
inline int KnownXYCount(const CNetwork& network) {
  int count = 0;
  for (const CStation& s : network.Stations()) count += s.isKnownXY;
  return count;
}
inline int KnownHCount(const CNetwork& network) {
  int count = 0;
  for (const CStation& s : network.Stations()) count += s.isKnownH;
  return count;
}

inline std::vector<std::string> StationNames(const CNetwork& network) {
  std::vector<std::string> names;
  for (const CStation& s : network.Stations()) names.push_back(s.name);
  return names;
}

}  // namespace varo::test
