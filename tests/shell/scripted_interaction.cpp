#include "scripted_interaction.h"

#include <QApplication>
#include <QThread>

namespace varo::shell::test {

void ScriptedInteraction::Seen() {
  if (QThread::currentThread() != qApp->thread()) allOnGuiThread = false;
}

void ScriptedInteraction::ShowMessage(QWidget*, const QString& text) {
  Seen();
  messages << text;
}

void ScriptedInteraction::ShowError(QWidget*, const QString& text) {
  Seen();
  messages << text;
  errors << text;
}

bool ScriptedInteraction::Confirm(QWidget*, const QString& text, QMessageBox::Icon) {
  Seen();
  questions << text;
  return confirmAnswers.isEmpty() ? true : confirmAnswers.takeFirst();
}

std::optional<QString> ScriptedInteraction::AskOpenFile(QWidget*) {
  Seen();
  ++openDialogs;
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
