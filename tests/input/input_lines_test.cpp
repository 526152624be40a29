// SPDX-License-Identifier: Apache-2.0
#include "input/input_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace varo {
namespace {

std::vector<std::string> AllLines(std::string_view text) {
  InputLines lines(text);
  std::vector<std::string> all;
  std::string line;
  while (lines.Next(line)) all.push_back(line);
  return all;
}

TEST(InputLines, CrLfAndLfEndLinesAlike) {
  EXPECT_EQ(AllLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(AllLines("a\r\n"), (std::vector<std::string>{"a"}));
}

// Old Macintosh files end their lines with CR alone.
TEST(InputLines, ACrAloneEndsALineToo) {
  // The first CR ends "a"; the CR LF after it then ends an empty line, which is skipped.
  EXPECT_EQ(AllLines("a\r\r\nb\rc\n"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(AllLines("last\r"), (std::vector<std::string>{"last"}));
  InputLines lines("a\rb\r\r\nc");
  std::string line;
  std::vector<size_t> numbers;
  while (lines.Next(line)) numbers.push_back(lines.LineNumber());
  EXPECT_EQ(numbers, (std::vector<size_t>{1, 2, 4}));
}

TEST(InputLines, SpacesAreRemovedEverywhereAndBlankLinesSkipped) {
  // Spaces inside a name go too, so "K 1" becomes "K1", but the tab before 0.0 stays.
  EXPECT_EQ(AllLines("  \n\n K 1 , l ,\t0.0 \r\n   \r\nP1\n"),
            (std::vector<std::string>{"K1,l,\t0.0", "P1"}));
}

TEST(InputLines, CtrlZEndsTheText) {
  // Text before the Ctrl-Z on its own line is kept; everything after it is dropped.
  EXPECT_EQ(AllLines("a\nb\x1a\nc\n"), (std::vector<std::string>{"a", "b"}));
  // The literal is split because "\x1aa" would take the second "a" as another hex digit.
  EXPECT_TRUE(AllLines("\x1a" "a\n").empty());
}

TEST(InputLines, NulBytesAreTextLikeAnyOther) {
  // The length is passed because a plain C string would end at the first NUL. A line holding just
  // a NUL is not blank.
  const std::string text("a\0b\n\0\n", 6);
  EXPECT_EQ(AllLines(text), (std::vector<std::string>{std::string("a\0b", 3), std::string("\0", 1)}));
}

TEST(InputLines, EmptyTextHasNoLines) { EXPECT_TRUE(AllLines("").empty()); }

TEST(HasComma, AnywhereInTheLine) {
  EXPECT_TRUE(HasComma(","));
  EXPECT_TRUE(HasComma("K1,"));
  EXPECT_FALSE(HasComma("K1"));
  EXPECT_FALSE(HasComma("K1\xEF\xBC\x8C"));  // a full-width comma is not one
}

TEST(LineFields, FieldNIsTheTextBetweenCommaNMinusOneAndCommaN) {
  const LineFields fields("a,,b,", 7);
  // The empty text after the last comma counts as a field.
  EXPECT_EQ(fields.Count(), 4u);
  EXPECT_EQ(fields[1], "a");
  EXPECT_EQ(fields[2], "");
  EXPECT_EQ(fields[3], "b");
  EXPECT_EQ(fields[4], "");
}

TEST(LineFields, MissingFieldsReadAsEmptyAndZero) {
  const LineFields fields("K1,12.5", 7);
  EXPECT_EQ(fields[3], "");
  EXPECT_EQ(fields.Number(3), 0.0);
  EXPECT_EQ(fields[0], "");  // fields count from 1
  EXPECT_EQ(fields.Number(2), 12.5);
}

TEST(LineFields, FieldsAfterTheCapacityAreIgnored) {
  const LineFields seven("1,2,3,4,5,6,7,8,9", 7);
  EXPECT_EQ(seven.Count(), 7u);
  // The last field does not swallow the rest of the line: it is "7", not "7,8,9".
  EXPECT_EQ(seven[7], "7");  // the seventh field ends at the seventh comma
  EXPECT_EQ(seven[8], "");
  const LineFields fourteen("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", 14);
  EXPECT_EQ(fourteen.Count(), 14u);
  EXPECT_EQ(fourteen[14], "14");
}

TEST(LineFields, ALongLineKeepsOnlyItsCapacity) {
  std::string line;
  for (int i = 0; i < 100000; ++i) line += "x,";
  const LineFields fields(line, 7);
  EXPECT_EQ(fields.Count(), 7u);
  EXPECT_EQ(fields[7], "x");
}

TEST(LineFields, NumbersFollowTheTextToDoubleRules) {
  // A number is read from the start of the field, so "12.5abc" gives 12.5, and text with no number
  // gives 0. Overflow comes back as infinity, which a caller has to test for itself.
  const LineFields fields("12.5abc,abc,-1e2,1e999", 7);
  EXPECT_EQ(fields.Number(1), 12.5);
  EXPECT_EQ(fields.Number(2), 0.0);
  EXPECT_EQ(fields.Number(3), -100.0);
  EXPECT_TRUE(std::isinf(fields.Number(4)));
}

}  // namespace
}  // namespace varo
