// SPDX-License-Identifier: Apache-2.0
#include "core/text_characters.h"

#include <cstdint>

namespace varo {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The code point that starts at text[at] and the length of its sequence; a
// byte that starts no valid sequence stands for itself (length 1) and is
// left to the decoder that made the text.
char32_t CodePointAt(std::string_view text, size_t at, size_t& length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  length = 1;
  if (lead < 0x80) return lead;
  size_t more = 0;
  char32_t value = 0;
  if ((lead & 0xE0) == 0xC0) {
    more = 1, value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2, value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3, value = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  if (at + more >= text.size()) return 0xFFFD;
  for (size_t i = 1; i <= more; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0xFFFD;
    value = value << 6 | (byte(at + i) & 0x3F);
  }
  length = more + 1;
  return value;
}

bool IsNoncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// What XML 1.0 and HTML leave out of a document.
bool IsUnwritable(char32_t c) { return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || IsNoncharacter(c); }

}  // namespace

bool HoldsControlOrNoncharacter(std::string_view utf8) {
  for (size_t at = 0, length = 0; at < utf8.size(); at += length) {
    const char32_t c = CodePointAt(utf8, at, length);
    if (IsControl(c) || IsNoncharacter(c)) return true;
  }
  return false;
}

std::string WithWritableCharacters(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (size_t at = 0, length = 0; at < utf8.size(); at += length) {
    const char32_t c = CodePointAt(utf8, at, length);
    if (IsUnwritable(c)) {
      text += kReplacement;
    } else {
      text += utf8.substr(at, length);
    }
  }
  return text;
}

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t comma = text.find(',');
    parts.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return parts;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace varo
