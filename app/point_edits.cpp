// SPDX-License-Identifier: Apache-2.0
#include "app/point_edits.h"

#include <cmath>

#include "core/number_text.h"
#include "core/texts.h"

namespace varo {

namespace {

const char* AxisName(PointEdit::What what) {
  switch (what) {
    case PointEdit::What::kX:
      return "X";
    case PointEdit::What::kY:
      return "Y";
    case PointEdit::What::kH:
      return "H";
  }
  return "";
}

}  // namespace

std::vector<PointRow> ListKnownPoints(const CNetwork& network) {
  std::vector<PointRow> rows;
  for (const CStation& s : network.Stations()) {
    if (!s.isKnownXY && !s.isKnownH) continue;
    rows.push_back({.name = s.name,
                    .knownXY = s.isKnownXY,
                    .knownH = s.isKnownH,
                    .x = s.isKnownXY ? s.given.x : 0.0,
                    .y = s.isKnownXY ? s.given.y : 0.0,
                    .h = s.isKnownH ? s.given.h : 0.0});
  }
  return rows;
}

// The given value is kept in given and, as every step reads a known
// point's value, in coord too.
bool PointEdit::Apply(CNetwork& network, bool forward) const {
  CStation* s = network.FindStation(station);
  if (s == nullptr || (Planar() ? !s->isKnownXY : !s->isKnownH)) return false;
  const double from = forward ? before : after;
  const double to = forward ? after : before;
  double& given = what == What::kX ? s->given.x : what == What::kY ? s->given.y : s->given.h;
  double& shown = what == What::kX ? s->coord.x : what == What::kY ? s->coord.y : s->coord.h;
  if (given != from) return false;
  given = to;
  shown = to;
  return true;
}

std::string PointEdit::Describe() const {
  return Text(TextId::kEditKnownPoint, station, AxisName(what), FormatFixed(before, 3), FormatFixed(after, 3));
}

std::optional<std::string> RefusedPointValue(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e15) return FixedText(TextId::kEditKnownValueNotFinite);
  return std::nullopt;
}

}  // namespace varo
