#include "shell/step_runner.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace varo::shell {

namespace {

// A step shorter than this shows no progress dialog at all.
constexpr int kProgressDelayMs = 400;

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Close:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
      return true;
    default:
      return false;
  }
}

}  // namespace

StepRunner::StepRunner(QWidget* guarded, QObject* parent)
    : QObject(parent), guarded_(guarded), delay_(new QTimer(this)) {
  delay_->setSingleShot(true);
  delay_->setInterval(kProgressDelayMs);
  connect(delay_, &QTimer::timeout, this, &StepRunner::ShowProgress);
}

StepRunner::~StepRunner() { delete progress_; }

bool StepRunner::Run(const QString& what, const std::function<void()>& step) {
  if (busy_) return false;
  busy_ = true;
  what_ = what;
  emit StepStarted(what);
  qApp->installEventFilter(this);
  delay_->start();

  QEventLoop loop;
  QThread* worker = QThread::create(step);
  connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  // The loop keeps every window painting and carries out what the step asks
  // of the GUI thread.
  loop.exec();
  worker->wait();
  delete worker;

  delay_->stop();
  if (progress_) progress_->hide();
  qApp->removeEventFilter(this);
  busy_ = false;
  emit StepFinished();
  return true;
}

void StepRunner::ShowProgress() {
  if (!busy_ || paused_ > 0) return;
  if (!progress_) {
    progress_ = new QProgressDialog(guarded_);
    progress_->setWindowTitle("varo");
    progress_->setCancelButton(nullptr);
    progress_->setRange(0, 0);  // a step reports no fraction: the bar only shows it is alive
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setWindowModality(Qt::NonModal);
  }
  progress_->setLabelText(what_ + "……");
  progress_->show();
  progress_->raise();
}

StepRunner::Pause::Pause(StepRunner* runner) : runner_(runner) {
  if (!runner_) return;
  if (runner_->paused_++ == 0) {
    runner_->delay_->stop();
    if (runner_->progress_) runner_->progress_->hide();
  }
}

StepRunner::Pause::~Pause() {
  if (!runner_) return;
  if (--runner_->paused_ == 0 && runner_->busy_) runner_->delay_->start();
}

// Input to the guarded window is dropped while a step runs; the step's own
// dialogs and message boxes are windows of their own and get theirs.
bool StepRunner::eventFilter(QObject* watched, QEvent* event) {
  if (!busy_ || !IsUserInput(event->type())) return false;
  const auto* widget = qobject_cast<QWidget*>(watched);
  // A shortcut of a menu or toolbar action goes to the action itself.
  if (!widget) return event->type() == QEvent::Shortcut;
  if (!guarded_) return false;
  if (widget->window() == guarded_ || widget == progress_ || (progress_ && progress_->isAncestorOf(widget))) {
    if (event->type() == QEvent::Close) event->ignore();
    return true;
  }
  return false;
}

}  // namespace varo::shell
