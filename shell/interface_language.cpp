// SPDX-License-Identifier: Apache-2.0
#include "shell/interface_language.h"

#include <QActionGroup>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTranslator>

namespace varo::shell {

namespace {

constexpr const char* kSettingKey = "interface/language";

// "zh_CN.UTF-8", "zh-Hans", "zh" name Chinese; "C.UTF-8" and "POSIX" none.
bool NamesNoLanguage(const QString& locale) {
  return locale.isEmpty() || locale == "C" || locale.startsWith("C.") || locale == "POSIX";
}

bool NamesChinese(const QString& locale) { return locale.startsWith("zh"); }

}  // namespace

Language LanguageOfLocale(const QString& language, const QString& lcAll, const QString& lcMessages,
                          const QString& lang) {
  // The first variable set decides the category, as setlocale reads it.
  QString locale = lcAll;
  if (locale.isEmpty()) locale = lcMessages;
  if (locale.isEmpty()) locale = lang;
  if (NamesNoLanguage(locale)) return Language::kChinese;
  // GNU's list of languages, where the locale names one, comes first.
  const QString first = language.section(':', 0, 0);
  if (!first.isEmpty()) return NamesChinese(first) ? Language::kChinese : Language::kEnglish;
  return NamesChinese(locale) ? Language::kChinese : Language::kEnglish;
}

Language SystemLanguage() {
  return LanguageOfLocale(qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
                          qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG"));
}

LanguageChoice SavedLanguageChoice() {
  const QString saved = QSettings("Varo", "Varo").value(kSettingKey).toString();
  if (saved == "zh_CN") return LanguageChoice::kChinese;
  if (saved == "en") return LanguageChoice::kEnglish;
  return LanguageChoice::kSystem;
}

void SaveLanguageChoice(LanguageChoice choice) {
  QSettings settings("Varo", "Varo");
  switch (choice) {
    case LanguageChoice::kSystem:
      settings.remove(kSettingKey);
      break;
    case LanguageChoice::kChinese:
      settings.setValue(kSettingKey, "zh_CN");
      break;
    case LanguageChoice::kEnglish:
      settings.setValue(kSettingKey, "en");
      break;
  }
}

Language LanguageOf(LanguageChoice choice) {
  switch (choice) {
    case LanguageChoice::kChinese:
      return Language::kChinese;
    case LanguageChoice::kEnglish:
      return Language::kEnglish;
    case LanguageChoice::kSystem:
      break;
  }
  return SystemLanguage();
}

bool InstallLanguage(Language language) {
  SetTextLanguage(language);
  // Installed for the life of the program: the application keeps pointers.
  static QTranslator desktop;
  static QTranslator qt;
  // Qt's own texts (file and print dialogs, a message box's details button)
  // are English in the source: only Chinese needs Debian's catalog, and
  // without it they stay English.
  if (language == Language::kChinese && qt.load(QLocale(QLocale::Chinese, QLocale::China), "qtbase", "_",
                                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qt);
  const QString catalog = language == Language::kEnglish ? ":/i18n/varo_en.qm" : ":/i18n/varo_zh_CN.qm";
  if (!desktop.load(catalog)) return language != Language::kEnglish;
  QApplication::installTranslator(&desktop);
  return true;
}

QMenu* AddLanguageMenu(QMenuBar& bar, QWidget* parent) {
  QMenu* settings = bar.addMenu(QCoreApplication::translate("varo::shell::LanguageMenu", "设置(&S)"));
  QMenu* languages = settings->addMenu(QCoreApplication::translate("varo::shell::LanguageMenu", "语言(&L)"));
  auto* group = new QActionGroup(languages);
  const LanguageChoice saved = SavedLanguageChoice();
  // Each language by its own name, so that a user who cannot read the one
  // shown finds his.
  const struct {
    LanguageChoice choice;
    QString text;
  } entries[] = {
      {LanguageChoice::kSystem, QCoreApplication::translate("varo::shell::LanguageMenu", "跟随系统(&Y)")},
      {LanguageChoice::kChinese, QStringLiteral("中文 (简体)")},  // not translated: the language's own name

      {LanguageChoice::kEnglish, QStringLiteral("English")},
  };
  for (const auto& entry : entries) {
    QAction* action = languages->addAction(entry.text);
    action->setCheckable(true);
    action->setChecked(entry.choice == saved);
    action->setData(int(entry.choice));
    group->addAction(action);
    QObject::connect(action, &QAction::triggered, parent, [parent, choice = entry.choice] {
      SaveLanguageChoice(choice);
      if (auto* main = qobject_cast<QMainWindow*>(parent))
        main->statusBar()->showMessage(
            QCoreApplication::translate("varo::shell::LanguageMenu", "界面语言将在下次启动 varo 时切换"));
    });
  }
  languages->addSeparator();
  languages->addAction(QCoreApplication::translate("varo::shell::LanguageMenu", "下次启动时生效"))->setEnabled(false);
  return settings;
}

}  // namespace varo::shell
