// SPDX-License-Identifier: Apache-2.0
#include "shell/command_line.h"

#include "export/gis_writer.h"

namespace varo::shell {

const char* const kShellUsage =
    "usage: varo [FILE…] [--planar FILE] [--levelling FILE] [--pcy FILE] [--crs EPSG:CODE]\n"
    "  FILE…            observation files, each opened in a window of its own\n"
    "                   and read as the kind its content shows\n"
    "  --planar FILE    planar observation file      \\\n"
    "  --levelling FILE levelling observation file    > read in this order into one window\n"
    "  --pcy FILE       PingChaYi data file          /\n"
    "  --crs EPSG:CODE  the reference system of the GIS exports (without it,\n"
    "                   an engineering system of the survey's own)\n"
    "  --help           this text\n"
    "  --version        the version and the licence\n";

std::optional<StartFiles> ParseCommandLine(const QStringList& arguments, QString& error) {
  StartFiles files;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (optionsEnded || !argument.startsWith("--")) {
      files.separate << argument;
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--crs") {
      if (i + 1 >= arguments.size() || !EpsgCodeOf(arguments[i + 1].toStdString())) {
        error = "--crs takes an EPSG code (EPSG:4547)";
        return std::nullopt;
      }
      files.referenceSystem = arguments[++i];
      continue;
    }
    const std::optional<ObservationKind> kind = ObservationKindOfOption(argument.toStdString());
    if (!kind) {
      error = "unknown option " + argument;
      return std::nullopt;
    }
    if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
      error = argument + " needs a file";
      return std::nullopt;
    }
    files.oneWindow.append({*kind, arguments[++i]});
  }
  return files;
}

}  // namespace varo::shell
