// SPDX-License-Identifier: Apache-2.0
#include "cli/language_options.h"

namespace varo::cli {

std::optional<LanguageChoice> TakeLanguageOptions(std::vector<std::string>& args, Language ofLocale,
                                                  std::string& error) {
  std::optional<Language> language;
  std::optional<FileEncoding> encoding;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {  // files follow, whatever their names
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (arg != "--lang" && arg != "--encoding") {
      rest.push_back(arg);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = arg + " needs a value";
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (arg == "--lang") {
      if (value == "en") {
        language = Language::kEnglish;
      } else if (value == "zh") {
        language = Language::kChinese;
      } else {
        error = "--lang takes en or zh";
        return std::nullopt;
      }
    } else if (value == "utf-8" || value == "UTF-8" || value == "utf8") {
      encoding = FileEncoding::kUtf8;
    } else if (value == "gbk" || value == "GBK") {
      encoding = FileEncoding::kGbk;
    } else {
      error = "--encoding takes utf-8 or gbk";
      return std::nullopt;
    }
  }
  args = std::move(rest);
  LanguageChoice choice;
  choice.language = language.value_or(ofLocale);
  choice.encoding = encoding.value_or(DefaultFileEncoding(choice.language));
  return choice;
}

}  // namespace varo::cli
