// SPDX-License-Identifier: Apache-2.0
#pragma once
// The texts of the trigonometric heights' messages.
#include <string>

#include "adjust/adjust_messages.h"

namespace varo::trig_messages {

// Zenith angles with no slope distance and no horizontal distance of their side.
inline std::string ZenithAnglesWithoutDistance(const adjust_messages::LineNames& lines) {
  return "下列天顶距没有斜距或平距，未能归算为三角高差：" + adjust_messages::JoinLines(lines);
}

// Slope distances without a zenith angle of the same pointing.
inline std::string SlopeDistancesWithoutZenith(const adjust_messages::LineNames& lines) {
  return "下列斜距没有同一照准、同样高度的天顶距，未能归算为平距：" + adjust_messages::JoinLines(lines);
}

}  // namespace varo::trig_messages
