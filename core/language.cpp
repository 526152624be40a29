// SPDX-License-Identifier: Apache-2.0
#include "core/language.h"

#include <atomic>

namespace varo {
namespace {
std::atomic<Language> chosen{Language::kChinese};
}  // namespace

void SetTextLanguage(Language language) { chosen.store(language, std::memory_order_relaxed); }
Language TextLanguage() { return chosen.load(std::memory_order_relaxed); }

}  // namespace varo
