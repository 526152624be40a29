// SPDX-License-Identifier: Apache-2.0
#pragma once
// The known points as the point editor shows them, and the edits of their
// given values: a known point's X, Y (north, east) or H changed, as a value
// that applies forward or back, so that the window's undo stack can replay
// it. An edit changes the survey alone, never a result.
#include <optional>
#include <string>
#include <vector>

#include "core/network.h"

namespace varo {

struct PointRow {
  std::string name;
  bool knownXY = false;
  bool knownH = false;
  double x = 0.0, y = 0.0, h = 0.0;  // the given values, m; those not known are 0
};

// Every station with a given plane position or height, in list order.
std::vector<PointRow> ListKnownPoints(const CNetwork& network);

struct PointEdit {
  enum class What { kX, kY, kH };
  std::string station;
  What what = What::kX;
  double before = 0.0;  // m
  double after = 0.0;

  // Whether the planar track's results depend on it (else the levelling's).
  bool Planar() const { return what != What::kH; }
  // The edit from before to after (forward) or back; false, and the survey
  // unchanged, when it does not apply (no such known point, or its value
  // is not the one the edit starts from).
  bool Apply(CNetwork& network, bool forward) const;
  // For the undo stack's entries: "修改已知点 GPS01 的 X: 3381520.412 → 3381520.462".
  std::string Describe() const;
};

// Why value cannot be a given coordinate or height (it is no finite
// number), or nullopt when it can.
std::optional<std::string> RefusedPointValue(double value);

}  // namespace varo
