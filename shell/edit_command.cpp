// SPDX-License-Identifier: Apache-2.0
#include "shell/edit_command.h"

namespace varo::shell {

EditCommand::EditCommand(const QString& text, Apply apply) : apply_(std::move(apply)) { setText(text); }

void EditCommand::redo() {
  const bool applied = apply_(true);
  if (!made_ && !applied) setObsolete(true);
  made_ = true;
}

void EditCommand::undo() { static_cast<void>(apply_(false)); }

}  // namespace varo::shell
