// SPDX-License-Identifier: Apache-2.0
#pragma once
// The texts the adjustment of a GNSS baseline network shows to the user.
#include <string>
#include <vector>

namespace varo::gnss_messages {

inline constexpr const char* kNoHeldPoint = "GNSS网中没有起算的已知点，无法平差，请至少给出一个点的地心坐标";
inline constexpr const char* kNoRedundancy = "GNSS网没有多余观测，无法计算单位权中误差和点位精度，请检查数据";

inline std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : "、") + name;
  return text;
}

// Points joined by baselines to no held point: they take no part.
inline std::string Unplaced(const std::vector<std::string>& names) {
  return "以下点没有基线与起算点相连，未参加平差：" + JoinNames(names);
}
inline std::string Unsolvable(const std::string& stationName) {
  return "GNSS网法方程无法求解，" + stationName + "点的坐标没有足够的基线确定，请检查数据";
}
inline std::string NoReferenceSystem(const std::string& why) {
  return "无法建立坐标转换（PROJ）：" + why + "，大地坐标和点位的北、东、高方向精度未计算";
}

}  // namespace varo::gnss_messages
