// SPDX-License-Identifier: Apache-2.0
#pragma once
// Numbers for files that other programs read back: the shortest text that
// reads back as the same double, bit for bit (std::to_chars without a
// precision), in plain digits from 1e-6 up to 1e16 and in the exponent
// form beyond ("1e-20"), never dependent on the locale.
#include <string>

namespace varo {

// "3320.118", "-0.0004", "1e-20"; "" for a value that is not finite (the
// machine-readable tables leave such a value empty, JSON writes null).
std::string RoundTripText(double value);

}  // namespace varo
