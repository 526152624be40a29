// SPDX-License-Identifier: Apache-2.0
#include "input/pointing_lines.h"

#include <cmath>
#include <string>

#include "core/angles.h"
#include "core/number_text.h"
#include "core/trig_observation.h"

namespace varo {

namespace {

constexpr std::size_t kLastPointingField = 5;
constexpr std::size_t kTargetHeightField = 4;
constexpr std::size_t kInstrumentHeightField = 5;
// Metres; a distance at or below it is no distance.
constexpr double kShortestDistance = 1e-7;
// Metres either way: a mast or a plumbed mark below a tunnel's roof, but
// not a height in place of a distance.
constexpr double kHighestPointingHeight = 100.0;

// An empty field is the mark itself.
double HeightOf(const LineFields& fields, std::size_t n) { return fields[n].empty() ? 0.0 : fields.Number(n); }

}  // namespace

std::optional<PointingKind> PointingKindOf(std::string_view field) {
  // "SD", the slope distance as total stations name it: "D" alone is a
  // mistyped letter of the lists' kinds.
  if (field == "SD" || field == "sd" || field == "Sd" || field == "sD") return PointingKind::kSlope;
  if (field.size() != 1) return std::nullopt;
  switch (field[0]) {
    case 'z':
    case 'Z':
      return PointingKind::kZenith;
    case 'v':
    case 'V':
      return PointingKind::kVertical;
    default:
      return std::nullopt;
  }
}

bool CheckPointing(PointingKind kind, const LineFields& fields, const LineReport& report, std::size_t lineNumber,
                   std::string_view line) {
  if (fields.HoldsTextAfterField(kLastPointingField)) {
    report.Show(lineNumber, line, line_problems::kMoreFields);
    return false;
  }
  if (!IsUsableName(fields[1])) {
    report.Show(lineNumber, line, line_problems::kNameNotUsable);
    return false;
  }
  const bool angle = kind != PointingKind::kSlope;
  for (std::size_t n = 3; n <= kLastPointingField; ++n) {
    if (HoldsNonFiniteNumber(fields[n])) {
      report.Show(lineNumber, line, line_problems::kValueOutOfRange);
      return false;
    }
  }
  if (angle && !std::isfinite(DmsToRadians(fields.Number(3)))) {
    report.Show(lineNumber, line, line_problems::kValueOutOfRange);
    return false;
  }
  if (!HoldsNumber(fields[3])) {  // an empty field is no reading of 0
    report.Show(lineNumber, line, line_problems::kObservationNotANumber);
    return false;
  }
  for (std::size_t n = kTargetHeightField; n <= kInstrumentHeightField; ++n) {
    if (!fields[n].empty() && !HoldsNumber(fields[n])) {
      report.Show(lineNumber, line, line_problems::kPointingHeightNotANumber);
      return false;
    }
  }
  if (fields.TextAfterNumber(3, kLastPointingField)) {
    report.Show(lineNumber, line, line_problems::kTextAfterNumber);
    return false;
  }
  const double value = fields.Number(3);
  switch (kind) {
    case PointingKind::kZenith:
      if (!(value > 0.0 && DmsToRadians(value) < kPi)) {
        report.Show(lineNumber, line, line_problems::kZenithOutOfRange);
        return false;
      }
      break;
    case PointingKind::kVertical:
      if (!(std::fabs(DmsToRadians(value)) < kHalfPi)) {
        report.Show(lineNumber, line, line_problems::kVerticalOutOfRange);
        return false;
      }
      break;
    case PointingKind::kSlope:
      if (!(value > kShortestDistance)) {
        report.Show(lineNumber, line, line_problems::kDistanceNotPositive);
        return false;
      }
      break;
  }
  for (std::size_t n = kTargetHeightField; n <= kInstrumentHeightField; ++n) {
    if (!(std::fabs(HeightOf(fields, n)) <= kHighestPointingHeight)) {
      report.Show(lineNumber, line, line_problems::kPointingHeightAbsurd);
      return false;
    }
  }
  if (angle && !DmsFieldsInRange(value)) report.Show(lineNumber, line, line_problems::kAngleFieldsOutOfRange);
  return true;
}

void ReadPointing(CNetwork& network, const CStation& station, PointingKind kind, const LineFields& fields,
                  std::uint32_t file, std::uint32_t lineNumber) {
  const CStation& target = *network.GetPlanarStation(std::string(fields[1]), false);
  Observation o{.kind = kind == PointingKind::kSlope ? kSlopeDistanceKind : kZenithAngleKind,
                .station = station.index,
                .target = target.index};
  const double value = fields.Number(3);
  switch (kind) {
    case PointingKind::kZenith:
      o.values[0] = DmsToRadians(value);
      break;
    case PointingKind::kVertical:
      o.values[0] = kHalfPi - DmsToRadians(value);
      break;
    case PointingKind::kSlope:
      o.values[0] = value;
      break;
  }
  o.targetHeight = HeightOf(fields, kTargetHeightField);
  o.instrumentHeight = HeightOf(fields, kInstrumentHeightField);
  o.file = file;
  o.line = lineNumber;
  network.AddObservation(o);
}

}  // namespace varo
