// SPDX-License-Identifier: Apache-2.0
#include "shell/survey_edit_command.h"

#include <utility>

namespace varo::shell {

SurveyEditCommand::SurveyEditCommand(SurveyEdit edit, Apply apply) : edit_(std::move(edit)), apply_(std::move(apply)) {
  setText(QString::fromStdString(edit_.Describe()));
}

// An edit that does not apply when it is made (its observation gone, a
// step running) never enters the stack. Later an undo or redo always
// applies: the stack is inactive while a step runs (the main window's
// group), and it replays the survey's own history.
void SurveyEditCommand::redo() {
  const bool applied = apply_(edit_, true);
  if (!made_ && !applied) setObsolete(true);
  made_ = true;
}

void SurveyEditCommand::undo() { static_cast<void>(apply_(edit_, false)); }

}  // namespace varo::shell
