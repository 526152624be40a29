// SPDX-License-Identifier: Apache-2.0
#include "adjust/relative_precision.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "adjust/point_precision.h"

namespace varo {

namespace {

constexpr double kMetresPerCentimetre = 0.01;
constexpr std::size_t kNoSight = static_cast<std::size_t>(-1);  // of PlanarSystem::BackSight

struct Block {
  double xx = 0.0, yy = 0.0, xy = 0.0;  // cm² per unit weight
};

// Q of the difference (to − from) of the two positions: the blocks of both
// ends less the block between them, taken twice; a held end adds nothing.
Block DifferenceCofactors(const PlanarSystem& system, int from, int to) {
  Block q;
  const auto add = [&](int a, int b, double sign) {
    if (!system.HasUnknowns(a) || !system.HasUnknowns(b)) return;
    const int ax = system.XColumn(a), bx = system.XColumn(b);
    q.xx += sign * system.Cofactor(ax, bx);
    q.yy += sign * system.Cofactor(ax + 1, bx + 1);
    q.xy += sign * 0.5 * (system.Cofactor(ax, bx + 1) + system.Cofactor(ax + 1, bx));
  };
  add(from, from, 1.0);
  add(to, to, 1.0);
  add(from, to, -2.0);
  return q;
}

}  // namespace

std::vector<SidePrecision> RelativePrecisions(const PlanarSystem& system) {
  std::vector<SidePrecision> sides;
  const double m0 = system.Summary().m0;
  if (!system.SolveOutcome() || !std::isfinite(m0)) return sides;
  for (int k = 0; k < system.PointCount(); ++k) {
    system.ForEachSight(k, [&](const CObservation&, int to, std::size_t) {
      if (to == PlanarSystem::kNotLocated || to == k) return;
      if (!system.HasUnknowns(k) && !system.HasUnknowns(to)) return;
      // A side observed from both ends is taken at the end met first.
      if (to < k && system.BackSight(k, to) != kNoSight) return;
      const PlanarSystem::LineGeometry line = system.Geometry(k, to);
      if (!(line.lengthMetres > 0)) return;
      const Block q = DifferenceCofactors(system, k, to);
      const double c = std::cos(line.azimuth), s = std::sin(line.azimuth);
      const double along = c * c * q.xx + s * s * q.yy + 2 * c * s * q.xy;
      const double across = s * s * q.xx + c * c * q.yy - 2 * c * s * q.xy;
      const PointPrecision ellipse = ComputePointPrecision(m0, q.xx, q.yy, q.xy);
      SidePrecision side;
      side.from = system.StationOf(k).index;
      side.to = system.StationOf(to).index;
      side.fromName = system.StationOf(k).name;
      side.toName = system.StationOf(to).name;
      side.lengthMetres = line.lengthMetres;
      side.sigmaLengthMetres = m0 * std::sqrt(std::max(along, 0.0)) * kMetresPerCentimetre;
      side.sigmaAzimuthSeconds =
          m0 * std::sqrt(std::max(across, 0.0)) * kMetresPerCentimetre / line.lengthMetres * kSecondsPerRadian;
      side.ellipseE = ellipse.semiMajorCm * kMetresPerCentimetre;
      side.ellipseF = ellipse.semiMinorCm * kMetresPerCentimetre;
      side.ellipseAzimuth = ellipse.azimuth;
      sides.push_back(std::move(side));
    });
  }
  return sides;
}

}  // namespace varo
