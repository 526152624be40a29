// SPDX-License-Identifier: Apache-2.0
#pragma once
// The language of the texts Varo writes: messages, reports, tables and
// the desktop, and the encoding of the text files it writes. One choice
// for the whole process, made once at start (the locale, the desktop's
// setting, varo-cli's --lang and --encoding) before any text is made.
#include <string_view>

namespace varo {

enum class Language { kChinese, kEnglish };

void SetTextLanguage(Language language);
Language TextLanguage();

// The language a locale asks for, from LC_ALL, LC_MESSAGES and LANG as
// POSIX ranks them (the first that is set and not empty). A locale whose
// language is Chinese ("zh_CN.UTF-8", "zh_TW") gives Chinese, and so does
// no locale at all or the C/POSIX locale: Varo's users have read it in
// Chinese so far, and a bare system or a script's environment says nothing
// about the reader. Any other language ("en_US.UTF-8", "de_DE") gives
// English, the language of the readers who cannot read Chinese.
Language LanguageOfLocale(std::string_view lcAll, std::string_view lcMessages, std::string_view lang);
// The same, of this process's environment.
Language LanguageOfEnvironment();

// The encoding of the text files Varo writes (reports, pages, tables): GBK
// (code page 936) or UTF-8. GBK unless chosen, for Chinese; UTF-8 for
// English. The CASS file is GBK whatever is chosen: CASS reads nothing else.
enum class FileEncoding { kGbk, kUtf8 };

void SetFileEncoding(FileEncoding encoding);
FileEncoding TextFileEncoding();
// The encoding a language writes in unless another is chosen.
FileEncoding DefaultFileEncoding(Language language);

}  // namespace varo
