// SPDX-License-Identifier: Apache-2.0
#include "app/precision_edit.h"

#include <cmath>

#include "core/number_text.h"
#include "core/texts.h"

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
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) return FixedText(TextId::kEditPrecisionNotFinite);
  if (!(p.directionSeconds > 0)) return FixedText(TextId::kEditDirectionSigmaNotPositive);
  if (p.distanceMm < 0 || p.distancePpm < 0) return FixedText(TextId::kEditDistanceSigmaNegative);
  if (p.distanceMm == 0 && p.distancePpm == 0) return FixedText(TextId::kEditDistanceSigmaBothZero);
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

std::string PrecisionEdit::Describe() const {
  return varo::Text(TextId::kEditPrecision, Text(before), Text(after));
}

}  // namespace varo
