// SPDX-License-Identifier: Apache-2.0
#pragma once
// The texts the combined 3D adjustment shows to the user.
#include <string>
#include <vector>

#include "adjust/adjust_messages.h"
#include "core/texts.h"

namespace varo::spatial_messages {

inline constexpr FixedTextId kNoKnownHeight{TextId::kSpatialNoKnownHeight};
inline constexpr FixedTextId kNoDirectionPrecision{TextId::kSpatialNoDirectionPrecision};
inline constexpr FixedTextId kNoRedundancy{TextId::kSpatialNoRedundancy};

inline std::string Unheighted(const std::vector<std::string>& names) {
  return Text(TextId::kSpatialUnheighted, adjust_messages::JoinNames(names));
}
inline std::string Unsolvable(const std::string& stationName) { return Text(TextId::kSpatialUnsolvable, stationName); }
// The largest correction in metres, formatted by the caller.
inline std::string NotConverged(int iterations, const std::string& stationName, const std::string& metres) {
  return Text(TextId::kSpatialNotConverged, iterations, stationName, metres);
}

}  // namespace varo::spatial_messages
