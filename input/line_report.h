// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a reader tells the user about a line of a file that it leaves out or
// reads with doubt: the file, the line's number and the line as read.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/message_sink.h"
#include "core/texts.h"

namespace varo {

class LineReport {
 public:
  LineReport(std::string_view fileName, MessageSink& messages) : fileName_(fileName), messages_(messages) {}

  // "<file> 第<n>行<problem>：<line>" (TextId::kLineFrame), the line with its control characters
  // and noncharacters shown as U+FFFD.
  void Show(size_t lineNumber, std::string_view line, std::string_view problem) const;

 private:
  std::string fileName_;
  MessageSink& messages_;
};

namespace line_problems {

inline constexpr FixedTextId kCoordinateNotANumber{TextId::kLineCoordinateNotANumber};
inline constexpr FixedTextId kHeightNotANumber{TextId::kLineHeightNotANumber};
inline constexpr FixedTextId kObservationNotANumber{TextId::kLineObservationNotANumber};
inline constexpr FixedTextId kTextAfterNumber{TextId::kLineTextAfterNumber};
inline constexpr FixedTextId kValueOutOfRange{TextId::kLineValueOutOfRange};
inline constexpr FixedTextId kBadPrecision{TextId::kLineBadPrecision};
inline constexpr FixedTextId kPrecisionOutOfRange{TextId::kLinePrecisionOutOfRange};
inline constexpr FixedTextId kAngleFieldsOutOfRange{TextId::kLineAngleFieldsOutOfRange};
inline constexpr FixedTextId kRepeated{TextId::kLineRepeated};
inline constexpr FixedTextId kNoStation{TextId::kLineNoStation};
inline constexpr FixedTextId kNameNotUsable{TextId::kLineNameNotUsable};
inline constexpr FixedTextId kMoreFields{TextId::kLineMoreFields};
inline constexpr FixedTextId kNoFields{TextId::kLineNoFields};
inline constexpr FixedTextId kSameEnds{TextId::kLineSameEnds};
inline constexpr FixedTextId kStationWithoutObservations{TextId::kLineStationWithoutObservations};
inline constexpr FixedTextId kDistanceNotPositive{TextId::kLineDistanceNotPositive};

// A known point given again with other values; the first values stay.
inline std::string GivenAgain(std::string_view name, std::string_view firstValues, std::string_view newValues) {
  return Text(TextId::kLineGivenAgain, name, newValues, firstValues);
}

}  // namespace line_problems

// A point name can stand in every output: it holds no control character (a
// tab included) and no noncharacter such as U+FFFE.
bool IsUsableName(std::string_view name);

// The a-priori standard errors can weight the observations: the direction
// error above 0, both distance parts finite and not negative, and not both 0.
bool IsUsablePrecision(double direction, double distanceConstant, double distancePpm);

// Usable standard errors whose distance weights a double holds for every
// length from 1 mm to 100 km: neither 0 nor infinite (1e308 or 1e-200
// would make them so).
bool WeightsAreRepresentable(double direction, double distanceConstant, double distancePpm);

}  // namespace varo
