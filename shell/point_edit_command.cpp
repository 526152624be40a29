// SPDX-License-Identifier: Apache-2.0
#include "shell/point_edit_command.h"

#include <QString>

namespace varo::shell {

PointEditCommand::PointEditCommand(PointEdit edit, Apply apply) : edit_(std::move(edit)), apply_(std::move(apply)) {
  setText(QString::fromStdString(edit_.Describe()));
}

// An edit that did not apply when it was pushed leaves the stack again.
void PointEditCommand::redo() {
  const bool applied = apply_(edit_, true);
  if (!made_ && !applied) setObsolete(true);
  made_ = true;
}

void PointEditCommand::undo() { static_cast<void>(apply_(edit_, false)); }

}  // namespace varo::shell
