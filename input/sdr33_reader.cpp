// SPDX-License-Identifier: Apache-2.0
#include "input/sdr33_reader.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/angles.h"
#include "core/number_text.h"
#include "input/line_report.h"
#include "input/raw_lines.h"

namespace varo {

namespace {

namespace problems {
inline constexpr FixedTextId kUnitUndefined{TextId::kSdrUnitUndefined};
inline constexpr FixedTextId kTooShort{TextId::kSdrTooShort};
inline constexpr FixedTextId kNotANumber{TextId::kSdrNotANumber};
inline constexpr FixedTextId kCircleOutOfRange{TextId::kSdrCircleOutOfRange};
inline constexpr FixedTextId kNegativeLength{TextId::kSdrNegativeLength};
inline constexpr FixedTextId kTooLong{TextId::kSdrTooLong};
inline constexpr FixedTextId kOtherStation{TextId::kSdrOtherStation};
inline constexpr FixedTextId kOtherDerivation{TextId::kSdrOtherDerivation};
}  // namespace problems

constexpr size_t kFieldWidth = 16;
constexpr size_t kFirstField = 4;  // column 5, from 0

// Field n (from 0) of an SDR33 record, without its padding; none when the
// record ends before the field begins.
std::optional<std::string_view> Field(std::string_view record, size_t n) {
  const size_t start = kFirstField + n * kFieldWidth;
  if (record.size() <= start) return std::nullopt;
  return Trimmed(record.substr(start, kFieldWidth));
}

struct Units {
  double radiansPerUnit = kRadiansPerDegree;
  double metresPerUnit = 1.0;
  bool fromHorizon = false;
};

std::optional<double> Number(std::string_view field) {
  if (!HoldsNumber(field) || HoldsTextAfterNumber(field)) return std::nullopt;
  const double value = ParseNumber(field);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

class Sdr33Reader {
 public:
  Sdr33Reader(FieldBook& book, const LineReport& report) : book_(book), report_(report) {}

  // False when the header's units are not the format's.
  bool Read(std::string_view record, size_t number) {
    const std::string_view type = record.substr(0, 2);
    if (type == "00") return ReadHeader(record, number);
    if (type == "01") ReadInstrument(record);
    else if (type == "02") ReadStation(record, number);
    else if (type == "03") ReadTarget(record, number);
    else if (type == "09") ReadObservation(record, number);
    return true;
  }

 private:
  bool ReadHeader(std::string_view record, size_t number) {
    if (record.size() < 42) return true;  // no units given: the defaults hold
    switch (record[40]) {
      case '1': units_.radiansPerUnit = kRadiansPerDegree; break;
      case '2': units_.radiansPerUnit = kPi / 200.0; break;
      case '4': units_.radiansPerUnit = kTwoPi / 6400.0; break;
      default: return Refuse(record, number);
    }
    switch (record[41]) {
      case '1': units_.metresPerUnit = 1.0; break;
      case '2': units_.metresPerUnit = kMetresPerFoot; break;
      default: return Refuse(record, number);
    }
    return true;
  }

  bool Refuse(std::string_view record, size_t number) {
    report_.Show(number, record, problems::kUnitUndefined);
    return false;
  }

  void ReadInstrument(std::string_view record) {
    if (record.size() >= 51) units_.fromHorizon = record[50] == '2';
  }

  void ReadStation(std::string_view record, size_t number) {
    const std::optional<std::string_view> name = Field(record, 0);
    if (!name || name->empty()) return report_.Show(number, record, problems::kTooShort);
    if (!IsUsableName(*name)) return report_.Show(number, record, line_problems::kNameNotUsable);
    StationSetup setup;
    setup.station = std::string(*name);
    setup.line = number;
    std::optional<double>* values[] = {&setup.x, &setup.y, &setup.h, &setup.instrumentHeight};
    for (size_t n = 1; n <= 4; ++n) {
      const std::optional<std::string_view> field = Field(record, n);
      if (!field || field->empty()) continue;  // not given
      const std::optional<double> value = Number(*field);
      if (!value) return report_.Show(number, record, problems::kNotANumber);
      *values[n - 1] = *value * units_.metresPerUnit;
    }
    if (setup.instrumentHeight && *setup.instrumentHeight < 0)
      return report_.Show(number, record, problems::kNegativeLength);
    if (setup.instrumentHeight && *setup.instrumentHeight > kLongestReadingMetres)
      return report_.Show(number, record, problems::kTooLong);
    book_.setups.push_back(std::move(setup));
  }

  void ReadTarget(std::string_view record, size_t number) {
    const std::optional<std::string_view> field = Field(record, 0);
    if (!field) return report_.Show(number, record, problems::kTooShort);
    const std::optional<double> value = Number(*field);
    if (!value) return report_.Show(number, record, problems::kNotANumber);
    if (*value < 0) return report_.Show(number, record, problems::kNegativeLength);
    if (*value * units_.metresPerUnit > kLongestReadingMetres) return report_.Show(number, record, problems::kTooLong);
    targetHeight_ = *value * units_.metresPerUnit;
  }

  void ReadObservation(std::string_view record, size_t number) {
    const std::string_view derivation = record.substr(2, 2);
    if (derivation != "F1" && derivation != "F2") return report_.Show(number, record, problems::kOtherDerivation);
    std::optional<std::string_view> fields[5];
    for (size_t n = 0; n < 5; ++n) fields[n] = Field(record, n);
    if (!fields[4] || fields[0]->empty() || fields[1]->empty())
      return report_.Show(number, record, problems::kTooShort);
    if (!IsUsableName(*fields[0]) || !IsUsableName(*fields[1]))
      return report_.Show(number, record, line_problems::kNameNotUsable);
    if (book_.setups.empty()) return report_.Show(number, record, line_problems::kNoStation);
    StationSetup& setup = book_.setups.back();
    if (*fields[0] != setup.station) return report_.Show(number, record, problems::kOtherStation);
    std::optional<double> values[3];
    for (size_t n = 2; n < 5; ++n) {
      if (fields[n]->empty()) continue;  // an angle alone, or a distance without angles
      values[n - 2] = Number(*fields[n]);
      if (!values[n - 2]) return report_.Show(number, record, problems::kNotANumber);
    }
    if (values[0] && *values[0] < 0) return report_.Show(number, record, problems::kNegativeLength);
    if (values[0] && *values[0] * units_.metresPerUnit > kLongestReadingMetres)
      return report_.Show(number, record, problems::kTooLong);
    if (!values[2]) return report_.Show(number, record, problems::kTooShort);
    const double fullCircle = kTwoPi / units_.radiansPerUnit;
    for (size_t n = 1; n < 3; ++n)
      if (values[n] && !(*values[n] >= 0 && *values[n] <= fullCircle))
        return report_.Show(number, record, problems::kCircleOutOfRange);
    RawPointing pointing;
    pointing.target = std::string(*fields[1]);
    pointing.face = derivation == "F1" ? Face::kLeft : Face::kRight;
    pointing.horizontal = *values[2] * units_.radiansPerUnit;
    pointing.targetHeight = targetHeight_;
    pointing.line = number;
    if (values[0]) pointing.slopeDistance = *values[0] * units_.metresPerUnit;
    if (values[1]) {
      const double vertical = *values[1] * units_.radiansPerUnit;
      // An angle from the horizon v is the zenith angle 90° − v (a full turn
      // added where that is negative).
      double zenith = units_.fromHorizon ? kHalfPi - vertical : vertical;
      if (zenith < 0) zenith += kTwoPi;
      pointing.zenith = zenith;
    }
    setup.pointings.push_back(std::move(pointing));
  }

  FieldBook& book_;
  const LineReport& report_;
  Units units_;
  std::optional<double> targetHeight_;
};

}  // namespace

bool ReadSdr33Text(FieldBook& book, std::string_view utf8, MessageSink& messages, std::string_view fileName) {
  const LineReport report(fileName, messages);
  FieldBook read{.fileName = std::string(fileName), .setups = {}};
  Sdr33Reader reader(read, report);
  RawLines lines(utf8);
  std::string_view line;
  while (lines.Next(line))
    if (!reader.Read(line, lines.LineNumber())) return false;
  book.fileName = read.fileName;
  for (StationSetup& setup : read.setups) book.setups.push_back(std::move(setup));
  return true;
}

bool LooksLikeSdr33(std::string_view utf8) {
  RawLines lines(utf8);
  std::string_view line;
  return lines.Next(line) && line.substr(0, 4) == "00NM";
}

}  // namespace varo
