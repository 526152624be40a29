#pragma once
// Runs one workflow step off the GUI thread, so that every window keeps
// painting while a large network is read, adjusted or reported. While the
// step runs, the user's input to the main window is held back; after a
// moment a progress dialog says what is being done. The step's own dialogs
// and messages come to the GUI thread (see gui_thread.h) and stay modal.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QProgressDialog;
class QTimer;
class QWidget;

namespace varo::shell {

class StepRunner : public QObject {
  Q_OBJECT

 public:
  // guarded: the top-level window whose input is held back while a step runs.
  explicit StepRunner(QWidget* guarded, QObject* parent = nullptr);
  ~StepRunner() override;

  // Returns when the step has finished. The step must not throw; a step
  // that runs while another runs is refused (false).
  bool Run(const QString& what, const std::function<void()>& step);
  bool Busy() const { return busy_; }

 signals:
  // Around each step, for the status bar.
  void StepStarted(const QString& what);
  void StepFinished();

 public:

  // Hides the progress dialog while the step asks or tells the user
  // something, so that the dialog never covers a question.
  class Pause {
   public:
    explicit Pause(StepRunner* runner);
    ~Pause();
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

   private:
    StepRunner* runner_;
  };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowProgress();

  QPointer<QWidget> guarded_;
  QProgressDialog* progress_ = nullptr;
  QTimer* delay_;
  QString what_;
  bool busy_ = false;
  int paused_ = 0;
};

}  // namespace varo::shell
