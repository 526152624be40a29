// SPDX-License-Identifier: Apache-2.0
#pragma once
// The a-priori precision of the field book (its precision line: MO, the
// standard error of a direction; MS and MR, the constant and proportional
// parts of a distance's) and its edit, as a value that applies forward or
// back for the window's undo stack. It weighs the planar observations that
// carry no standard error of their own.
#include <optional>
#include <string>

#include "core/network.h"

namespace varo {

struct FieldBookPrecision {
  double directionSeconds = 0.0;  // MO, ″
  double distanceMm = 0.0;        // MS, mm
  double distancePpm = 0.0;       // MR, mm/km

  friend bool operator==(const FieldBookPrecision&, const FieldBookPrecision&) = default;
};

FieldBookPrecision PrecisionOf(const CNetwork& network);

// Why it cannot weigh the observations (a direction's standard error that
// is not above 0, a distance's parts below 0 or both 0, a value that is no
// finite number), or nullopt when it can.
std::optional<std::string> RefusedPrecision(const FieldBookPrecision& precision);

struct PrecisionEdit {
  FieldBookPrecision before;
  FieldBookPrecision after;

  // False, and the survey unchanged, when the network's precision is not
  // the one the edit starts from.
  bool Apply(CNetwork& network, bool forward) const;
  // "先验精度 MO/MS/MR: 1.5″ 3 mm 2 mm/km → 2.0″ 3 mm 2 mm/km".
  std::string Describe() const;
};

}  // namespace varo
