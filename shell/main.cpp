// SPDX-License-Identifier: Apache-2.0
// varo: the desktop program.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "core/version.h"
#include "export/export_temporaries.h"
#include "shell/adjustment_window.h"
#include "shell/artwork.h"
#include "shell/command_line.h"
#include "shell/interaction.h"
#include "shell/interface_language.h"
#include "shell/main_window.h"
#include "shell/single_instance.h"
#include "shell/splash.h"
#include "shell/step_runner.h"

int main(int argc, char** argv) {
  using namespace varo::shell;
  // Help and usage errors need no display: they are answered before the
  // application connects to one. Qt's own options (one dash) pass through.
  QStringList raw;
  for (int i = 1; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  if (raw.contains("--help") || raw.contains("-h")) {
    std::fputs(kShellUsage, stdout);
    return 0;
  }
  if (raw.contains("--version")) {
    std::printf("varo %s\n%s\n", varo::kVersionText, varo::kLicenceText);
    return 0;
  }
  QString error;
  if (!ParseCommandLine(raw, error)) {
    std::fprintf(stderr, "varo: %s\n\n%s", qUtf8Printable(error), kShellUsage);
    return 1;
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName("varo");
  QApplication::setWindowIcon(ApplicationIcon());
  // The language of every text, the engine's and the desktop's, before
  // the first is made.
  InstallLanguage(LanguageOf(SavedLanguageChoice()));
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  const auto files = ParseCommandLine(arguments, error);
  if (!files) {
    std::fprintf(stderr, "varo: %s\n\n%s", qUtf8Printable(error), kShellUsage);
    return 1;
  }

  SingleInstance instance;
  if (!instance.Acquire()) {
    QMessageBox box(QMessageBox::Critical, "Varo", QCoreApplication::translate("varo::shell::Main", "Varo已经运行！"),
                    QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("varo::shell::Main", "确定"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return 1;
  }

  DesktopInteraction interaction;
  MainWindow window(interaction);
  window.SetReferenceSystem(files->referenceSystem);

  Splash splash;
  splash.exec();
  window.show();

  if (files->separate.isEmpty() && files->oneWindow.isEmpty()) {
    window.NewAdjustmentWindow();
  } else {
    for (const QString& path : files->separate) window.OpenObservationFile(path);
    if (!files->oneWindow.isEmpty()) window.OpenIntoOneWindow(files->oneWindow);
  }
  const int code = QApplication::exec();
  // A step cancelled on the way out may still be computing on its worker, on
  // a copy (or the document of a closed window) nobody will see: the program
  // ends without waiting for it, and takes the temporary file of an export
  // it was writing with it.
  if (StepRunner::RunningWorkers() > 0) {
    varo::RemoveExportTemporaries();
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}
