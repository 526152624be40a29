// SPDX-License-Identifier: Apache-2.0
#pragma once
// The language of the texts Varo writes: messages, reports, tables and
// the desktop. One choice for the whole process, made once at start (the
// locale, the desktop's setting, varo-cli's --lang) before any text is made.
namespace varo {

enum class Language { kChinese, kEnglish };

void SetTextLanguage(Language language);
Language TextLanguage();

}  // namespace varo
