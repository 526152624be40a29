// SPDX-License-Identifier: Apache-2.0
#include "input/line_report.h"

#include <cmath>

#include "core/distance_precision.h"
#include "core/text_characters.h"

namespace varo {

void LineReport::Show(size_t lineNumber, std::string_view line, std::string_view problem) const {
  messages_.Show(Text(TextId::kLineFrame, fileName_.empty() ? "" : fileName_ + " ", lineNumber, problem,
                      WithWritableCharacters(line)));
}

bool IsUsableName(std::string_view name) { return !HoldsControlOrNoncharacter(name); }

bool IsUsablePrecision(double direction, double distanceConstant, double distancePpm) {
  if (!std::isfinite(direction) || !std::isfinite(distanceConstant) || !std::isfinite(distancePpm)) return false;
  return direction > 0 && distanceConstant >= 0 && distancePpm >= 0 && distanceConstant + distancePpm > 0;
}

bool WeightsAreRepresentable(double direction, double distanceConstant, double distancePpm) {
  // The weight falls as the line grows: the shortest and the longest line
  // bound it.
  for (const double metres : {1e-3, 1e5}) {
    const double sigmaCm = DistanceStandardErrorCm(metres, distanceConstant, distancePpm);
    const double ratio = direction / sigmaCm;
    if (!std::isnormal(sigmaCm) || !std::isnormal(ratio * ratio)) return false;
  }
  return true;
}

}  // namespace varo
