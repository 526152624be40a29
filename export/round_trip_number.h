// SPDX-License-Identifier: Apache-2.0
#pragma once
// Numbers for files that other programs read back: the shortest text that
// reads back as the same double, bit for bit (std::to_chars without a
// precision), in exponent form only where that is shorter ("1e-05"), and
// never dependent on the locale.
#include <string>

namespace varo {

// "3320.118", "-0.0004", "1e-20"; "" for a value that is not finite (the
// machine-readable tables leave such a value empty, JSON writes null).
std::string RoundTripText(double value);

}  // namespace varo
