// SPDX-License-Identifier: Apache-2.0
#pragma once
// The short help the program brings with it (帮助 → 使用说明, F1): the
// workflow of a window, the observation files, and what the statistics of
// an adjustment say.
#include <QDialog>

class QTextBrowser;

namespace varo::shell {

// The help as HTML.
QString HelpText();

class HelpPage : public QDialog {
  Q_OBJECT

 public:
  explicit HelpPage(QWidget* parent = nullptr);
  QTextBrowser& Browser() const { return *browser_; }

 private:
  QTextBrowser* browser_;
};

}  // namespace varo::shell
