// SPDX-License-Identifier: Apache-2.0
#include "shell/desktop_programs.h"

#include <QCoreApplication>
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
  if (path.isEmpty())
    return QCoreApplication::translate("varo::shell::DesktopPrograms", "未找到%1（%2）")
        .arg(what, programs.join(QCoreApplication::translate("varo::shell::DesktopPrograms", "、")));
  if (!QProcess::startDetached(path, {}))
    return QCoreApplication::translate("varo::shell::DesktopPrograms", "无法启动%1 %2").arg(what, path);
  return {};
}

}  // namespace varo::shell
