// SPDX-License-Identifier: Apache-2.0
#include "input/raw_lines.h"

namespace varo {

RawLines::RawLines(std::string_view text) : rest_(text.substr(0, text.find('\x1a'))) {}

bool RawLines::Next(std::string_view& line) {
  while (!rest_.empty()) {
    const size_t end = rest_.find_first_of("\r\n");
    line = rest_.substr(0, end);
    size_t after = end == std::string_view::npos ? rest_.size() : end + 1;
    if (end != std::string_view::npos && rest_[end] == '\r' && after < rest_.size() && rest_[after] == '\n') ++after;
    rest_.remove_prefix(after);
    ++lineNumber_;
    if (!Trimmed(line).empty()) return true;
  }
  return false;
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace varo
