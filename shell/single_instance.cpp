// SPDX-License-Identifier: Apache-2.0
#include "shell/single_instance.h"

#include <QDir>
#include <QStandardPaths>

namespace varo::shell {

SingleInstance::SingleInstance(const QString& folder) {
  QString where = folder;
  if (where.isEmpty()) where = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (where.isEmpty()) where = QDir::tempPath();
  lock_ = std::make_unique<QLockFile>(QDir(where).filePath("Varo.lock"));
  // A copy that died without removing the lock does not keep the program
  // from starting: the lock file names its process, which is checked.
  lock_->setStaleLockTime(0);
}

bool SingleInstance::Acquire() { return lock_->tryLock(0); }

}  // namespace varo::shell
