// SPDX-License-Identifier: Apache-2.0
#pragma once
// The recent-file list: the four observation files opened last, newest
// first, each with the kind it was read as, kept in the user's settings
// under "Varo".
#include <QList>
#include <QString>

#include "app/file_kind.h"

namespace varo::shell {

struct RecentFile {
  QString path;
  ObservationKind kind;
};

class RecentFiles {
 public:
  static constexpr int kMaxEntries = 4;

  RecentFiles();
  const QList<RecentFile>& Entries() const { return entries_; }
  // Puts the file first; an entry for the same path goes, the oldest falls off.
  void Add(const QString& path, ObservationKind kind);
  void Remove(const QString& path);

 private:
  void Save() const;

  QList<RecentFile> entries_;
};

}  // namespace varo::shell
