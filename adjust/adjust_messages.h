// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every text the adjustment shows to the user, in one place.
#include <string>
#include <utility>
#include <vector>

#include "core/datum.h"

namespace varo::adjust_messages {

// Approximate coordinates: the figure cannot be put onto the known frame.
inline constexpr const char* kStartDataInsufficient = "起始计算数据不足，请检查后再输入";
inline constexpr const char* kTooFewKnownPoints = "相关联的已知点没有达到两个或两个以上";

// Approximate heights: no known height anywhere, so one station is taken as datum.
inline std::string AssumedDatumHeight(const std::string& stationName) {
  return "数据文件中没有已知高程点，程序将假设" + stationName + "点高程为500m计算";
}

// Levelling solution without redundancy.
inline constexpr const char* kLevellingNoRedundancy =
    "请检查数据，可能是闭合环输入有错，或都两已知点之间没有连接上";

// Planar solution without redundancy: the coordinates are solved, their precision is not.
inline constexpr const char* kPlanarNoRedundancy =
    "平面网没有多余观测，无法计算单位权中误差和点位精度，请检查数据";

// Normal equations with a zero or negative pivot: the stations of a part
// no held point ties, or the station owning that column, are not fixed by
// the observations (names "、"-joined).
inline std::string PlanarUnsolvable(const std::string& stationName) {
  return "平面网法方程无法求解，" + stationName + "点的坐标没有足够的观测确定，请检查数据";
}
// A part of the planar network held by a single point: its orientation,
// and without a distance its scale, are not fixed.
inline std::string PlanarDatumLacks(const std::string& heldPoint, bool scaleToo) {
  return "平面网法方程无法求解，" + heldPoint + "是其所在部分唯一的固定点，缺少起算方位" + (scaleToo ? "和边长" : "") +
         "，请检查数据";
}
inline std::string LevellingUnsolvable(const std::string& stationName) {
  return "高程网法方程无法求解，" + stationName + "点的高程没有足够的观测确定，请检查数据";
}

// The iterated planar adjustment stopped with corrections still large: the
// results are not those of the least-squares solution.
inline std::string PlanarNotConverged(int iterations, const std::string& stationName, const std::string& metres) {
  return "平面网平差迭代" + std::to_string(iterations) + "次后仍未收敛，" + stationName + "点最后一次的坐标改正数为" +
         metres + "m，结果不可靠，请检查数据";
}
// The sparse normal equations lack room for an observation: a fault of the
// program, not of the data. The adjustment stops.
inline constexpr const char* kNormalPatternMiss =
    "程序内部错误：法方程的结构中缺少观测方程的元素，平差已停止";

// Lines given as (from, to) names, listed "A-B、C-D".
using LineNames = std::vector<std::pair<std::string, std::string>>;

inline std::string JoinLines(const LineNames& lines) {
  std::string text;
  for (const auto& [from, to] : lines) {
    if (!text.empty()) text += "、";
    text += from + "-" + to;
  }
  return text;
}

// Planar lines whose two ends have the same approximate position.
inline std::string CoincidentLines(const LineNames& lines) {
  return "下列边两端点的近似坐标相同，边上的观测值未参与平差：" + JoinLines(lines);
}

// Levelling lines without a positive length (no weight can be given).
inline std::string LevellingLinesWithoutLength(const LineNames& lines) {
  return "下列水准路线的长度不大于0，未参与平差：" + JoinLines(lines);
}

inline std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : "、") + name;
  return text;
}

// Points the approximation could not reach: they keep their values in the
// tables and take no part in the adjustment.
inline std::string UnlocatedPoints(const std::vector<std::string>& names) {
  return "下列点无法推算近似坐标，未参与平差：" + JoinNames(names);
}
inline std::string UnheightedPoints(const std::vector<std::string>& names) {
  return "下列点无法推算近似高程，未参与平差：" + JoinNames(names);
}

// A solution whose results are not finite numbers: the points named have
// none, and the outputs leave them empty.
inline std::string PlanarResultsNotFinite(const std::vector<std::string>& names) {
  return "平面网平差结果超出数值范围，下列点的结果不是有限数，输出中留空，请检查数据：" + JoinNames(names);
}
inline std::string LevellingResultsNotFinite(const std::vector<std::string>& names) {
  return "高程网平差结果超出数值范围，下列点的结果不是有限数，输出中留空，请检查数据：" + JoinNames(names);
}

// Levelling lines that start and end at the same point.
inline std::string LevellingLinesToItself(const LineNames& lines) {
  return "下列水准路线的起点和终点是同一点，未参与平差：" + JoinLines(lines);
}

// A free network is solved densely, up to a size.
inline std::string FreeNetworkTooLarge(int maxPoints) {
  return "自由网平差只用于不超过" + std::to_string(maxPoints) + "个点的平面网，请选用已知点基准";
}

// The rank defect of a free network, in words: what the observations leave
// undetermined of the whole. "网的秩亏数 = 3：缺少平移和旋转基准".
inline std::string RankDefect(int shifts, bool rotation, bool scale) {
  return DescribeDatumDefect({.shifts = shifts, .rotation = rotation, .scale = scale});
}

}  // namespace varo::adjust_messages
