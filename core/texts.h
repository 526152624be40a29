// SPDX-License-Identifier: Apache-2.0
#pragma once
// The engine's texts as ids with arguments. The code names a text by its id
// and passes its arguments (names, file names, numbers already formatted);
// the catalog of the process's language (core/language.h) makes the
// sentence. The catalogs are core/texts_zh.inc and core/texts_en.inc.
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/language.h"

namespace varo {

enum class TextId : int {
#define VARO_TEXT(id, text) id,
#include "core/texts_zh.inc"
#undef VARO_TEXT
};

inline constexpr std::size_t kTextCount = 0
#define VARO_TEXT(id, text) +1
#include "core/texts_zh.inc"
#undef VARO_TEXT
    ;

// The text of id in a language, with its placeholders unfilled.
std::string_view TextPattern(TextId id, Language language);
// The id's name in the catalogs ("kCannotReadFile"), for the tests.
std::string_view TextName(TextId id);

// The pattern with {0}, {1}, … replaced by the arguments ("{{" is a brace);
// a placeholder without its argument stays as it is, so a wrong call shows.
std::string FillText(std::string_view pattern, const std::string_view* arguments, std::size_t count);

namespace text_detail {
inline std::string_view Argument(std::string_view text) { return text; }
inline std::string_view Argument(const std::string& text) { return text; }
inline std::string_view Argument(const char* text) { return text; }
// Counts and line numbers; any other number is formatted by the caller, so
// that numbers keep one format in every language.
template <std::integral Integer>
requires(!std::same_as<Integer, char> && !std::same_as<Integer, bool>) std::string Argument(Integer number) {
  return std::to_string(number);
}
}  // namespace text_detail

// The text of an id without arguments in the process's language: the
// catalog's literal itself, which ends in a null.
inline const char* FixedText(TextId id) { return TextPattern(id, TextLanguage()).data(); }

// An id that stands where a fixed text was wanted: a constant of a file's
// texts ("inline constexpr FixedTextId kNoStation{TextId::kNoStation};")
// reads as the text in the process's language wherever a string or a
// string_view is taken.
struct FixedTextId {
  TextId id;
  const char* c_str() const { return FixedText(id); }
  operator std::string_view() const { return FixedText(id); }
  operator std::string() const { return FixedText(id); }
};

// The text of id in the process's language, with its arguments filled in.
template <typename... Arguments>
std::string Text(TextId id, const Arguments&... arguments) {
  if constexpr (sizeof...(Arguments) == 0) {
    return FillText(TextPattern(id, TextLanguage()), nullptr, 0);
  } else {
    const std::string texts[] = {std::string(text_detail::Argument(arguments))...};
    std::string_view views[sizeof...(Arguments)];
    for (std::size_t i = 0; i < sizeof...(Arguments); ++i) views[i] = texts[i];
    return FillText(TextPattern(id, TextLanguage()), views, sizeof...(Arguments));
  }
}

}  // namespace varo
