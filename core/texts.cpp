// SPDX-License-Identifier: Apache-2.0
#include "core/texts.h"

#include <array>

namespace varo {
namespace {

struct Entry {
  TextId id;
  std::string_view text;
};

constexpr Entry kChinese[] = {
#define VARO_TEXT(id, text) {TextId::id, text},
#include "core/texts_zh.inc"
#undef VARO_TEXT
};

constexpr Entry kEnglish[] = {
#define VARO_TEXT(id, text) {TextId::id, text},
#include "core/texts_en.inc"
#undef VARO_TEXT
};

constexpr std::string_view kNames[] = {
#define VARO_TEXT(id, text) #id,
#include "core/texts_zh.inc"
#undef VARO_TEXT
};

// The placeholders a pattern uses, as a set of bits; ~0 when a "{" opens
// a placeholder that is not closed.
constexpr unsigned long long Placeholders(std::string_view pattern) {
  unsigned long long used = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '{') continue;
    if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
      ++i;
      continue;
    }
    std::size_t index = 0;
    std::size_t j = i + 1;
    for (; j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9'; ++j) index = index * 10 + (pattern[j] - '0');
    if (j == i + 1 || j >= pattern.size() || pattern[j] != '}' || index >= 64) return ~0ULL;
    used |= 1ULL << index;
    i = j;
  }
  return used;
}

template <std::size_t N>
constexpr bool InIdOrder(const Entry (&entries)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(entries[i].id) != i) return false;
  }
  return true;
}

constexpr bool SamePlaceholders() {
  for (std::size_t i = 0; i < kTextCount; ++i) {
    const unsigned long long chinese = Placeholders(kChinese[i].text);
    // The arguments run from {0} without gaps, so that a call passes them all.
    if (chinese == ~0ULL || (chinese & (chinese + 1)) != 0) return false;
    if (Placeholders(kEnglish[i].text) != chinese) return false;
  }
  return true;
}

static_assert(std::size(kEnglish) == kTextCount, "texts_en.inc needs one line for each id of texts_zh.inc");
static_assert(InIdOrder(kEnglish), "texts_en.inc lists its ids in the order of texts_zh.inc");
static_assert(SamePlaceholders(), "a text's placeholders run from {0} without gaps and are the same in both catalogs");

}  // namespace

std::string_view TextPattern(TextId id, Language language) {
  const auto index = static_cast<std::size_t>(id);
  return language == Language::kEnglish ? kEnglish[index].text : kChinese[index].text;
}

std::string_view TextName(TextId id) { return kNames[static_cast<std::size_t>(id)]; }

std::string FillText(std::string_view pattern, const std::string_view* arguments, std::size_t count) {
  std::string text;
  text.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
      text += '{';
      ++i;
      continue;
    }
    if (c == '{') {
      std::size_t index = 0;
      std::size_t j = i + 1;
      for (; j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9'; ++j) index = index * 10 + (pattern[j] - '0');
      if (j > i + 1 && j < pattern.size() && pattern[j] == '}' && index < count) {
        text += arguments[index];
        i = j;
        continue;
      }
    }
    text += c;
  }
  return text;
}

}  // namespace varo
