// SPDX-License-Identifier: Apache-2.0
#pragma once
// The language of the desktop program: chosen once at start, from the
// user's setting (设置 → 语言) or, without one, from the system locale; the
// engine's texts and the desktop's Qt Linguist catalog follow the same
// choice. A new choice takes effect at the next start: the windows, menus
// and the engine's texts already made stay in the language they were made in.
#include <QString>

#include "core/language.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace varo::shell {

// What the user chose in the settings: the system's language, or one of
// the two the program speaks.
enum class LanguageChoice { kSystem, kChinese, kEnglish };

// The language a locale asks for. The variables are those of the messages
// category, in POSIX's order (LC_ALL, LC_MESSAGES, LANG) and GNU's list
// LANGUAGE before them. Chinese where the first language named is Chinese;
// also where no language is named at all (C, POSIX or nothing set), since
// the program's own texts are Chinese and it has always spoken Chinese
// there; English for every other language, as the one a surveyor who does
// not read Chinese most likely reads.
Language LanguageOfLocale(const QString& language, const QString& lcAll, const QString& lcMessages,
                          const QString& lang);
// The same, read from this process's environment.
Language SystemLanguage();

// The choice kept in the settings, and the language it makes.
LanguageChoice SavedLanguageChoice();
void SaveLanguageChoice(LanguageChoice choice);
Language LanguageOf(LanguageChoice choice);

// Sets the process's text language (the engine's catalogs) and installs the
// desktop's catalog and Qt's own texts for it; called once, after the
// application object is made and before any window or text. The catalogs
// come from the program's resources, so that the build tree and the
// installed program find them alike. False when the English catalog is
// missing from the resources (the texts then stay Chinese).
bool InstallLanguage(Language language);

// 设置 → 语言: the system's language, 中文 or English, the saved choice
// checked; a new choice is saved and the user told it applies at the next
// start.
QMenu* AddLanguageMenu(QMenuBar& bar, QWidget* parent);

}  // namespace varo::shell
