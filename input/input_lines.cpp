// SPDX-License-Identifier: Apache-2.0
#include "input/input_lines.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/number_text.h"

namespace varo {

namespace {
constexpr char kCtrlZ = '\x1a';
// A block of lines reads in well under a millisecond.
constexpr size_t kLinesPerCheck = 4096;
}  // namespace

InputLines::InputLines(std::string_view text, const Feedback& feedback)
    : rest_(text.substr(0, text.find(kCtrlZ))), feedback_(feedback), size_(rest_.size()), untilCheck_(kLinesPerCheck) {}

bool InputLines::Next(std::string& line) {
  if (--untilCheck_ == 0) {
    untilCheck_ = kLinesPerCheck;
    feedback_.Report({.fraction = 1.0 - static_cast<double>(rest_.size()) / static_cast<double>(size_),
                      .count = static_cast<long long>(lineNumber_)});
    if (feedback_.IsCancelled()) rest_ = {};
  }
  while (!rest_.empty()) {
    const size_t end = rest_.find_first_of("\r\n");
    const std::string_view raw = rest_.substr(0, end);
    size_t after = end == std::string_view::npos ? rest_.size() : end + 1;
    if (end != std::string_view::npos && rest_[end] == '\r' && after < rest_.size() && rest_[after] == '\n') ++after;
    rest_.remove_prefix(after);
    ++lineNumber_;

    line.clear();
    std::copy_if(raw.begin(), raw.end(), std::back_inserter(line), [](char c) { return c != ' '; });
    if (!line.empty()) return true;
  }
  return false;
}

bool HasComma(std::string_view line) { return line.find(',') != std::string_view::npos; }

namespace {

constexpr std::string_view kFullWidthComma = "\uFF0C";
constexpr std::string_view kFullWidthSemicolon = "\uFF1B";

void ReplaceAll(std::string& line, std::string_view from, char to) {
  for (size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + 1))
    line.replace(at, from.size(), 1, to);
}

}  // namespace

void UnifySeparators(std::string& line) {
  ReplaceAll(line, kFullWidthComma, ',');
  if (HasComma(line)) return;
  const bool semicolon = line.find(';') != std::string::npos;
  const bool wideSemicolon = line.find(kFullWidthSemicolon) != std::string::npos;
  const bool tab = line.find('\t') != std::string::npos;
  if (semicolon + wideSemicolon + tab != 1) return;
  if (semicolon) ReplaceAll(line, ";", ',');
  if (wideSemicolon) ReplaceAll(line, kFullWidthSemicolon, ',');
  if (tab) {
    // Tabs line up columns: a run of them is one separator. Tabs only before
    // the first text or after the last separate nothing, and the line stays
    // as written.
    const size_t first = line.find_first_not_of('\t');
    const size_t last = line.find_last_not_of('\t');
    if (first == std::string::npos || line.find('\t', first) > last) return;
    std::string inner = line.substr(first, last - first + 1);
    inner.erase(std::unique(inner.begin(), inner.end(), [](char a, char b) { return a == '\t' && b == '\t'; }),
                inner.end());
    ReplaceAll(inner, "\t", ',');
    line = std::move(inner);
  }
}

LineFields::LineFields(std::string_view line, size_t capacity) {
  while (fields_.size() < capacity) {
    const size_t comma = line.find(',');
    fields_.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return;
    line.remove_prefix(comma + 1);
  }
  textBeyondCapacity_ = line.find_first_not_of(',') != std::string_view::npos;
}

bool LineFields::HoldsTextAfterField(size_t n) const {
  for (size_t k = n + 1; k <= fields_.size(); ++k)
    if (!fields_[k - 1].empty()) return true;
  return textBeyondCapacity_;
}

std::string_view LineFields::operator[](size_t n) const {
  return n >= 1 && n <= fields_.size() ? fields_[n - 1] : std::string_view();
}

double LineFields::Number(size_t n) const { return ParseNumber((*this)[n]); }

bool LineFields::TextAfterNumber(size_t from, size_t to) const {
  for (size_t n = from; n <= to; ++n)
    if (HoldsTextAfterNumber((*this)[n])) return true;
  return false;
}

}  // namespace varo
