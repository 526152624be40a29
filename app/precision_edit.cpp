// SPDX-License-Identifier: Apache-2.0
#include "app/precision_edit.h"

#include <cmath>

#include "core/number_text.h"

namespace varo {

namespace {

std::string Text(const FieldBookPrecision& p) {
  return FormatFixed(p.directionSeconds, 1) + "″ " + FormatFixed(p.distanceMm, 1) + " mm " +
         FormatFixed(p.distancePpm, 1) + " mm/km";
}

}  // namespace

FieldBookPrecision PrecisionOf(const CNetwork& network) {
  return {network.sigmaDirection, network.sigmaDistConst, network.sigmaDistPpm};
}

std::optional<std::string> RefusedPrecision(const FieldBookPrecision& p) {
  for (const double v : {p.directionSeconds, p.distanceMm, p.distancePpm})
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) return "先验精度须为有限的数";
  if (!(p.directionSeconds > 0)) return "方向中误差 MO 须大于 0";
  if (p.distanceMm < 0 || p.distancePpm < 0) return "测距中误差 MS、MR 不能为负";
  if (p.distanceMm == 0 && p.distancePpm == 0) return "测距中误差 MS 和 MR 不能都为 0";
  return std::nullopt;
}

bool PrecisionEdit::Apply(CNetwork& network, bool forward) const {
  const FieldBookPrecision& from = forward ? before : after;
  const FieldBookPrecision& to = forward ? after : before;
  if (!(PrecisionOf(network) == from)) return false;
  network.sigmaDirection = to.directionSeconds;
  network.sigmaDistConst = to.distanceMm;
  network.sigmaDistPpm = to.distancePpm;
  return true;
}

std::string PrecisionEdit::Describe() const { return "先验精度 MO/MS/MR: " + Text(before) + " → " + Text(after); }

}  // namespace varo
