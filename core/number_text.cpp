// SPDX-License-Identifier: Apache-2.0
#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <system_error>

namespace varo {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of text that has the form
// digits [. digits] [e|E [sign] digits], with at least one mantissa digit;
// 0 when there is none.
size_t DecimalPrefixLength(std::string_view text) {
  size_t i = 0;
  size_t mantissaDigits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

// The text after leading white space and one sign.
std::string_view Unsigned(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  return text.substr(i);
}

bool StartsWithWord(std::string_view text, std::string_view lowerWord) {
  if (text.size() < lowerWord.size()) return false;
  for (size_t i = 0; i < lowerWord.size(); ++i)
    if ((text[i] | 0x20) != lowerWord[i]) return false;
  return true;
}

}  // namespace

bool HoldsNumber(std::string_view text) { return DecimalPrefixLength(Unsigned(text)) > 0; }

bool HoldsTextAfterNumber(std::string_view text) {
  std::string_view rest = Unsigned(text);
  const size_t length = DecimalPrefixLength(rest);
  if (length == 0) return false;
  rest.remove_prefix(length);
  for (const char c : rest)
    if (!IsSpace(c)) return true;
  return false;
}

bool HoldsNonFiniteNumber(std::string_view text) {
  const std::string_view rest = Unsigned(text);
  if (StartsWithWord(rest, "inf") || StartsWithWord(rest, "nan")) return true;
  return !std::isfinite(ParseNumber(text));
}

double ParseNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::string_view rest = text.substr(i);
  const size_t length = DecimalPrefixLength(rest);
  if (length == 0) return 0.0;
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(rest.data(), rest.data() + length, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves value untouched; decide between overflow and underflow
    // by the exponent's sign the way strtod does.
    const std::string_view digits = rest.substr(0, length);
    const size_t e = digits.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  (void)end;
  return negative ? -value : value;
}

namespace {

// The digits of value rounded to `precision` decimals, when the rounding can
// be told from the product value·10^precision in doubles — its error is
// within half a unit in the last place, so a fraction clear of one half by
// more than a unit rounds the same way as the exact value, which printf
// rounds. That is nearly every value; the rest, and large ones, go the long
// way (a report prints a million numbers).
bool FormatFixedQuickly(double value, int precision, std::string& text) {
  constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  constexpr double kLargest = 4503599627370496.0;  // 2^52: every double above is whole
  if (precision < 0 || precision >= static_cast<int>(std::size(kPowers))) return false;
  const double scaled = std::fabs(value) * kPowers[precision];
  if (!(scaled < kLargest)) return false;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;  // exact below 2^52
  const double unit = scaled * 0x1p-52;  // at least a unit in the last place of scaled
  if (std::fabs(fraction - 0.5) <= unit) return false;
  auto digits = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);

  char buffer[32];
  char* end = buffer + sizeof buffer;
  char* at = end;
  for (int i = 0; i < precision; ++i, digits /= 10) *--at = static_cast<char>('0' + digits % 10);
  if (precision > 0) *--at = '.';
  do {
    *--at = static_cast<char>('0' + digits % 10);
    digits /= 10;
  } while (digits != 0);
  if (std::signbit(value)) *--at = '-';
  text.assign(at, end);
  return true;
}

}  // namespace

std::string FormatFixed(double value, int precision) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (std::string text; FormatFixedQuickly(value, precision, text)) return text;
  // The largest double printed with %.6f needs 309 + 1 + 6 characters.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  return std::string(buffer, result.ptr);
}

std::string FormatInt(long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace varo
