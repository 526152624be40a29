// SPDX-License-Identifier: Apache-2.0
#include "shell/interaction.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QPushButton>
#include <QStringList>
#include <QUrl>
#include <string_view>
#include <utility>

namespace varo::shell {

QStringList QtFilters(const std::vector<FileFilter>& filters) {
  QStringList list;
  for (const FileFilter& f : filters)
    list << QString::fromStdString(f.description) + " (" + QString::fromStdString(f.pattern) + ")";
  return list;
}

QString SuffixFor(const FileFilter& filter, const SaveDialogRequest& request) {
  const std::string_view pattern = filter.pattern;
  if (!pattern.starts_with("*.") || pattern == "*.*") return QString::fromStdString(request.defaultExtension);
  return QString::fromStdString(filter.pattern.substr(2));
}

namespace {

// A box shows this many messages in its text; more go to its details only.
constexpr qsizetype kMessagesInText = 10;

}  // namespace

MessageList ListMessages(const QStringList& texts) {
  if (texts.size() <= kMessagesInText) return {texts.join('\n'), {}};
  const QString first = texts.first(kMessagesInText).join('\n');
  return {first + QCoreApplication::translate("varo::shell::Interaction", "\n……\n共 %1 条消息，全部见详细信息。")
                      .arg(texts.size()),
          texts.join('\n')};
}

namespace {

// A modal box that lives until it is closed; the caller's code goes on at once.
void OpenBox(QMessageBox::Icon icon, QWidget* parent, const QString& text, std::function<void()> closed,
             const QString& details = {}) {
  auto* box = new QMessageBox(icon, kMessageCaption, text, QMessageBox::Ok, parent);
  if (!details.isEmpty()) box->setDetailedText(details);  // a scrolling text, however long
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->button(QMessageBox::Ok)->setText(QCoreApplication::translate("varo::shell::Interaction", "确定"));
  if (closed) QObject::connect(box, &QMessageBox::finished, box, [closed = std::move(closed)] { closed(); });
  box->open();
}

}  // namespace

void DesktopInteraction::ShowMessage(QWidget* parent, const QString& text, std::function<void()> closed) {
  OpenBox(QMessageBox::Warning, parent, text, std::move(closed));
}

void DesktopInteraction::ShowMessages(QWidget* parent, const QStringList& texts, std::function<void()> closed) {
  const MessageList list = ListMessages(texts);
  OpenBox(QMessageBox::Warning, parent, list.text, std::move(closed), list.details);
}

void DesktopInteraction::ShowError(QWidget* parent, const QString& text, std::function<void()> closed) {
  OpenBox(QMessageBox::Critical, parent, text, std::move(closed));
}

bool DesktopInteraction::Confirm(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
  // Every question asks yes or no; Escape answers no.
  QMessageBox box(icon, kMessageCaption, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("varo::shell::Interaction", "是"));
  box.button(QMessageBox::No)->setText(QCoreApplication::translate("varo::shell::Interaction", "否"));
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::optional<QString> DesktopInteraction::AskOpenFile(QWidget* parent) {
  const QString path = QFileDialog::getOpenFileName(parent);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QString> DesktopInteraction::AskSaveFile(QWidget* parent, const SaveDialogRequest& request) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = QtFilters(request.filters);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  // Choosing the workbook's type makes "成果" a workbook, not a table.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&](const QString& filter) {
                     const qsizetype chosen = filters.indexOf(filter);
                     if (chosen >= 0) dialog.setDefaultSuffix(SuffixFor(request.filters[size_t(chosen)], request));
                   });
  dialog.selectFile(QString::fromStdString(request.defaultName));
  if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  if (path.isEmpty()) return std::nullopt;
  return path;
}

void DesktopInteraction::OpenWithDesktop(const QString& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace varo::shell
