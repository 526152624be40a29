// SPDX-License-Identifier: Apache-2.0
#include "shell/survey_edit_command.h"

#include <utility>

namespace varo::shell {

SurveyEditCommand::SurveyEditCommand(SurveyEdit edit, Apply apply)
    : edit_(std::move(edit)), apply_(std::move(apply)) {
  setText(QString::fromStdString(edit_.Describe()));
}

// An edit that no longer applies (its observation gone) leaves the stack
// rather than standing there doing nothing.
void SurveyEditCommand::redo() {
  if (!apply_(edit_, true)) setObsolete(true);
}

void SurveyEditCommand::undo() {
  if (!apply_(edit_, false)) setObsolete(true);
}

}  // namespace varo::shell
