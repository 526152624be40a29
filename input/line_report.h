// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a reader tells the user about a line of a file that it leaves out or
// reads with doubt: the file, the line's number and the line as read.
#include <cstddef>
#include <string>
#include <string_view>

#include "core/message_sink.h"

namespace varo {

class LineReport {
 public:
  LineReport(std::string_view fileName, MessageSink& messages) : fileName_(fileName), messages_(messages) {}

  // "<file> 第<n>行<problem>：<line>", the line with its control characters
  // and noncharacters shown as U+FFFD.
  void Show(size_t lineNumber, std::string_view line, std::string_view problem) const;

 private:
  std::string fileName_;
  MessageSink& messages_;
};

namespace line_problems {

inline constexpr std::string_view kCoordinateNotANumber = "的坐标不是数字，该行未读入";
inline constexpr std::string_view kHeightNotANumber = "的高程不是数字，该行未读入";
inline constexpr std::string_view kObservationNotANumber = "的观测值不是数字，该行未读入";
inline constexpr std::string_view kTextAfterNumber = "的数值后面有多余的字符，该行未读入";
inline constexpr std::string_view kValueOutOfRange = "的数值不是有限数，该行未读入";
inline constexpr std::string_view kBadPrecision = "的先验中误差不是大于0的有限数，文件未读入";
inline constexpr std::string_view kPrecisionOutOfRange = "的先验中误差过大或过小，无法为观测值定权，文件未读入";
inline constexpr std::string_view kAngleFieldsOutOfRange = "的角度中分或秒不小于60，仍按原值读入";
inline constexpr std::string_view kRepeated = "的观测值在前面已经给出，该行未读入，仍用先前的值";
inline constexpr std::string_view kNoStation = "的观测没有所属测站，该行未读入";
inline constexpr std::string_view kNameNotUsable = "的点名含有控制字符或非字符，该行未读入";
inline constexpr std::string_view kMoreFields = "的字段多于该类数据行应有的个数（小数点是否写成了逗号？），该行未读入";
inline constexpr std::string_view kNoFields = "不是水准数据行（没有用逗号分隔的字段），该行未读入";
inline constexpr std::string_view kSameEnds = "的起点和终点是同一点，该行未读入";
inline constexpr std::string_view kStationWithoutObservations = "的测站后面没有可用的观测值，该行未读入";
inline constexpr std::string_view kDistanceNotPositive = "的距离不是正数，该行未读入";

// A known point given again with other values; the first values stay.
inline std::string GivenAgain(std::string_view name, std::string_view firstValues, std::string_view newValues) {
  return "已知点" + std::string(name) + "再次给出的值" + std::string(newValues) + "与先前的" +
         std::string(firstValues) + "不同，仍用先前的值";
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
