// SPDX-License-Identifier: Apache-2.0
#include "shell/splash.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/artwork.h"

namespace varo::shell {

namespace {

constexpr int kWidth = 504;
constexpr int kHeight = 301;

}  // namespace

Splash::Splash(QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      progress_(new QProgressBar(this)),
      timer_(new QTimer(this)) {
  auto* picture = new QLabel(this);
  // The bar takes the bottom 9 pixels, leaving 292 of the 301 for the picture.
  picture->setPixmap(SplashPicture(kWidth, kHeight - 9));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(picture);
  layout->addWidget(progress_);
  progress_->setRange(1, 1000);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(9);
  setFixedSize(kWidth, kHeight);
  timer_->setInterval(10);
  connect(timer_, &QTimer::timeout, this, &Splash::Tick);
}

void Splash::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Started here, not in the constructor, so no progress passes before the splash is on screen.
  timer_->start();
}

void Splash::closeEvent(QCloseEvent* event) {
  // Closed early, the splash must not tick on and accept a dialog already gone.
  timer_->stop();
  QDialog::closeEvent(event);
}

// The counter gains 11 a tick. At tick 91 it stands at 990, so the bar gets 1000, its maximum;
// then it reaches 1001, passes the limit and ends the dialog.
void Splash::Tick() {
  ++ticks_;
  progress_->setValue(counter_ + 10);
  counter_ += 11;
  if (counter_ > 1000) {
    timer_->stop();
    accept();
  }
}

}  // namespace varo::shell
