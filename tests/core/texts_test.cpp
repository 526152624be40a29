// SPDX-License-Identifier: Apache-2.0
#include "core/texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/language.h"
#include "core/outcome.h"
#include "support/test_support.h"

namespace varo {
namespace {

// The placeholders a text uses ("{0}", "{1}", …), read independently of
// the catalog's own compile-time check.
std::multiset<std::string> PlaceholdersOf(std::string_view text) {
  std::multiset<std::string> found;
  for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close != std::string_view::npos) found.insert(std::string(text.substr(open, close - open + 1)));
  }
  return found;
}

TEST(Texts, EveryIdHasAChineseAndAnEnglishTextWithTheSameArguments) {
  ASSERT_GT(kTextCount, 0u);
  for (std::size_t i = 0; i < kTextCount; ++i) {
    const auto id = static_cast<TextId>(i);
    SCOPED_TRACE(std::string(TextName(id)));
    const std::string_view chinese = TextPattern(id, Language::kChinese);
    const std::string_view english = TextPattern(id, Language::kEnglish);
    EXPECT_FALSE(chinese.empty());
    EXPECT_FALSE(english.empty());
    const auto chineseArguments = PlaceholdersOf(chinese);
    const auto englishArguments = PlaceholdersOf(english);
    EXPECT_EQ(std::set<std::string>(chineseArguments.begin(), chineseArguments.end()),
              std::set<std::string>(englishArguments.begin(), englishArguments.end()));
    EXPECT_FALSE(test::HoldsHan(english)) << english;
  }
}

TEST(Texts, TheProcessLanguageChoosesTheCatalog) {
  for (std::size_t i = 0; i < kTextCount; ++i) {
    const auto id = static_cast<TextId>(i);
    SCOPED_TRACE(std::string(TextName(id)));
    const std::string arguments[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
    std::string_view views[std::size(arguments)];
    for (std::size_t a = 0; a < std::size(arguments); ++a) views[a] = arguments[a];
    {
      test::LanguageScope chinese(Language::kChinese);
      EXPECT_EQ(Text(id), FillText(TextPattern(id, Language::kChinese), nullptr, 0));
    }
    test::LanguageScope english(Language::kEnglish);
    EXPECT_EQ(Text(id), FillText(TextPattern(id, Language::kEnglish), nullptr, 0));
    // Every argument a text names is filled.
    const std::string filled = FillText(TextPattern(id, Language::kEnglish), views, std::size(views));
    EXPECT_EQ(filled.find("{"), std::string::npos) << filled;
  }
}

TEST(Texts, FillsArgumentsInTheirPlaces) {
  struct Case {
    std::string_view pattern;
    std::string_view expected;
  };
  const std::string_view arguments[] = {"a.txt", "No such file", "7"};
  for (const Case& c : {
           Case{"{0}", "a.txt"},
           Case{"“{0}”：{1}", "“a.txt”：No such file"},
           Case{"{1} before {0}", "No such file before a.txt"},
           Case{"line {2}, {2} again", "line 7, 7 again"},
           Case{"{{0}} is a brace", "{0}} is a brace"},
           Case{"{3} has no argument", "{3} has no argument"},
           Case{"{x} and {", "{x} and {"},
           Case{"", ""},
       }) {
    EXPECT_EQ(FillText(c.pattern, arguments, std::size(arguments)), c.expected) << c.pattern;
  }
}

TEST(Texts, OutcomesSpeakTheProcessLanguage) {
  {
    test::LanguageScope chinese(Language::kChinese);
    EXPECT_EQ(Outcome::CannotRead("a.txt", "No such file or directory").message,
              "无法读取文件“a.txt”：No such file or directory");
    EXPECT_EQ(Outcome::CannotWrite("b.htm", "Permission denied").message, "无法写入文件“b.htm”：Permission denied");
  }
  test::LanguageScope english(Language::kEnglish);
  EXPECT_EQ(Outcome::CannotRead("a.txt", "No such file or directory").message,
            "Cannot read the file \"a.txt\": No such file or directory");
  EXPECT_EQ(Text(TextId::kCannotWriteFile, std::string("b.htm"), "Permission denied"),
            "Cannot write the file \"b.htm\": Permission denied");
}

TEST(Language, TheLocaleChoosesTheLanguage) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  };
  for (const Case& c : {
           Case{"", "", "", Language::kChinese},
           Case{"", "", "C", Language::kChinese},
           Case{"", "", "C.UTF-8", Language::kChinese},
           Case{"", "", "POSIX", Language::kChinese},
           Case{"", "", "zh_CN.UTF-8", Language::kChinese},
           Case{"", "", "zh_TW.Big5", Language::kChinese},
           Case{"", "", "en_US.UTF-8", Language::kEnglish},
           Case{"", "", "de_DE.UTF-8", Language::kEnglish},
           Case{"", "en_GB.UTF-8", "zh_CN.UTF-8", Language::kEnglish},
           Case{"zh_CN.GBK", "en_GB.UTF-8", "en_US.UTF-8", Language::kChinese},
           Case{"en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::kEnglish},
       }) {
    EXPECT_EQ(LanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
        << c.lcAll << " / " << c.lcMessages << " / " << c.lang;
  }
  EXPECT_EQ(DefaultFileEncoding(Language::kChinese), FileEncoding::kGbk);
  EXPECT_EQ(DefaultFileEncoding(Language::kEnglish), FileEncoding::kUtf8);
}

}  // namespace
}  // namespace varo
