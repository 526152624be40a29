// SPDX-License-Identifier: Apache-2.0
#include "scripted_interaction.h"

#include <QApplication>
#include <QThread>
#include <utility>

namespace varo::shell::test {

// The calls put what they are given into the public lists and return at once, without waiting for
// a user. Questions and file dialogs take the next answer from the front of their list, and Seen
// notes any call off the GUI thread. Nothing here locks the lists or sets allOnGuiThread back to
// true.
void ScriptedInteraction::Seen() {
  if (QThread::currentThread() != qApp->thread()) allOnGuiThread = false;
}

void ScriptedInteraction::CloseLater(std::function<void()> closed) {
  // Queued, so the callback runs from the event loop after the Show call has returned, not inside
  // it.
  if (closed) QMetaObject::invokeMethod(qApp, std::move(closed), Qt::QueuedConnection);
}

void ScriptedInteraction::ShowMessage(QWidget*, const QString& text, std::function<void()> closed) {
  Seen();
  messages << text;
  boxes << QStringList{text};
  CloseLater(std::move(closed));
}

void ScriptedInteraction::ShowMessages(QWidget*, const QStringList& texts, std::function<void()> closed) {
  Seen();
  messages << texts;
  boxes << texts;
  CloseLater(std::move(closed));
}

void ScriptedInteraction::ShowError(QWidget*, const QString& text, std::function<void()> closed) {
  Seen();
  messages << text;
  boxes << QStringList{text};
  errors << text;
  CloseLater(std::move(closed));
}

bool ScriptedInteraction::Confirm(QWidget*, const QString& text, QMessageBox::Icon) {
  Seen();
  questions << text;
  return confirmAnswers.isEmpty() ? true : confirmAnswers.takeFirst();
}

std::optional<QString> ScriptedInteraction::AskOpenFile(QWidget*) {
  Seen();
  ++openDialogs;
  // An entry may itself be nullopt: that cancels this dialog and leaves the later answers for the
  // next ones.
  return openAnswers.isEmpty() ? std::nullopt : openAnswers.takeFirst();
}

std::optional<QString> ScriptedInteraction::AskSaveFile(QWidget*, const SaveDialogRequest& request) {
  Seen();
  saveDialogs << request;
  return saveAnswers.isEmpty() ? std::nullopt : saveAnswers.takeFirst();
}

void ScriptedInteraction::OpenWithDesktop(const QString& path) {
  Seen();
  opened << path;
}

}  // namespace varo::shell::test
