// SPDX-License-Identifier: Apache-2.0
#pragma once
// The command line of varo: files to open, each in a window of its own with
// its kind told from its content, and files named with --planar,
// --levelling and --pcy, read in their order into one window as varo-cli
// reads them.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/file_kind.h"

namespace varo::shell {

struct NamedFile {
  ObservationKind kind;
  QString path;
};

struct StartFiles {
  QStringList separate;          // each in a new window
  QList<NamedFile> oneWindow;    // all into one new window
  // --crs: the reference system every window's GIS exports declare (an EPSG
  // code); empty: the engineering system.
  QString referenceSystem;
};

// nullopt with error set on an unknown option, an option without a file, or
// a --crs that names no EPSG code.
std::optional<StartFiles> ParseCommandLine(const QStringList& arguments, QString& error);

extern const char* const kShellUsage;

}  // namespace varo::shell
