// SPDX-License-Identifier: Apache-2.0
#include "shell/recent_files.h"

#include <QSettings>

namespace varo::shell {

namespace {

constexpr const char* kGroup = "Recent File List";

}  // namespace

// Entries with an empty path or an unknown kind are passed over. The limit counts accepted
// entries, so a bad one takes no place from a good one after it.
RecentFiles::RecentFiles() {
  QSettings settings("Varo", "Varo");
  const int count = settings.beginReadArray(kGroup);
  for (int i = 0; i < count && entries_.size() < kMaxEntries; ++i) {
    settings.setArrayIndex(i);
    const QString path = settings.value("path").toString();
    ObservationKind kind;
    if (!path.isEmpty() && FileKindFromName(settings.value("kind").toString().toStdString(), kind))
      entries_.append({path, kind});
  }
  settings.endArray();
}

void RecentFiles::Add(const QString& path, ObservationKind kind) {
  // Removing first makes reopening a move to the front: A B C D with C added becomes C A B D.
  // Paths match as exact text.
  entries_.removeIf([&](const RecentFile& entry) { return entry.path == path; });
  entries_.prepend({path, kind});
  while (entries_.size() > kMaxEntries) entries_.removeLast();
  Save();
}

void RecentFiles::Remove(const QString& path) {
  entries_.removeIf([&](const RecentFile& entry) { return entry.path == path; });
  Save();
}

void RecentFiles::Save() const {
  QSettings settings("Varo", "Varo");
  // Cleared first, because writing a shorter array would leave the higher-numbered entries of the
  // old one in the settings.
  settings.remove(kGroup);
  settings.beginWriteArray(kGroup, int(entries_.size()));
  for (int i = 0; i < entries_.size(); ++i) {
    settings.setArrayIndex(i);
    settings.setValue("path", entries_[i].path);
    settings.setValue("kind", FileKindName(entries_[i].kind));
  }
  settings.endArray();
}

}  // namespace varo::shell
