// SPDX-License-Identifier: Apache-2.0
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "support/test_support.h"

namespace varo {
namespace {

TEST(ParseNumber, UsualTextToDoubleRules) {
  struct Case {
    const char* text;
    // The value is that of the longest leading number, or 0 if there is none. "1e+" gives 1
    // because an exponent without digits is left out, "0x1A" gives 0 because reading stops at the
    // x, and "1e-400" underflows to 0.
    double value;
  } const cases[] = {
      {"3320.118", 3320.118}, {"  -12.5", -12.5}, {"+7", 7},      {"\t1.5e3", 1500},
      {"2E-2", 0.02},         {".5", 0.5},        {"5.", 5},      {"12abc", 12},
      {"1.5.6", 1.5},         {"1e", 1},          {"1e+", 1},     {"-", 0},
      {"abc", 0},             {"", 0},            {".", 0},       {"inf", 0},
      {"nan", 0},             {"0x1A", 0},        {"1,5", 1},     {"  ", 0},
      {"-0.0001", -0.0001},   {"1e-400", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseNumber(c.text), c.value);
  }
  // A number too large for a double becomes an infinity of its sign, whereas the words inf and nan
  // in the table above read as 0.
  EXPECT_EQ(ParseNumber("1e999"), HUGE_VAL);
  EXPECT_EQ(ParseNumber("-1e999"), -HUGE_VAL);
}

TEST(FormatFixed, EqualsPrintfForAllKindsOfValues) {
  // The fixed seed makes every run try the same 20000 values, so a failure can be repeated.
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-12, 15);
  // The longest text comes from 1e300 with three decimals: 301 digits, the point and 3 more digits
  // make 305 characters, well within the buffer.
  char expected[512];
  for (int i = 0; i < 20000; ++i) {
    const double value = mantissa(random) * std::pow(10.0, exponent(random));
    for (int precision : {3, 4, 6}) {
      std::snprintf(expected, sizeof expected, "%.*f", precision, value);
      ASSERT_EQ(FormatFixed(value, precision), expected) << value;
    }
  }
  // Halfway cases round as printf rounds the binary value.
  for (double value : {0.0005, 0.0015, 2.5e-3, 1.0005, 12.3456, -0.0004, -0.0, 1e300, 0.125}) {
    std::snprintf(expected, sizeof expected, "%.3f", value);
    EXPECT_EQ(Fixed3(value), expected) << value;
  }
  // Next to every halfway point of the last digit, where the product with
  // the power of ten cannot tell the rounding alone.
  for (int precision = 0; precision <= 6; ++precision) {
    for (int k = -2000; k <= 2000; ++k) {
      // With precision 2 and k = 12 this is 12.5 / 100 = 0.125, halfway between 0.12 and 0.13.
      // Multiples of seven are scaled by 1e5 to try larger magnitudes too.
      const double halfway = (k + 0.5) / std::pow(10.0, precision) * (k % 7 == 0 ? 1e5 : 1.0);
      // The nearest doubles on either side must round apart from each other, although they differ
      // only in the last bit.
      for (double value : {std::nextafter(halfway, -HUGE_VAL), halfway, std::nextafter(halfway, HUGE_VAL)}) {
        std::snprintf(expected, sizeof expected, "%.*f", precision, value);
        ASSERT_EQ(FormatFixed(value, precision), expected) << value << " to " << precision;
      }
    }
  }
  EXPECT_EQ(Fixed3(std::nan("")), "nan");
  EXPECT_EQ(Fixed3(-HUGE_VAL), "-inf");
  EXPECT_EQ(FormatInt(-131100), "-131100");
  EXPECT_EQ(FormatInt(0), "0");
}

// Qt sets the process locale from the environment; under a decimal-comma
// locale printf writes "1,5". Our number text must not follow it.
TEST(NumberText, IgnoresADecimalCommaLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The text is copied because a later setlocale call may overwrite the string the pointer refers
  // to.
  const std::string saved = previous ? previous : "C";
  const char* chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
  test::TempDir localeDir;
  if (chosen == nullptr) {
    // Not installed: compile it from glibc's sources (Debian's locales
    // package) into a private folder and point glibc at it.
    const std::string command = "localedef -i de_DE -f UTF-8 " + localeDir.Path("de_DE.UTF-8") + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << "cannot generate de_DE.UTF-8 (is the locales package installed?)";
    // glibc consults LOCPATH when setlocale loads a locale, so the variable is needed only around
    // the next call and is removed straight after it.
    setenv("LOCPATH", localeDir.Path("").c_str(), 1);
    chosen = std::setlocale(LC_ALL, "de_DE.UTF-8");
    unsetenv("LOCPATH");
  }
  ASSERT_NE(chosen, nullptr);
  char probe[32];
  // Proves that printf really writes a comma now; without this the checks below could pass under a
  // locale that changes nothing.
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5") << "the chosen locale does not use a decimal comma";

  EXPECT_EQ(ParseNumber("3320.118"), 3320.118);
  // The comma ends the number even where the locale makes it the decimal sign, so 1.0 is read and
  // not 1.5.
  EXPECT_EQ(ParseNumber("1,5"), 1.0);
  EXPECT_EQ(Fixed3(1234.5678), "1234.568");
  EXPECT_EQ(FormatFixed(-0.5, 6), "-0.500000");

  // The locale belongs to the whole process, so later tests would otherwise run with the decimal
  // comma.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberText, TellsNumbersFromWordsAndValuesNoDoubleCanUse) {
  struct Case {
    std::string text;
    // The flags are independent. "1e309" is a number and also non-finite, since it overflows;
    // "inf" is non-finite but no number; "1e-400" merely underflows and stays finite. Trailing
    // blanks do not count as text, but an embedded NUL does: that case passes its length, 2 + 1 +
    // 6 = 9, because a plain C string would end after 44.
    bool number, nonFinite, textAfter;
  } const cases[] = {
      {"12.5", true, false, false}, {" -3", true, false, false},  {".5", true, false, false},
      {"7abc", true, false, true},  {"", false, false, false},    {"D", false, false, false},
      {"-", false, false, false},   {".", false, false, false},   {"1e309", true, true, false},
      {"-1e999", true, true, false}, {"1e-400", true, false, false}, {"inf", false, true, false},
      {"-INF", false, true, false}, {"Infinity", false, true, false}, {"nan", false, true, false},
      {"+NaN", false, true, false}, {"in", false, false, false},
      {std::string("44\0" "7.2114", 9), true, false, true}, {"12.5\t ", true, false, false},
      {"1.5e", true, false, true},  {"3.1.4", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HoldsNumber(c.text), c.number);
    EXPECT_EQ(HoldsNonFiniteNumber(c.text), c.nonFinite);
    EXPECT_EQ(HoldsTextAfterNumber(c.text), c.textAfter);
  }
}

}  // namespace
}  // namespace varo
