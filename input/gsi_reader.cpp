// SPDX-License-Identifier: Apache-2.0
#include "input/gsi_reader.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/angles.h"
#include "input/line_report.h"
#include "input/raw_lines.h"

namespace varo {

namespace {

namespace problems {
inline constexpr FixedTextId kWordNotReadable{TextId::kGsiWordNotReadable};
inline constexpr FixedTextId kUnitUndefined{TextId::kGsiUnitUndefined};
inline constexpr FixedTextId kCircleOutOfRange{TextId::kGsiCircleOutOfRange};
inline constexpr FixedTextId kNegativeLength{TextId::kGsiNegativeLength};
inline constexpr FixedTextId kTooLong{TextId::kGsiTooLong};
inline constexpr FixedTextId kNoTarget{TextId::kGsiNoTarget};
inline constexpr FixedTextId kNoStationName{TextId::kGsiNoStationName};
inline constexpr FixedTextId kNoHorizontalCircle{TextId::kGsiNoHorizontalCircle};
}  // namespace problems

constexpr size_t kGsi8Data = 8;
constexpr size_t kGsi16Data = 16;
constexpr size_t kWordHead = 7;  // index, information, sign

enum WordIndex : int {
  kPointNumber = 11,
  kHorizontalCircle = 21,
  kVerticalCircle = 22,
  kSlopeDistance = 31,
  kHorizontalDistance = 32,
  kHeightDifference = 33,
  kStationEasting = 84,
  kStationNorthing = 85,
  kStationHeight = 86,
  kReflectorHeight = 87,
  kInstrumentHeight = 88,
};

struct Word {
  int index = 0;
  char unit = '.';  // position 6
  bool negative = false;
  std::string_view data;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One word of dataLength data characters, or none.
std::optional<Word> ParseWord(std::string_view text, size_t dataLength) {
  if (text.size() != kWordHead + dataLength) return std::nullopt;
  if (!IsDigit(text[0]) || !IsDigit(text[1])) return std::nullopt;
  for (size_t i = 2; i < 6; ++i)
    if (!IsDigit(text[i]) && text[i] != '.') return std::nullopt;
  if (text[6] != '+' && text[6] != '-') return std::nullopt;
  return Word{.index = (text[0] - '0') * 10 + (text[1] - '0'),
              .unit = text[5],
              .negative = text[6] == '-',
              .data = text.substr(kWordHead)};
}

// The data as a whole number: digits only.
std::optional<std::int64_t> DataDigits(std::string_view data) {
  std::int64_t n = 0;
  for (const char c : data) {
    if (!IsDigit(c)) return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

enum class Problem { kNone, kNotReadable, kUnit, kRange, kNegative, kTooLong };

// A length word in metres by its unit code (0, 1, 6, 7, 8).
Problem LengthOf(const Word& word, double& metres) {
  const std::optional<std::int64_t> n = DataDigits(word.data);
  if (!n) return Problem::kNotReadable;
  const double value = static_cast<double>(*n);
  switch (word.unit) {
    case '0': metres = value / 1e3; break;
    case '1': metres = value / 1e3 * kMetresPerFoot; break;
    case '6': metres = value / 1e4; break;
    case '7': metres = value / 1e4 * kMetresPerFoot; break;
    case '8': metres = value / 1e5; break;
    default: return Problem::kUnit;
  }
  if (word.negative) metres = -metres;
  return Problem::kNone;
}

// A circle reading in radians by its unit code (2 gon, 3 decimal degrees,
// 4 degrees-minutes-seconds DDDMMSSs, 5 mil), within one full circle.
Problem CircleOf(const Word& word, double& radians) {
  const std::optional<std::int64_t> n = DataDigits(word.data);
  if (!n) return Problem::kNotReadable;
  switch (word.unit) {
    case '2': radians = static_cast<double>(*n) / 1e5 * kPi / 200.0; break;
    case '3': radians = static_cast<double>(*n) / 1e5 * kRadiansPerDegree; break;
    case '4': {
      // Five places after the degrees: two of minutes, two of seconds, one of tenths.
      const std::int64_t tenths = *n % 10;
      const std::int64_t seconds = *n / 10 % 100;
      const std::int64_t minutes = *n / 1000 % 100;
      const std::int64_t degrees = *n / 100000;
      if (seconds >= 60 || minutes >= 60) return Problem::kNotReadable;
      radians = (static_cast<double>(degrees) + static_cast<double>(minutes) / 60.0 +
                 (static_cast<double>(seconds) + static_cast<double>(tenths) / 10.0) / 3600.0) *
                kRadiansPerDegree;
      break;
    }
    case '5': radians = static_cast<double>(*n) / 1e4 * kTwoPi / 6400.0; break;
    default: return Problem::kUnit;
  }
  if (word.negative || radians > kTwoPi) return Problem::kRange;
  return Problem::kNone;
}

// A point number without the zeros the instrument fills it with.
std::string PointName(std::string_view data) {
  const size_t first = data.find_first_not_of('0');
  return first == std::string_view::npos ? std::string("0") : std::string(data.substr(first));
}

struct Block {
  std::optional<std::string> point;
  std::optional<double> horizontal, zenith, slope, horizontalDistance, heightDifference;
  std::optional<double> easting, northing, height, reflectorHeight, instrumentHeight;
};

std::string_view ProblemText(Problem problem) {
  switch (problem) {
    case Problem::kNotReadable: return problems::kWordNotReadable;
    case Problem::kUnit: return problems::kUnitUndefined;
    case Problem::kRange: return problems::kCircleOutOfRange;
    case Problem::kNegative: return problems::kNegativeLength;
    case Problem::kTooLong: return problems::kTooLong;
    case Problem::kNone: break;
  }
  return {};
}

Problem ReadWord(const Word& word, Block& block) {
  double value = 0.0;
  Problem problem = Problem::kNone;
  const auto length = [&](std::optional<double>& into, bool mayBeNegative) {
    problem = LengthOf(word, value);
    if (problem == Problem::kNone && !mayBeNegative && value < 0) problem = Problem::kNegative;
    if (problem == Problem::kNone && !mayBeNegative && value > kLongestReadingMetres) problem = Problem::kTooLong;
    if (problem == Problem::kNone) into = value;
  };
  const auto circle = [&](std::optional<double>& into) {
    problem = CircleOf(word, value);
    if (problem == Problem::kNone) into = value;
  };
  switch (word.index) {
    case kPointNumber: block.point = PointName(word.data); break;
    case kHorizontalCircle: circle(block.horizontal); break;
    case kVerticalCircle: circle(block.zenith); break;
    case kSlopeDistance: length(block.slope, false); break;
    case kHorizontalDistance: length(block.horizontalDistance, false); break;
    case kHeightDifference: length(block.heightDifference, true); break;
    case kStationEasting: length(block.easting, true); break;
    case kStationNorthing: length(block.northing, true); break;
    case kStationHeight: length(block.height, true); break;
    case kReflectorHeight: length(block.reflectorHeight, false); break;
    case kInstrumentHeight: length(block.instrumentHeight, false); break;
    default: break;  // codes, information, corrections: no observation
  }
  return problem;
}

// The words of one block, or the problem that leaves it out.
Problem ReadBlock(std::string_view line, Block& block) {
  line = Trimmed(line);
  const bool sixteen = !line.empty() && line.front() == '*';
  if (sixteen) line.remove_prefix(1);
  const size_t dataLength = sixteen ? kGsi16Data : kGsi8Data;
  while (!line.empty()) {
    const size_t end = line.find_first_of(" \t");
    const std::optional<Word> word = ParseWord(line.substr(0, end), dataLength);
    if (!word) return Problem::kNotReadable;
    if (const Problem problem = ReadWord(*word, block); problem != Problem::kNone) return problem;
    line = end == std::string_view::npos ? std::string_view() : Trimmed(line.substr(end));
  }
  return Problem::kNone;
}

}  // namespace

void ReadGsiText(FieldBook& book, std::string_view utf8, MessageSink& messages, std::string_view fileName) {
  const LineReport report(fileName, messages);
  book.fileName = std::string(fileName);
  std::optional<double> reflectorHeight;  // holds until another is given
  StationSetup* setup = nullptr;
  RawLines lines(utf8);
  std::string_view line;
  while (lines.Next(line)) {
    const size_t number = lines.LineNumber();
    Block block;
    if (const Problem problem = ReadBlock(line, block); problem != Problem::kNone) {
      report.Show(number, line, ProblemText(problem));
      continue;
    }
    if (block.point && !IsUsableName(*block.point)) {
      report.Show(number, line, line_problems::kNameNotUsable);
      continue;
    }
    if (block.horizontal) {
      if (setup == nullptr) {
        report.Show(number, line, line_problems::kNoStation);
        continue;
      }
      if (!block.point) {
        report.Show(number, line, problems::kNoTarget);
        continue;
      }
      if (block.reflectorHeight) reflectorHeight = block.reflectorHeight;
      // Without a vertical reading the face cannot be told: it is taken as left.
      setup->pointings.push_back({.target = *block.point,
                                  .face = block.zenith ? FaceOfZenith(*block.zenith) : Face::kLeft,
                                  .horizontal = block.horizontal,
                                  .zenith = block.zenith,
                                  .slopeDistance = block.slope,
                                  .horizontalDistance = block.horizontalDistance,
                                  .heightDifference = block.heightDifference,
                                  .targetHeight = reflectorHeight,
                                  .line = number});
    } else if (block.instrumentHeight || block.easting || block.northing || block.height) {
      if (!block.point) {
        report.Show(number, line, problems::kNoStationName);
        continue;
      }
      if (block.reflectorHeight) reflectorHeight = block.reflectorHeight;
      book.setups.push_back({.station = *block.point,
                             .instrumentHeight = block.instrumentHeight,
                             .x = block.northing,
                             .y = block.easting,
                             .h = block.height,
                             .line = number,
                             .pointings = {}});
      setup = &book.setups.back();
    } else if (block.zenith || block.slope || block.horizontalDistance || block.heightDifference) {
      // Readings without a direction belong to no pointing of a set.
      report.Show(number, line, problems::kNoHorizontalCircle);
    } else if (block.reflectorHeight) {
      reflectorHeight = block.reflectorHeight;
    }
  }
}

bool LooksLikeGsi(std::string_view utf8) {
  RawLines lines(utf8);
  std::string_view line;
  if (!lines.Next(line)) return false;
  line = Trimmed(line);
  const bool sixteen = !line.empty() && line.front() == '*';
  if (sixteen) line.remove_prefix(1);
  return ParseWord(line.substr(0, line.find_first_of(" \t")), sixteen ? kGsi16Data : kGsi8Data).has_value();
}

}  // namespace varo
