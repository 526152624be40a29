// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether the known points fit the network: the network adjusted free, then
// its known points held at their given values. Held, [pvv] grows by ΔΩ;
// ΔΩ/(f·m0²) of the free adjustment is tested against F(f, r), f the known
// coordinates less the rank defect. Each known point's share of ΔΩ is what
// leaving it free would take away; the largest names the point that does
// not fit when the test fails.
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace varo {

struct KnownPointFit {
  std::size_t station = 0;  // CStation::index
  std::string name;
  // Given less adjusted free, after the S-transformation onto the known
  // points (m): what no shift or turn of the whole explains. Heights: dx.
  double dx = 0.0;
  double dy = 0.0;
  double share = 0.0;  // of ΔΩ, over m0² (as ΔΩ/m0² is f times the statistic)
};

// A point of the free solution with the known points held (m).
struct HeldSolutionPoint {
  std::size_t station = 0;
  double x = 0.0;  // or the height
  double y = 0.0;
};

struct ControlCompatibility {
  bool applicable = false;  // a free adjustment with known points that overdetermine its datum
  int degrees = 0;          // f
  int redundancy = 0;       // r of the free adjustment
  double omegaIncrease = std::numeric_limits<double>::quiet_NaN();  // ΔΩ
  double statistic = std::numeric_limits<double>::quiet_NaN();      // ΔΩ / (f·m0²)
  double critical = std::numeric_limits<double>::quiet_NaN();       // F(1 − α; f, r)
  bool passed = false;
  std::string misfit;                   // the known point with the largest share, when the test fails
  std::vector<KnownPointFit> points;    // the known points, in the adjustment's order
  std::vector<HeldSolutionPoint> held;  // every point, the known ones at their given values
};

}  // namespace varo
