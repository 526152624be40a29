// varo: the desktop program.
#include <QApplication>
#include <QMessageBox>
#include <QTextStream>
#include <cstdio>

#include "core/text_codec.h"
#include "shell/adjustment_window.h"
#include "shell/artwork.h"
#include "shell/command_line.h"
#include "shell/interaction.h"
#include "shell/main_window.h"
#include "shell/single_instance.h"
#include "shell/splash.h"

int main(int argc, char** argv) {
  using namespace varo::shell;
  QApplication app(argc, argv);
  QApplication::setApplicationName("varo");
  QApplication::setWindowIcon(ApplicationIcon());

  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  if (arguments.contains("--help") || arguments.contains("-h")) {
    std::fputs(kShellUsage, stdout);
    return 0;
  }
  QString error;
  const auto files = ParseCommandLine(arguments, error);
  if (!files) {
    std::fprintf(stderr, "varo: %s\n\n%s", qUtf8Printable(error), kShellUsage);
    return 1;
  }

  SingleInstance instance;
  if (!instance.Acquire()) {
    QMessageBox box(QMessageBox::Critical, "Varo", "Varo已经运行！", QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return 1;
  }

  DesktopInteraction interaction;
  MainWindow window(interaction);

  Splash splash;
  splash.exec();
  window.show();

  if (files->separate.isEmpty() && files->oneWindow.isEmpty()) {
    window.NewAdjustmentWindow();
  } else {
    for (const QString& path : files->separate) window.OpenObservationFile(path);
    if (!files->oneWindow.isEmpty()) window.OpenIntoOneWindow(files->oneWindow);
  }
  return QApplication::exec();
}
