// SPDX-License-Identifier: Apache-2.0
#pragma once
// An edit of the window's survey on its undo stack, made by a function
// that applies it forward (redo) or back (undo) and says whether it could;
// one that could not when pushed leaves the stack again.
#include <QString>
#include <QUndoCommand>
#include <functional>

namespace varo::shell {

class EditCommand : public QUndoCommand {
 public:
  using Apply = std::function<bool(bool forward)>;
  EditCommand(const QString& text, Apply apply);
  void redo() override;
  void undo() override;

 private:
  Apply apply_;
  bool made_ = false;  // redone once: pushed
};

}  // namespace varo::shell
