// SPDX-License-Identifier: Apache-2.0
#pragma once
// Answers the program's questions and dialogs from a script and records
// what the user would have seen, with the thread each came on. A message box
// is closed by its user as soon as the program goes back to its event loop.
#include <QList>
#include <QStringList>
#include <optional>

#include "shell/interaction.h"

namespace varo::shell::test {

class ScriptedInteraction : public Interaction {
 public:
  void ShowMessage(QWidget* parent, const QString& text, std::function<void()> closed = {}) override;
  void ShowMessages(QWidget* parent, const QStringList& texts, std::function<void()> closed = {}) override;
  void ShowError(QWidget* parent, const QString& text, std::function<void()> closed = {}) override;
  bool Confirm(QWidget* parent, const QString& text, QMessageBox::Icon icon) override;
  std::optional<QString> AskOpenFile(QWidget* parent) override;
  std::optional<QString> AskSaveFile(QWidget* parent, const SaveDialogRequest& request) override;
  void OpenWithDesktop(const QString& path) override;

  // Script: answers in order. An open or save dialog without an answer is
  // cancelled; a question without one is answered OK.
  QList<std::optional<QString>> openAnswers;
  QList<std::optional<QString>> saveAnswers;
  QList<bool> confirmAnswers;

  // Record.
  QStringList messages;   // fixed messages and errors alike, in order
  QStringList errors;
  QList<QStringList> boxes;  // the texts of each box shown, one box after the other
  QStringList questions;
  int openDialogs = 0;
  QList<SaveDialogRequest> saveDialogs;
  QStringList opened;
  bool allOnGuiThread = true;

 private:
  void Seen();
  static void CloseLater(std::function<void()> closed);
};

}  // namespace varo::shell::test
