// SPDX-License-Identifier: Apache-2.0
#pragma once
// One edit of a known point's given value on the window's undo stack: redo
// makes it, undo takes it back, each through the window, which shows the
// survey again and marks the results stale.
#include <QUndoCommand>
#include <functional>

#include "app/point_edits.h"

namespace varo::shell {

class PointEditCommand : public QUndoCommand {
 public:
  // apply makes the edit forward or back and says whether it could.
  using Apply = std::function<bool(const PointEdit& edit, bool forward)>;
  PointEditCommand(PointEdit edit, Apply apply);
  void redo() override;
  void undo() override;

 private:
  PointEdit edit_;
  Apply apply_;
  bool made_ = false;  // redone once: pushed
};

}  // namespace varo::shell
