// SPDX-License-Identifier: Apache-2.0
#pragma once
// The texts the combined 3D adjustment shows to the user.
#include <string>
#include <vector>

namespace varo::spatial_messages {

inline constexpr const char* kNoKnownHeight = "三维平差需要至少一个已知高程点，请检查数据";
inline constexpr const char* kNoDirectionPrecision = "三维平差需要方向观测的先验中误差（单位权中误差），请检查数据";
inline constexpr const char* kNoRedundancy = "三维网没有多余观测，无法计算单位权中误差和点位精度，请检查数据";

inline std::string Unheighted(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : "、") + name;
  return "下列点没有天顶距与已知高程点相连，无法计算近似高程，未参加三维平差：" + list;
}
inline std::string Unsolvable(const std::string& stationName) {
  return "三维网法方程无法求解，" + stationName + "点的坐标或高程没有足够的观测确定，请检查数据";
}
inline std::string NotConverged(int iterations, const std::string& stationName, const std::string& metres) {
  return "三维平差迭代" + std::to_string(iterations) + "次后仍未收敛，" + stationName + "点最后一次的改正数为" +
         metres + "m，结果不可靠，请检查数据";
}

}  // namespace varo::spatial_messages
