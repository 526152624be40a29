// SPDX-License-Identifier: Apache-2.0
#include "adjust/finite_results.h"

#include <cmath>

namespace varo {

std::vector<std::string> PointsWithoutFinitePlanarResults(const CNetwork& network) {
  std::vector<std::string> names;
  for (const CStation& s : network.Stations()) {
    if (!s.hasApproxXY || s.isKnownXY) continue;
    for (const double value : {s.coord.x, s.coord.y, s.mp, s.ellipseE, s.ellipseF, s.ellipseAzimuth}) {
      if (!std::isfinite(value)) {
        names.push_back(s.name);
        break;
      }
    }
  }
  return names;
}

std::vector<std::string> PointsWithoutFiniteHeights(const CNetwork& network) {
  std::vector<std::string> names;
  for (const CStation& s : network.Stations())
    if (s.hasApproxH && !s.isKnownH && (!std::isfinite(s.coord.h) || !std::isfinite(s.mh))) names.push_back(s.name);
  return names;
}

}  // namespace varo
