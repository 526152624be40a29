// SPDX-License-Identifier: Apache-2.0
#include "shell/step_runner.h"

#include <QApplication>
#include <QEvent>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

#include "shell/interaction.h"

namespace varo::shell {

namespace {

// A step shorter than this shows no progress dialog at all.
constexpr int kProgressDelayMs = 400;
// The bar follows the work's fraction this often; the work reports as often
// as it likes, into one number.
constexpr int kFractionIntervalMs = 100;
constexpr int kBarSteps = 1000;

std::atomic<int> runningWorkers{0};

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
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
      return true;
    default:
      return false;
  }
}

QString OutOfMemoryText(const QString& what) {
  return QCoreApplication::translate("varo::shell::StepRunner", "内存不足：%1").arg(what);
}
QString FailureText(const QString& what, const char* why) {
  return QCoreApplication::translate("varo::shell::StepRunner", "%1未能完成：%2").arg(what, QString::fromUtf8(why));
}

}  // namespace

// What the worker of one step shares with the GUI thread: where its messages
// go, for as long as the step is wanted, its feedback, and the last fraction
// it reported.
struct StepRunner::Channel {
  std::mutex mutex;
  StepRunner* runner = nullptr;  // null once the step was stopped or the runner is gone
  quint64 step = 0;
  std::atomic<double> fraction{std::numeric_limits<double>::quiet_NaN()};
  Feedback feedback{[this](const Progress& progress) {
    if (std::isfinite(progress.fraction)) fraction.store(progress.fraction, std::memory_order_relaxed);
  }};
};

// How the worker ended: the work's outcome, or what it threw.
struct StepRunner::WorkEnd {
  Outcome outcome;
  QString thrown;  // the message for the user when the work threw
};

namespace {

// The worker's message sink: each message goes to the GUI thread, queued.
class QueuedSink : public MessageSink {
 public:
  using Post = std::function<void(const std::string&)>;
  explicit QueuedSink(Post post) : post_(std::move(post)) {}
  void Show(const std::string& text) override { post_(text); }

 private:
  Post post_;
};

// Counts a worker from the moment it is asked for until its work has ended.
class WorkerCount {
 public:
  WorkerCount() { ++runningWorkers; }
  ~WorkerCount() { --runningWorkers; }
  WorkerCount(const WorkerCount&) = delete;
  WorkerCount& operator=(const WorkerCount&) = delete;
};

}  // namespace

StepRunner::StepRunner(QWidget* guarded, Interaction& interaction, QObject* parent)
    : QObject(parent),
      guarded_(guarded),
      interaction_(interaction),
      delay_(new QTimer(this)),
      fractionTimer_(new QTimer(this)) {
  delay_->setSingleShot(true);
  delay_->setInterval(kProgressDelayMs);
  connect(delay_, &QTimer::timeout, this, [this] {
    progressDue_ = true;
    UpdateProgress();
  });
  fractionTimer_->setInterval(kFractionIntervalMs);
  connect(fractionTimer_, &QTimer::timeout, this, &StepRunner::ShowFraction);
}

StepRunner::~StepRunner() {
  if (channel_) {
    channel_->feedback.Cancel();
    const std::lock_guard lock(channel_->mutex);
    channel_->runner = nullptr;
  }
  if (busy_) qApp->removeEventFilter(this);
  delete progress_;
}

int StepRunner::RunningWorkers() { return runningWorkers.load(); }

void StepRunner::SetProgressDelay(int milliseconds) { delay_->setInterval(milliseconds); }

bool StepRunner::ProgressVisible() const { return progress_ && progress_->isVisible(); }

bool StepRunner::ProgressScheduled() const { return delay_->isActive(); }

bool StepRunner::Start(const QString& what, QWidget* messageParent, Work work, Then then, CancelEnd cancelEnd) {
  if (busy_) return false;
  busy_ = true;
  cancelEnd_ = cancelEnd;
  cancelling_ = false;
  what_ = what;
  messageParent_ = messageParent;
  then_ = std::move(then);
  ++step_;
  progressDue_ = false;
  workEnded_ = false;
  boxOpen_ = false;
  messages_.clear();
  thrown_.clear();
  outcome_ = Outcome::Success();
  channel_ = std::make_shared<Channel>();
  channel_->runner = this;
  channel_->step = step_;
  emit StepStarted(what);
  qApp->installEventFilter(this);
  delay_->start();

  const std::shared_ptr<Channel> channel = channel_;
  const quint64 step = step_;
  try {
    auto counted = std::make_shared<WorkerCount>();
    auto* watcher = new QFutureWatcher<WorkEnd>(this);
    watcher_ = watcher;
    connect(watcher, &QFutureWatcher<WorkEnd>::finished, this, [this, watcher, step] {
      const WorkEnd end = watcher->result();
      watcher->deleteLater();
      if (watcher_ == watcher) watcher_ = nullptr;
      OnWorkerFinished(step, end);
    });
    watcher->setFuture(QtConcurrent::run([channel, counted, work = std::move(work), what]() -> WorkEnd {
      QueuedSink sink([&channel](const std::string& text) {
        const std::lock_guard lock(channel->mutex);
        if (!channel->runner) return;  // the step is no longer wanted
        StepRunner* runner = channel->runner;
        QMetaObject::invokeMethod(
            runner,
            [runner, number = channel->step, message = QString::fromStdString(text)] {
              runner->Enqueue(number, message);
            },
            Qt::QueuedConnection);
      });
      try {
        return {work(sink, channel->feedback), {}};
      } catch (const std::bad_alloc&) {
        return {Outcome::Failure(Ending::kOutOfMemory), OutOfMemoryText(what)};
      } catch (const std::exception& e) {
        return {Outcome::Failure(Ending::kFailed, {}, e.what()), FailureText(what, e.what())};
      } catch (...) {
        return {Outcome::Failure(Ending::kFailed), FailureText(what, "?")};
      }
    }));
  } catch (const std::bad_alloc&) {
    OnWorkerFinished(step, {Outcome::Failure(Ending::kOutOfMemory), OutOfMemoryText(what)});
  } catch (const std::exception& e) {  // no thread to be had, for one
    OnWorkerFinished(step, {Outcome::Failure(Ending::kFailed, {}, e.what()), FailureText(what, e.what())});
  }
  return true;
}

void StepRunner::OnWorkerFinished(quint64 step, const WorkEnd& end) {
  if (!busy_ || step != step_) return;  // a cancelled step's worker: dropped
  if (cancelling_) {
    // It has stopped: what it read may change again. What it found is dropped.
    Finish(Outcome::Failure(Ending::kCancelled));
    return;
  }
  {
    const std::lock_guard lock(channel_->mutex);
    channel_->runner = nullptr;  // every message it gave is queued already
  }
  outcome_ = end.outcome;
  workEnded_ = true;
  // Messages the worker gave are queued ahead of this; they are taken first.
  QMetaObject::invokeMethod(
      this,
      [this, step, thrown = end.thrown] {
        if (!busy_ || step != step_) return;
        thrown_ = thrown;
        ShowNextBox();
        FinishWhenRead();
      },
      Qt::QueuedConnection);
}

void StepRunner::Enqueue(quint64 step, const QString& text) {
  if (!busy_ || step != step_) return;
  messages_.append(text);
}

// After the work: its messages in one box, then what it threw in another;
// the progress dialog steps aside meanwhile, so that it never covers a box.
void StepRunner::ShowNextBox() {
  if (boxOpen_ || !workEnded_) return;
  if (messages_.isEmpty() && thrown_.isEmpty()) return;
  boxOpen_ = true;
  UpdateProgress();
  QPointer<StepRunner> self(this);
  const quint64 step = step_;
  auto closed = [self, step] {
    if (!self || !self->busy_ || step != self->step_) return;
    self->boxOpen_ = false;
    self->UpdateProgress();
    self->ShowNextBox();
    self->FinishWhenRead();
  };
  QWidget* parent = messageParent_ ? messageParent_.data() : guarded_.data();
  if (!messages_.isEmpty()) {
    interaction_.ShowMessages(parent, std::exchange(messages_, {}), closed);
  } else {
    interaction_.ShowError(parent, std::exchange(thrown_, {}), closed);
  }
}

void StepRunner::FinishWhenRead() {
  if (busy_ && workEnded_ && !boxOpen_ && messages_.isEmpty() && thrown_.isEmpty()) Finish(outcome_);
}

void StepRunner::Cancel() {
  if (!busy_ || cancelling_) return;
  channel_->feedback.Cancel();
  {
    const std::lock_guard lock(channel_->mutex);
    channel_->runner = nullptr;
  }
  if (cancelEnd_ == CancelEnd::kOnceStopped && !workEnded_) {
    // Its messages are dropped; the window stays held until the worker,
    // which stops at its next check, has ended.
    cancelling_ = true;
    messages_.clear();
    UpdateProgress();
    return;
  }
  if (watcher_) {
    watcher_->disconnect(this);
    watcher_->deleteLater();
    watcher_ = nullptr;
  }
  Finish(Outcome::Failure(Ending::kCancelled));
}

void StepRunner::Finish(const Outcome& outcome) {
  Then then = std::move(then_);
  then_ = nullptr;
  busy_ = false;
  cancelling_ = false;
  ++step_;  // nothing of this step is taken from now on
  channel_.reset();
  messages_.clear();
  thrown_.clear();
  delay_->stop();
  progressDue_ = false;
  UpdateProgress();
  qApp->removeEventFilter(this);
  if (then) then(outcome);
  // The end may have started the next step at once.
  if (!busy_) emit StepFinished();
}

void StepRunner::UpdateProgress() {
  const bool show = busy_ && progressDue_ && !boxOpen_;
  if (!show) {
    fractionTimer_->stop();
    if (progress_) progress_->hide();
    return;
  }
  if (!progress_) {
    progress_ = new QProgressDialog(guarded_);
    progress_->setWindowTitle("varo");
    progress_->setCancelButtonText(tr("取消"));
    progress_->setRange(0, 0);  // until the work reports a fraction, the bar only shows it is alive
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setWindowModality(Qt::NonModal);
    // The dialog would show itself on a timer of its own; it shows when this
    // runner says so, and no other time.
    progress_->reset();
    connect(progress_, &QProgressDialog::canceled, this, &StepRunner::Cancel);
  }
  // While a cancel waits for the worker the button stays: pressed again, it
  // does nothing more.
  progress_->setLabelText(what_ + (cancelling_ ? tr("……正在取消") : QString("……")));

  ShowFraction();
  progress_->show();
  progress_->raise();
  fractionTimer_->start();
}

// A work that reports no fraction keeps the busy bar.
void StepRunner::ShowFraction() {
  if (!progress_ || !channel_) return;
  const double fraction = channel_->fraction.load(std::memory_order_relaxed);
  if (!std::isfinite(fraction)) {
    progress_->setRange(0, 0);
    return;
  }
  progress_->setRange(0, kBarSteps);
  progress_->setValue(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * kBarSteps)));
}

// Input to the guarded window is dropped while a step runs; the progress
// dialog and the message boxes are windows of their own and get theirs. A
// request to close the guarded window gets through: the window asks what to
// do with the running step.
bool StepRunner::eventFilter(QObject* watched, QEvent* event) {
  if (!busy_ || !IsUserInput(event->type())) return false;
  const auto* widget = qobject_cast<QWidget*>(watched);
  // A shortcut of a menu or toolbar action goes to the action itself.
  if (!widget) return event->type() == QEvent::Shortcut;
  if (!guarded_ || widget->window() != guarded_) return false;
  // Escape on the busy window does what the dialog's button does, wherever
  // the keyboard was when the dialog came up. (The key comes first as a
  // shortcut override, which held back means the press never follows.)
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
  if (key && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && ProgressVisible()) Cancel();
  return true;
}

}  // namespace varo::shell
