// A step off the GUI thread: the windows keep running, the guarded window
// takes no input, a progress dialog shows after a moment, and one step runs
// at a time.
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/step_runner.h"
#include "test_classes.h"

namespace {

using varo::shell::StepRunner;

bool ProgressShown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QProgressDialog*>(w) && w->isVisible()) return true;
  return false;
}

class StepRunnerTest : public QObject {
  Q_OBJECT

 private slots:
  void slowStepKeepsTheGuiRunningAndHoldsBackInput() {
    QWidget window;
    auto* button = new QPushButton("x", &window);
    (new QVBoxLayout(&window))->addWidget(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(button, &QPushButton::clicked);
    StepRunner runner(&window);

    bool looked = false, progressDuringStep = false, nestedRefused = false;
    QThread* stepThread = nullptr;
    QTimer::singleShot(900, &window, [&] {
      looked = true;
      progressDuringStep = ProgressShown();
      QTest::mouseClick(button, Qt::LeftButton);
      nestedRefused = !runner.Run("again", [] {});
    });
    QVERIFY(runner.Run("slow", [&] {
      stepThread = QThread::currentThread();
      QThread::msleep(1400);
    }));
    QVERIFY(looked);  // the GUI thread ran its timer during the step
    QVERIFY(stepThread != qApp->thread());
    QVERIFY(progressDuringStep);
    QVERIFY(nestedRefused);
    QCOMPARE(clicks.size(), 0);
    QVERIFY(!ProgressShown());
    QVERIFY(!runner.Busy());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
  }

  void shortStepShowsNoProgress() {
    QWidget window;
    window.show();
    StepRunner runner(&window);
    bool seen = false;
    QVERIFY(runner.Run("short", [] { QThread::msleep(50); }));
    QTimer::singleShot(0, [&] { seen = ProgressShown(); });
    QTest::qWait(20);
    QVERIFY(!seen);
  }
};

}  // namespace

QObject* NewStepRunnerTest() { return new StepRunnerTest; }

#include "step_runner_test.moc"
