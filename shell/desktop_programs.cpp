// SPDX-License-Identifier: Apache-2.0
#include "shell/desktop_programs.h"

#include <QProcess>
#include <QStandardPaths>

namespace varo::shell {

QString FirstInstalled(const QStringList& programs) {
  for (const QString& program : programs) {
    const QString path = QStandardPaths::findExecutable(program);
    if (!path.isEmpty()) return path;
  }
  return {};
}

QString StartFirstInstalled(const QStringList& programs, const QString& what) {
  const QString path = FirstInstalled(programs);
  if (path.isEmpty()) return "未找到" + what + "（" + programs.join("、") + "）";
  if (!QProcess::startDetached(path, {})) return "无法启动" + what + " " + path;
  return {};
}

}  // namespace varo::shell
