// SPDX-License-Identifier: Apache-2.0
#pragma once
// The start-up picture with its progress bar: 91 ticks of 10 ms, the bar
// full at the last, then it closes by itself.
#include <QDialog>

class QProgressBar;
class QTimer;

namespace varo::shell {

class Splash : public QDialog {
  Q_OBJECT

 public:
  explicit Splash(QWidget* parent = nullptr);
  int Ticks() const { return ticks_; }
  QProgressBar& Progress() const { return *progress_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Tick();

  QProgressBar* progress_;
  QTimer* timer_;
  int counter_ = 0;
  int ticks_ = 0;
};

}  // namespace varo::shell
