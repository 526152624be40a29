// SPDX-License-Identifier: Apache-2.0
#pragma once
// Everything with which the desktop program asks the user something or shows
// him something outside its own windows: message boxes, file dialogs and the
// desktop's program for a written file. The program uses DesktopInteraction;
// the GUI tests answer from a script instead.
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "app/workflow_window.h"

class QWidget;

namespace varo::shell {

class Interaction {
 public:
  virtual ~Interaction() = default;

  // One of the system's fixed messages, modal, with an OK button. It returns
  // at once, without an event loop of its own; closed runs once the user has
  // closed the box.
  virtual void ShowMessage(QWidget* parent, const QString& text, std::function<void()> closed = {}) = 0;
  // The messages of one step, in the order given, together in one box that
  // stays usable however many there are; one message is shown as
  // ShowMessage shows it.
  virtual void ShowMessages(QWidget* parent, const QStringList& texts, std::function<void()> closed = {}) = 0;
  // A file that could not be read or written, or the work could not be done;
  // shown as ShowMessage shows its text.
  virtual void ShowError(QWidget* parent, const QString& text, std::function<void()> closed = {}) = 0;
  // OK and Cancel; true for OK.
  virtual bool Confirm(QWidget* parent, const QString& text, QMessageBox::Icon icon) = 0;

  virtual std::optional<QString> AskOpenFile(QWidget* parent) = 0;
  virtual std::optional<QString> AskSaveFile(QWidget* parent, const SaveDialogRequest& request) = 0;

  // Shows a written file with the program the desktop associates with it.
  virtual void OpenWithDesktop(const QString& path) = 0;
};

class DesktopInteraction : public Interaction {
 public:
  void ShowMessage(QWidget* parent, const QString& text, std::function<void()> closed = {}) override;
  void ShowMessages(QWidget* parent, const QStringList& texts, std::function<void()> closed = {}) override;
  void ShowError(QWidget* parent, const QString& text, std::function<void()> closed = {}) override;
  bool Confirm(QWidget* parent, const QString& text, QMessageBox::Icon icon) override;
  std::optional<QString> AskOpenFile(QWidget* parent) override;
  std::optional<QString> AskSaveFile(QWidget* parent, const SaveDialogRequest& request) override;
  void OpenWithDesktop(const QString& path) override;
};

// A dialog's type list in Qt's notation: "Data Files (*.doc)", one per line.
QStringList QtFilters(const std::vector<FileFilter>& filters);

// The suffix a name without one gets under the chosen type: "xlsx" for
// "*.xlsx"; the request's own for a type that names none ("*.*").
QString SuffixFor(const FileFilter& filter, const SaveDialogRequest& request);

// How a box shows many messages: the first few as its text, with how many
// there are, and all of them in its scrollable details (empty for few).
struct MessageList {
  QString text;
  QString details;
};
MessageList ListMessages(const QStringList& texts);

// The caption of every message box of the program.
inline const char* const kMessageCaption = "varo";

}  // namespace varo::shell
