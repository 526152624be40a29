// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runs the computing part of one workflow step on a worker, so that every
// window keeps painting while a large network is read, adjusted or reported.
// While the step runs, the user's input to the guarded window is held back;
// after a moment a progress dialog says what is being done and offers to
// cancel it. The step's messages come to the GUI thread in the order the
// step gave them and are gathered there; once the worker has finished they
// are shown together in one modal box (a step may give thousands, and a box
// for each would hold the user for as many presses), without an event loop
// of its own. The step's end runs on the GUI thread once they have been read.
//
// Each step has a feedback object of its own (core/feedback.h): a cancel
// sets it, and the work stops at its next check; the fraction the work
// reports fills the dialog's bar (a busy bar while it reports none).
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/feedback.h"
#include "core/message_sink.h"
#include "core/outcome.h"

class QProgressDialog;
class QTimer;
class QWidget;

namespace varo::shell {

class Interaction;

class StepRunner : public QObject {
  Q_OBJECT

 public:
  // The computing part, on the worker: it must touch nothing of a window,
  // and asks the feedback given whether to stop.
  using Work = std::function<Outcome(MessageSink& messages, const Feedback& feedback)>;
  // The step's end, on the GUI thread, with the work's outcome: kCancelled
  // when the user stopped it, kOutOfMemory or kFailed when the work threw
  // (the user has been told).
  using Then = std::function<void(const Outcome& outcome)>;

  // How a cancel ends a step: at once, its worker left to stop on a copy
  // nobody looks at; or once its worker has stopped, for work that reads
  // what the window still holds (its own network), which no step may
  // change before then.
  enum class CancelEnd { kAtOnce, kOnceStopped };

  // guarded: the top-level window whose input is held back while a step runs.
  StepRunner(QWidget* guarded, Interaction& interaction, QObject* parent = nullptr);
  // A step still running is cancelled and left to end on its own; its end
  // never comes.
  ~StepRunner() override;

  // Starts work on a worker and returns at once; false, and nothing runs,
  // while another step runs. The step's messages are shown over
  // messageParent.
  bool Start(const QString& what, QWidget* messageParent, Work work, Then then,
             CancelEnd cancelEnd = CancelEnd::kAtOnce);
  bool Busy() const { return busy_; }
  // What the running step does.
  QString Running() const { return what_; }
  // Stops the running step: its feedback is cancelled, and its end comes
  // with kCancelled, at once or once its worker has stopped (CancelEnd);
  // whatever its worker still does is dropped when it ends.
  void Cancel();

  // How long a step runs before the progress dialog shows.
  void SetProgressDelay(int milliseconds);
  bool ProgressVisible() const;
  // Whether the progress dialog is still to show for the running step.
  bool ProgressScheduled() const;

  // Workers of the program still running, those of cancelled steps included.
  static int RunningWorkers();

 signals:
  // Around each step, for the status bar.
  void StepStarted(const QString& what);
  void StepFinished();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Channel;
  struct WorkEnd;

  void OnWorkerFinished(quint64 step, const WorkEnd& end);
  void Enqueue(quint64 step, const QString& text);
  void ShowNextBox();
  void FinishWhenRead();
  void Finish(const Outcome& outcome);
  void UpdateProgress();
  void ShowFraction();

  QPointer<QWidget> guarded_;
  Interaction& interaction_;
  QProgressDialog* progress_ = nullptr;
  QTimer* delay_;
  QTimer* fractionTimer_;  // shows the fraction the work reported, while the dialog shows
  QString what_;
  QPointer<QWidget> messageParent_;
  Then then_;
  std::shared_ptr<Channel> channel_;  // of the running step, shared with its worker
  QObject* watcher_ = nullptr;        // of the running step's worker
  quint64 step_ = 0;                  // numbers the steps, so that nothing of an older one is taken
  bool busy_ = false;
  bool progressDue_ = false;
  bool boxOpen_ = false;
  bool workEnded_ = false;
  CancelEnd cancelEnd_ = CancelEnd::kAtOnce;
  bool cancelling_ = false;  // cancelled, its end waiting for its worker to stop
  Outcome outcome_;
  QStringList messages_;  // the step's messages still to be shown, in order
  QString thrown_;        // what the work threw, shown after them in a box of its own
};

}  // namespace varo::shell
