// SPDX-License-Identifier: Apache-2.0
#include "core/language.h"

#include <atomic>
#include <cstdlib>

namespace varo {
namespace {
std::atomic<Language> chosen{Language::kChinese};
std::atomic<FileEncoding> chosenEncoding{FileEncoding::kGbk};

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}
}  // namespace

void SetTextLanguage(Language language) { chosen.store(language, std::memory_order_relaxed); }
Language TextLanguage() { return chosen.load(std::memory_order_relaxed); }

Language LanguageOfLocale(std::string_view lcAll, std::string_view lcMessages, std::string_view lang) {
  const std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.") || locale.starts_with("zh")) {
    return Language::kChinese;
  }
  return Language::kEnglish;
}

Language LanguageOfEnvironment() {
  return LanguageOfLocale(Environment("LC_ALL"), Environment("LC_MESSAGES"), Environment("LANG"));
}

void SetFileEncoding(FileEncoding encoding) { chosenEncoding.store(encoding, std::memory_order_relaxed); }
FileEncoding TextFileEncoding() { return chosenEncoding.load(std::memory_order_relaxed); }

FileEncoding DefaultFileEncoding(Language language) {
  return language == Language::kEnglish ? FileEncoding::kUtf8 : FileEncoding::kGbk;
}

}  // namespace varo
