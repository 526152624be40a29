// SPDX-License-Identifier: Apache-2.0
#pragma once
// One edit of the survey on a window's undo stack: redo makes it, undo
// takes it back, both through the window, which keeps its results in step.
#include <QUndoCommand>
#include <functional>

#include "app/survey_edits.h"

namespace varo::shell {

class SurveyEditCommand : public QUndoCommand {
 public:
  // apply makes the edit forward or back and says whether it could.
  using Apply = std::function<bool(const SurveyEdit& edit, bool forward)>;

  SurveyEditCommand(SurveyEdit edit, Apply apply);

  void redo() override;
  void undo() override;

 private:
  SurveyEdit edit_;
  Apply apply_;
  bool made_ = false;  // redone once: pushed
};

}  // namespace varo::shell
