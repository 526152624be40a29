// SPDX-License-Identifier: Apache-2.0
#include "cli/language_options.h"

#include <gtest/gtest.h>

namespace varo::cli {
namespace {

TEST(LanguageOptions, TakesLanguageAndEncodingOutOfTheArguments) {
  struct Case {
    std::vector<std::string> args;
    Language ofLocale;
    Language language;
    FileEncoding encoding;
    std::vector<std::string> rest;
  };
  for (const Case& c : {
           Case{{"a.txt"}, Language::kChinese, Language::kChinese, FileEncoding::kGbk, {"a.txt"}},
           Case{{"a.txt"}, Language::kEnglish, Language::kEnglish, FileEncoding::kUtf8, {"a.txt"}},
           Case{{"--lang", "en", "a.txt"}, Language::kChinese, Language::kEnglish, FileEncoding::kUtf8, {"a.txt"}},
           Case{{"a.txt", "--lang", "zh"}, Language::kEnglish, Language::kChinese, FileEncoding::kGbk, {"a.txt"}},
           Case{{"--lang", "zh", "--encoding", "utf-8", "--report", "r.htm"},
                Language::kEnglish,
                Language::kChinese,
                FileEncoding::kUtf8,
                {"--report", "r.htm"}},
           Case{{"--encoding", "gbk", "--lang", "en"}, Language::kChinese, Language::kEnglish, FileEncoding::kGbk, {}},
           // After "--" every argument is a file, "--lang" included.
           Case{{"--", "--lang"}, Language::kChinese, Language::kChinese, FileEncoding::kGbk, {"--", "--lang"}},
       }) {
    std::vector<std::string> args = c.args;
    std::string error;
    const auto choice = TakeLanguageOptions(args, c.ofLocale, error);
    ASSERT_TRUE(choice) << error;
    EXPECT_EQ(choice->language, c.language);
    EXPECT_EQ(choice->encoding, c.encoding);
    EXPECT_EQ(args, c.rest);
  }
}

TEST(LanguageOptions, RefusesOtherValues) {
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--lang", "fr"}, {"--lang"}, {"--encoding", "latin1"}, {"a.txt", "--encoding"}}) {
    std::vector<std::string> args = bad;
    std::string error;
    EXPECT_FALSE(TakeLanguageOptions(args, Language::kChinese, error));
    EXPECT_NE(error.find(bad.front() == "a.txt" ? "--encoding" : bad.front()), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace varo::cli
