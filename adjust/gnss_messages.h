// SPDX-License-Identifier: Apache-2.0
#pragma once
// The texts the adjustment of a GNSS baseline network shows to the user.
#include <string>
#include <vector>

#include "core/texts.h"

namespace varo::gnss_messages {


inline std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : FixedText(TextId::kListSeparator)) + name;
  return text;
}

// Points joined by baselines to no held point: they take no part.
inline std::string Unplaced(const std::vector<std::string>& names) {
  return Text(TextId::kGnssUnplaced, JoinNames(names));
}
inline std::string Unsolvable(const std::string& stationName) {
  return Text(TextId::kGnssUnsolvable, stationName);
}
inline std::string NoReferenceSystem(const std::string& why) {
  return Text(TextId::kGnssNoReferenceSystem, why);
}

}  // namespace varo::gnss_messages
