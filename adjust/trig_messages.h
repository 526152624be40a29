// SPDX-License-Identifier: Apache-2.0
#pragma once
// The texts of the trigonometric heights' messages.
#include <string>

#include "adjust/adjust_messages.h"

namespace varo::trig_messages {

// Zenith angles with no slope distance and no horizontal distance of their side.
inline std::string ZenithAnglesWithoutDistance(const adjust_messages::LineNames& lines) {
  return Text(TextId::kTrigZenithAnglesWithoutDistance, adjust_messages::JoinLines(lines));
}

// Slope distances without a zenith angle of the same pointing.
inline std::string SlopeDistancesWithoutZenith(const adjust_messages::LineNames& lines) {
  return Text(TextId::kTrigSlopeDistancesWithoutZenith, adjust_messages::JoinLines(lines));
}

}  // namespace varo::trig_messages
