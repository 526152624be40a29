// SPDX-License-Identifier: Apache-2.0
#include "shell/window_layout.h"

#include <QSettings>
#include <QSplitter>

namespace varo::shell {

namespace {

constexpr const char* kBeside = "adjustmentWindow/navigationSplitter";
constexpr const char* kAbove = "adjustmentWindow/workbenchSplitter";
constexpr const char* kMaximised = "adjustmentWindow/maximised";

}  // namespace

void SaveWindowLayout(const QSplitter& beside, const QSplitter& above, bool maximised) {
  QSettings settings("Varo", "Varo");
  settings.setValue(kBeside, beside.saveState());
  settings.setValue(kAbove, above.saveState());
  settings.setValue(kMaximised, maximised);
}

void RestoreWindowLayout(QSplitter& beside, QSplitter& above) {
  const QSettings settings("Varo", "Varo");
  beside.restoreState(settings.value(kBeside).toByteArray());
  above.restoreState(settings.value(kAbove).toByteArray());
}

bool LastWindowMaximised() { return QSettings("Varo", "Varo").value(kMaximised, false).toBool(); }

}  // namespace varo::shell
