// SPDX-License-Identifier: Apache-2.0
// The desktop started in English, as a user whose setting says English
// starts it: the process's text language is English, and the shell's own
// texts (menus, its buttons, the workbench, the tables' captions, the
// editor's columns, the help, a question's buttons, the printed title) are
// English with no Chinese left. Texts the engine makes (the registry's
// navigation items and buttons, the statistics' lines, the cells) come
// from the engine's catalogs and are not the shell's: they are left out.
// Its own program, since the English catalog stays installed for it.
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <memory>

#include "app/navigation.h"
#include "app/registry.h"

#include "core/language.h"
#include "shell/help_page.h"
#include "shell/interface_language.h"
#include "shell/plot_printing.h"
#include "shell/survey_model.h"
#include "shell/workbench_panel.h"
#include "shell_test_support.h"

namespace {

using namespace varo;
using namespace varo::shell;
using namespace varo::shell::test;

const QString kPlanarExample = VARO_EXAMPLES_DIR "/导线网.txt";

bool HasHan(const QString& text) {
  static const QRegularExpression han("\\p{Han}");
  return text.contains(han);
}

// The texts of the registry's commands and folders: the engine's, shown by
// the shell as they come.
QSet<QString> EngineTexts() {
  QSet<QString> texts;
  for (const Folder& folder : DefaultRegistry().Folders()) texts << QString::fromStdString(folder.text);
  for (const Command& command : DefaultRegistry().Entries()) {
    texts << QString::fromStdString(command.text);
    if (command.tool)
      texts << QString::fromStdString(command.tool->caption) << QString::fromStdString(command.tool->prompt);
  }
  return texts;
}

// Every entry of a menu and of its submenus, with its title.
void CollectMenu(const QMenu& menu, QStringList& texts) {
  texts << menu.title();
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    if (action->menu()) CollectMenu(*action->menu(), texts);
    else texts << action->text() << action->statusTip();
  }
}

class LanguageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ScriptedInteraction> interaction_;
  std::unique_ptr<MainWindow> main_;

 private slots:
  void init() { QVERIFY(OpenMainWindow(interaction_, main_)); }
  void cleanup() { QVERIFY(CloseMainWindow(interaction_, main_)); }

  void localeChoosesTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("nothing set") << "" << "" << "" << "" << true;
    QTest::newRow("C") << "" << "" << "" << "C.UTF-8" << true;
    QTest::newRow("POSIX, whatever LANGUAGE says") << "en" << "POSIX" << "" << "" << true;
    QTest::newRow("zh_CN") << "" << "" << "" << "zh_CN.UTF-8" << true;
    QTest::newRow("zh_TW") << "" << "" << "" << "zh_TW.UTF-8" << true;
    QTest::newRow("en_US") << "" << "" << "" << "en_US.UTF-8" << false;
    QTest::newRow("de_DE") << "" << "" << "" << "de_DE.UTF-8" << false;
    QTest::newRow("LC_ALL before LANG") << "" << "en_GB.UTF-8" << "" << "zh_CN.UTF-8" << false;
    QTest::newRow("LC_MESSAGES before LANG") << "" << "" << "zh_CN.UTF-8" << "en_US.UTF-8" << true;
    QTest::newRow("LANGUAGE's first entry") << "zh_CN:en" << "" << "" << "en_US.UTF-8" << true;
    QTest::newRow("LANGUAGE before a Chinese locale") << "en_US:zh_CN" << "" << "" << "zh_CN.UTF-8" << false;
  }

  void localeChoosesTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(bool, chinese);
    QCOMPARE(LanguageOfLocale(language, lcAll, lcMessages, lang) == Language::kChinese, chinese);
  }

  void theEngineSpeaksEnglish() { QCOMPARE(TextLanguage(), Language::kEnglish); }

  void menusAreEnglish() {
    main_->NewAdjustmentWindow();
    QStringList titles;
    for (const QAction* menu : main_->menuBar()->actions())
      if (menu->menu() && menu->isVisible()) titles << menu->text();
    for (const char* title : {"&File", "&Edit", "&Adjust", "&View", "&Settings", "&Window", "&Help"})
      QVERIFY2(titles.contains(title), qPrintable(titles.join(' ')));

    const QSet<QString> engine = EngineTexts();
    QStringList texts;
    for (const QAction* menu : main_->menuBar()->actions())
      if (menu->menu()) CollectMenu(*menu->menu(), texts);
    int checked = 0;
    for (const QString& text : texts) {
      if (engine.contains(text) || text == QStringLiteral("中文 (简体)")) continue;  // a language by its own name
      QVERIFY2(!HasHan(text), qPrintable(text));
      ++checked;
    }
    QVERIFY(checked > 30);
    QCOMPARE(main_->statusBar()->currentMessage(), QString("Ready"));
  }

  // The window adjusted: its own buttons, the workbench, the captions and
  // the editor's columns.
  void anAdjustedWindowIsEnglish() {
    AdjustmentWindow& window = *main_->NewAdjustmentWindow();
    interaction_->openAnswers = {kPlanarExample};
    for (int item : {kReadPlanar, kApproxCoordinates, kAdjustPlanar}) {
      ClickItem(window, item);
      QVERIFY(Settled(*main_));
    }
    QVERIFY(interaction_->boxes.isEmpty());
    const QSet<QString> engine = EngineTexts();
    QStringList texts;
    for (const QToolBar* bar : window.findChildren<QToolBar*>())
      for (const QAction* action : bar->actions())
        if (!action->isSeparator() && !engine.contains(action->text())) texts << action->text() << action->toolTip();
    QVERIFY(texts.contains("Tables"));
    QVERIFY(texts.contains("Readjust"));
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) texts << edit->placeholderText() << edit->toolTip();
    const WorkbenchPanel& bench = window.Workbench();
    for (int tab = 0; tab < bench.count(); ++tab) texts << bench.tabText(tab);
    QCOMPARE(bench.tabText(WorkbenchPanel::kSurveyTab), QString("Observations"));
    for (int c = 0; c < SurveyModel::kColumnCount; ++c)
      texts << bench.Survey().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(bench.Survey().headerData(SurveyModel::kStation, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString("Station"));
    QCOMPARE(bench.Survey().CellText(0, SurveyModel::kSwitch), QString("Yes"));
    texts << bench.Survey().CellText(0, SurveyModel::kSwitch);
    // The statistics: its columns and the titles of its sections (its lines
    // are the engine's).
    const auto* statistics = bench.findChild<QTableWidget*>();
    QVERIFY(statistics != nullptr);
    for (int c = 0; c < statistics->columnCount(); ++c) texts << statistics->horizontalHeaderItem(c)->text();
    for (int r = 0; r < statistics->rowCount(); ++r)
      if (!statistics->item(r, 1)) texts << statistics->item(r, 0)->text();
    QVERIFY(texts.contains("Planar network"));
    for (int t = 0; t < ResultsView::kTableCount; ++t)
      if (window.Results().HasTable(ResultsView::Table(t)))
        texts << window.Results().Caption(ResultsView::Table(t))->text();
    QCOMPARE(window.Results().Caption(ResultsView::kChecksTable)->text(), QString("Checks of the observations"));
    // The printed plot's title block; its first line names the network as the file names it.
    QStringList title = PlotTitleLines(window.Document(), 1000, QDate(2027, 1, 4));
    QCOMPARE(title.value(0), QString::fromStdString(window.Document().network.title) + " control network");
    QCOMPARE(title.value(1), QString("Scale 1:1000    printed 2027-01-04"));
    texts << title.mid(1);
    for (const QString& text : texts) QVERIFY2(!HasHan(text), qPrintable(text));
    // A double click on a check selects its observation in the editor, by
    // the kind the engine names in the table, whatever its language.
    QTableView* checks = window.Results().View(ResultsView::kChecksTable);
    const TableModel& rows = *window.Results().Model(ResultsView::kChecksTable);
    QVERIFY(rows.rowCount() > 0);
    emit checks->doubleClicked(rows.index(0, 0));
    const QModelIndexList selected = bench.SurveyView().selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(bench.Survey().CellText(selected[0].row(), SurveyModel::kStation), rows.CellText(0, 0));
    QCOMPARE(bench.Survey().CellText(selected[0].row(), SurveyModel::kTarget), rows.CellText(0, 1));
  }


  void helpIsEnglish() {
    HelpPage help;
    QCOMPARE(help.windowTitle(), QString("varo help"));
    QVERIFY(HelpText().contains("Observation files"));
    QVERIFY2(!HasHan(HelpText()), qPrintable(HelpText()));
  }

  // The program's own question box, answered by the test: Yes and No.
  void aQuestionAsksInEnglish() {
    QStringList buttons;
    QTimer::singleShot(0, this, [&buttons] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      for (QAbstractButton* button : box->buttons()) buttons << button->text();
      box->button(QMessageBox::No)->click();
    });
    DesktopInteraction desktop;
    QVERIFY(!desktop.Confirm(main_.get(), "?", QMessageBox::Question));
    buttons.sort();
    QCOMPARE(buttons, QStringList({"No", "Yes"}));
    QStringList many;
    for (int i = 0; i < 12; ++i) many << QString::number(i);
    QVERIFY(ListMessages(many).text.endsWith("12 messages in all; the details show every one."));
  }

  // 设置 → 语言 keeps the choice for the next start and says so.
  void theSettingIsKeptForTheNextStart() {
    QMenu* languages = nullptr;
    for (const QAction* menu : main_->menuBar()->actions())
      if (menu->menu() && menu->text() == "&Settings")
        for (const QAction* entry : menu->menu()->actions())
          if (entry->menu()) languages = entry->menu();
    QVERIFY(languages != nullptr);
    const auto entry = [languages](LanguageChoice choice) -> QAction* {
      for (QAction* action : languages->actions())
        if (action->isCheckable() && action->data().toInt() == int(choice)) return action;
      return nullptr;
    };
    QVERIFY(entry(LanguageChoice::kEnglish) && entry(LanguageChoice::kEnglish)->isChecked());
    entry(LanguageChoice::kChinese)->trigger();
    QCOMPARE(SavedLanguageChoice(), LanguageChoice::kChinese);
    QCOMPARE(main_->statusBar()->currentMessage(), QString("The language changes when varo starts next"));
    QCOMPARE(TextLanguage(), Language::kEnglish);  // until the next start
    entry(LanguageChoice::kSystem)->trigger();
    QCOMPARE(SavedLanguageChoice(), LanguageChoice::kSystem);
    SaveLanguageChoice(LanguageChoice::kEnglish);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const QTemporaryDir home;
  if (!home.isValid()) return 2;
  qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
  QApplication app(argc, argv);
  // As main() starts the program for a user who chose English.
  SaveLanguageChoice(LanguageChoice::kEnglish);
  if (!InstallLanguage(LanguageOf(SavedLanguageChoice()))) return 3;
  LanguageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "language_test.moc"
