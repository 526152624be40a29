// SPDX-License-Identifier: Apache-2.0
#include "core/text_characters.h"

#include <gtest/gtest.h>

#include <string>

namespace varo {
namespace {

using namespace std::string_literals;

struct CharacterCase {
  std::string text;
  // Being flagged and being replaced are separate questions: a tab and 0x7F are flagged yet kept,
  // while the lone byte 0xFF, which is not valid UTF-8, is neither flagged nor changed.
  bool controlOrNoncharacter;
  std::string writable;  // as XML and HTML may hold it
};

class TextCharacters : public testing::TestWithParam<CharacterCase> {};

TEST_P(TextCharacters, AreToldAndReplaced) {
  EXPECT_EQ(HoldsControlOrNoncharacter(GetParam().text), GetParam().controlOrNoncharacter);
  EXPECT_EQ(WithWritableCharacters(GetParam().text), GetParam().writable);
}

// The s suffix on "Q\0A" keeps all three bytes, where a plain literal would stop at the NUL.
// U+FFFD and U+FFFC sit just below the noncharacters U+FFFE and U+FFFF and must pass untouched.
INSTANTIATE_TEST_SUITE_P(
    Names, TextCharacters,
    testing::Values(CharacterCase{"导线点1", false, "导线点1"}, CharacterCase{"", false, ""},
                    CharacterCase{"Q\0A"s, true, "Q\uFFFDA"}, CharacterCase{"a\tb", true, "a\tb"},
                    CharacterCase{"\x1b[31m", true, "\uFFFD[31m"}, CharacterCase{"x\x7f", true, "x\x7f"},
                    CharacterCase{"\u0085", true, "\u0085"}, CharacterCase{"Q\uFFFE", true, "Q\uFFFD"},
                    CharacterCase{"Q\uFFFF", true, "Q\uFFFD"}, CharacterCase{"\uFDD0", true, "\uFFFD"},
                    CharacterCase{"\U0001FFFF", true, "\uFFFD"}, CharacterCase{"\uFFFD\uFFFC", false, "\uFFFD\uFFFC"},
                    CharacterCase{"\xff", false, "\xff"}));

}  // namespace
}  // namespace varo
