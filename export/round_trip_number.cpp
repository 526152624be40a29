// SPDX-License-Identifier: Apache-2.0
#include "export/round_trip_number.h"

#include <charconv>
#include <cmath>

namespace varo {

namespace {
// The magnitudes written in plain digits.
constexpr double kPlainFrom = 1e-6;
constexpr double kPlainBelow = 1e16;
}  // namespace

std::string RoundTripText(double value) {
  if (!std::isfinite(value)) return {};
  char text[64];
  // Plain digits for the magnitudes of a survey, as people read them; the
  // exponent form only far outside them, where plain digits would run long.
  const double magnitude = std::fabs(value);
  const bool plain = magnitude == 0 || (magnitude >= kPlainFrom && magnitude < kPlainBelow);
  const std::to_chars_result end = plain ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed)
                                         : std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

}  // namespace varo
