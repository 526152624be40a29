// SPDX-License-Identifier: Apache-2.0
#pragma once
// Characters that no name should hold: what a file format or a terminal
// cannot carry, or carries only to go wrong later.
#include <string>
#include <string_view>
#include <vector>

namespace varo {

// A control character (U+0000–U+001F, U+007F–U+009F, the tab included) or a
// noncharacter (U+FDD0–U+FDEF and the last two code points of every plane,
// U+FFFE and U+FFFF among them) stands in the UTF-8 text.
bool HoldsControlOrNoncharacter(std::string_view utf8);

// The text with each character that XML and HTML do not allow — a control
// character other than tab, line feed and carriage return, or a
// noncharacter — replaced by U+FFFD. Other text is returned as it is.
std::string WithWritableCharacters(std::string_view utf8);

// The text between the commas, the first before the first comma and the
// last after the last; text without a comma is one part. The parts point
// into the text.
std::vector<std::string_view> SplitAtCommas(std::string_view text);

}  // namespace varo
