// SPDX-License-Identifier: Apache-2.0
#pragma once
// Number text that never depends on the process locale.
#include <string>
#include <string_view>

namespace varo {

// The usual text-to-double rules, without locale: leading white space, an
// optional sign, digits with an optional decimal point, an optional
// exponent; reading stops at the first character that cannot belong to the
// number. Text without a leading number reads as 0. A magnitude too large for
// a double reads as ±infinity, as strtod gives it. Words such as "inf" or
// "nan" and hexadecimal forms are not numbers of our files and read as 0.
double ParseNumber(std::string_view text);

// The text holds a number by the rules above: after white space and a sign,
// at least one digit (what follows it is not looked at). Empty text, a word,
// "inf" and "nan" hold none.
bool HoldsNumber(std::string_view text);

// The text holds a number by the rules above with more after it than white
// space: "44\0" "7.2114" or "12.5m", which reading would cut to its leading
// number.
bool HoldsTextAfterNumber(std::string_view text);

// The text names a value no double can use: a number too large for a
// double, or the words "inf", "infinity" and "nan" (any case, with a sign).
bool HoldsNonFiniteNumber(std::string_view text);

// Same as printf("%.<precision>f", value), including "inf", "-inf", "nan".
std::string FormatFixed(double value, int precision);
// Same as printf("%d", value).
std::string FormatInt(long long value);

inline std::string Fixed3(double value) { return FormatFixed(value, 3); }

}  // namespace varo
