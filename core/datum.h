// SPDX-License-Identifier: Apache-2.0
#pragma once
// What holds an adjusted network in place: which points keep their given
// values and get no unknowns. The data's known points, as the field book
// gives them, or a choice of them (a free adjustment on one point, the
// others adjusted with the rest), or known points held by their standard
// errors (weighted control: the horizontal and the GNSS adjustments take
// it). Minimal or inner constraints have their place here; the adjustments
// do not take them yet and refuse a datum of those kinds.
#include <cstddef>
#include <vector>

namespace varo {

// A control point held by its standard errors (m) rather than fixed. Of a
// GNSS point X and Y are north and east, H up, of its local frame.
struct WeightedPoint {
  std::size_t station = 0;  // CStation::index
  double sigmaX = 0.0;
  double sigmaY = 0.0;
  double sigmaH = 0.0;
};

struct Datum {
  enum class Kind {
    kKnownPoints,         // every known point held at its given value
    kChosenPoints,        // the known points in `fixed` held; the others adjusted from their given values
    kWeightedControl,     // the known points in `weighted` held by their standard errors
    kMinimalConstraints,  // the least that fixes position, orientation and scale, on the approximations
    kInnerConstraints,    // no point held: the mean of the approximations
  };

  Kind kind = Kind::kKnownPoints;
  std::vector<std::size_t> fixed;  // station numbers (CStation::index), for kChosenPoints
  std::vector<WeightedPoint> weighted;

  // Whether the station, known or not, is held fixed: of weighted control,
  // the known points not weighted.
  bool Holds(std::size_t station, bool known) const {
    if (!known) return false;
    if (kind == Kind::kKnownPoints) return true;
    if (kind == Kind::kWeightedControl) return WeightOf(station) == nullptr;
    for (const std::size_t s : fixed)
      if (s == station) return true;
    return false;
  }
  const WeightedPoint* WeightOf(std::size_t station) const {
    for (const WeightedPoint& w : weighted)
      if (w.station == station) return &w;
    return nullptr;
  }
  // What the adjustments can take today: weighted control in the
  // horizontal network only.
  bool IsSupported() const {
    return kind == Kind::kKnownPoints || kind == Kind::kChosenPoints || kind == Kind::kWeightedControl;
  }
};

}  // namespace varo
