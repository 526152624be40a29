#include "shell/interaction.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPushButton>
#include <QStringList>
#include <QUrl>

namespace varo::shell {

QString QtFilter(const std::string& barSeparated) {
  // Description and pattern alternate; the description already names the
  // patterns, which is all Qt's notation needs.
  const QStringList parts = QString::fromStdString(barSeparated).split('|', Qt::SkipEmptyParts);
  QStringList descriptions;
  for (qsizetype i = 0; i < parts.size(); i += 2) descriptions << parts[i];
  return descriptions.join(";;");
}

void DesktopInteraction::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, kMessageCaption, text, QMessageBox::Ok, parent);
  box.button(QMessageBox::Ok)->setText("确定");
  box.exec();
}

void DesktopInteraction::ShowError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, kMessageCaption, text, QMessageBox::Ok, parent);
  box.button(QMessageBox::Ok)->setText("确定");
  box.exec();
}

bool DesktopInteraction::Confirm(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
  QMessageBox box(icon, kMessageCaption, text, QMessageBox::Ok | QMessageBox::Cancel, parent);
  box.button(QMessageBox::Ok)->setText("确定");
  box.button(QMessageBox::Cancel)->setText("取消");
  return box.exec() == QMessageBox::Ok;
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
  dialog.setNameFilter(QtFilter(request.filter));
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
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
