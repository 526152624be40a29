// SPDX-License-Identifier: Apache-2.0
#include "adjust/finite_results.h"

#include <cmath>

namespace varo {

std::vector<std::string> PointsWithoutFinitePlanarResults(const PlanarResult& result) {
  std::vector<std::string> names;
  for (const PlanarEstimate& e : result.points) {
    for (const double value : {e.x, e.y, e.mp, e.ellipseE, e.ellipseF, e.ellipseAzimuth}) {
      if (!std::isfinite(value)) {
        names.push_back(e.name);
        break;
      }
    }
  }
  return names;
}

std::vector<std::string> PointsWithoutFiniteHeights(const LevellingResult& result) {
  std::vector<std::string> names;
  for (const HeightEstimate& e : result.heights)
    if (!std::isfinite(e.h) || !std::isfinite(e.mh)) names.push_back(e.name);
  return names;
}

}  // namespace varo
