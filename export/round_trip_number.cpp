// SPDX-License-Identifier: Apache-2.0
#include "export/round_trip_number.h"

#include <charconv>
#include <cmath>

namespace varo {

std::string RoundTripText(double value) {
  if (!std::isfinite(value)) return {};
  char text[32];
  // The shortest form that round-trips: plain or scientific, whichever is shorter.
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

}  // namespace varo
