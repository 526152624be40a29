// SPDX-License-Identifier: Apache-2.0
#include "adjust/finite_results.h"

#include <cmath>

namespace varo {

std::vector<std::string> PointsWithoutFinitePlanarResults(const AdjustedNetwork& adjusted) {
  std::vector<std::string> names;
  for (const CStation& s : adjusted.Network().Stations()) {
    if (!s.hasApproxXY || s.isKnownXY) continue;
    for (const double value : {adjusted.X(s), adjusted.Y(s), adjusted.Mp(s), adjusted.EllipseE(s), adjusted.EllipseF(s),
                               adjusted.EllipseAzimuth(s)}) {
      if (!std::isfinite(value)) {
        names.push_back(s.name);
        break;
      }
    }
  }
  return names;
}

std::vector<std::string> PointsWithoutFiniteHeights(const AdjustedNetwork& adjusted) {
  std::vector<std::string> names;
  for (const CStation& s : adjusted.Network().Stations())
    if (s.hasApproxH && !s.isKnownH && (!std::isfinite(adjusted.H(s)) || !std::isfinite(adjusted.Mh(s))))
      names.push_back(s.name);
  return names;
}

}  // namespace varo
