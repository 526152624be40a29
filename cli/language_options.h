// SPDX-License-Identifier: Apache-2.0
#pragma once
// --lang en|zh and --encoding utf-8|gbk: the language of everything
// varo-cli writes (messages, the results table, --help, the reports and
// tables) and the encoding of its text files. They are taken before any
// other option, so that --help and the usage errors already follow them.
#include <optional>
#include <string>
#include <vector>

#include "core/language.h"

namespace varo::cli {

struct LanguageChoice {
  Language language = Language::kChinese;
  FileEncoding encoding = FileEncoding::kGbk;
};

// The choice that args and the environment make, with --lang and
// --encoding (and their values) taken out of args. Without --lang the
// locale chooses (LanguageOfEnvironment); without --encoding the language
// does: GBK for Chinese, UTF-8 for English. nullopt, with error, for a
// value that is not one of these.
std::optional<LanguageChoice> TakeLanguageOptions(std::vector<std::string>& args, Language ofLocale,
                                                  std::string& error);

}  // namespace varo::cli
