// SPDX-License-Identifier: Apache-2.0
// A step's work on a worker: the windows keep running, the guarded window
// takes no input, a progress dialog shows after its delay, follows the
// fraction the work reports and cancels the step (the work sees it), a
// read-only step works on the window's own network, the step's messages
// come in order on the GUI thread before its end,
// an exception from the work becomes a message, and a close or a quit while
// a step runs ends neither in a hang nor in a crash.
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/network.h"
#include "scripted_interaction.h"
#include "shell/main_window.h"
#include "shell/results_view.h"
#include "shell/step_runner.h"
#include "shell_test_support.h"
#include "test_classes.h"

namespace {

using namespace varo;
using namespace varo::shell;
using namespace varo::shell::test;

const QString kPlanarExample = VARO_EXAMPLES_DIR "/导线网.txt";

QProgressDialog* VisibleProgress() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QProgressDialog*>(w); dialog && dialog->isVisible()) return dialog;
  return nullptr;
}

// What a window shows and holds, to be compared before and after a step.
struct Snapshot {
  std::string title;
  size_t stations;
  int planar;
  std::vector<int> images;
  int pointRows;

  explicit Snapshot(const AdjustmentWindow& window)
      : title(window.Document().network.title),
        stations(window.Document().network.StationCount()),
        planar(int(window.Document().planar)),
        images(FolderImages(window.NavBar(), kComputationFolder)),
        pointRows(window.Results().Model(ResultsView::kPointTable)->rowCount()) {}
  bool operator==(const Snapshot&) const = default;
};

// A step's work that changes the network it is given, then waits at the gate.
StepWork ChangingWork(const Gate& gate, std::atomic<bool>* ended = nullptr) {
  return [wait = gate.Waiter(), ended](CNetwork& network, MessageSink&, const Feedback&) {
    network.title = "changed";
    network = CNetwork();
    wait();
    if (ended) *ended = true;
    return Outcome::Success();
  };
}

class StepRunnerTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ScriptedInteraction> interaction_;
  std::unique_ptr<MainWindow> main_;

  // A window holding the planar example, read.
  AdjustmentWindow& WindowWithData() {
    AdjustmentWindow& window = *main_->NewAdjustmentWindow();
    window.ReadFile(ObservationKind::kPlanar, kPlanarExample);
    [&] { QVERIFY(Settled(*main_)); }();
    return window;
  }

 private slots:
  void init() {
    QVERIFY(OpenMainWindow(interaction_, main_));
  }

  void cleanup() { QVERIFY(CloseMainWindow(interaction_, main_)); }

  void slowStepKeepsTheGuiRunningAndHoldsBackInput() {
    QWidget window;
    auto* button = new QPushButton("x", &window);
    (new QVBoxLayout(&window))->addWidget(button);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(button, &QPushButton::clicked);
    StepRunner runner(&window, *interaction_);
    runner.SetProgressDelay(0);

    Gate gate;
    std::atomic<QThread*> workThread = nullptr;
    std::optional<Outcome> ended;
    QVERIFY(runner.Start("slow", &window,
                         [&workThread, wait = gate.Waiter()](MessageSink&, const Feedback&) {
                           workThread = QThread::currentThread();
                           wait();
                           return Outcome::Success();
                         },
                         [&](const Outcome& outcome) { ended = outcome; }));
    // The GUI thread goes on while the work waits: the progress dialog comes.
    QTRY_VERIFY(VisibleProgress() != nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.size(), 0);
    QVERIFY(!runner.Start("again", &window, [](MessageSink&, const Feedback&) { return Outcome::Success(); }, {}));
    QVERIFY(!ended);

    gate.Open();
    QTRY_VERIFY(!runner.Busy());
    QVERIFY(ended && ended->Done());
    QVERIFY(workThread.load() != nullptr && workThread.load() != qApp->thread());
    QVERIFY(VisibleProgress() == nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
  }

  // A step that ends before the progress delay never shows the dialog, then
  // or later.
  void shortStepShowsNoProgress() {
    QWidget window;
    window.show();
    StepRunner runner(&window, *interaction_);
    runner.SetProgressDelay(60 * 60 * 1000);
    Gate gate;
    QVERIFY(runner.Start("short", &window, [wait = gate.Waiter()](MessageSink&, const Feedback&) {
      wait();
      return Outcome::Success();
    }, {}));
    QVERIFY(runner.ProgressScheduled());
    QCoreApplication::processEvents();
    QVERIFY(VisibleProgress() == nullptr);
    gate.Open();
    QTRY_VERIFY(!runner.Busy());
    QVERIFY(!runner.ProgressScheduled());
    QVERIFY(VisibleProgress() == nullptr);
  }

  // The messages of the work are shown in the order given, on the GUI
  // thread, before the step ends.
  void messagesComeInOrderBeforeTheEnd() {
    QWidget window;
    StepRunner runner(&window, *interaction_);
    QStringList seenAtEnd;
    QVERIFY(runner.Start("talk", &window,
                         [](MessageSink& messages, const Feedback&) {
                           for (const char* text : {"一", "二", "三"}) messages.Show(text);
                           return Outcome::Failure(Ending::kNoRedundancy);
                         },
                         [&](const Outcome& outcome) {
                           QCOMPARE(outcome.ending, Ending::kNoRedundancy);
                           seenAtEnd = interaction_->messages;
                         }));
    QTRY_VERIFY(!runner.Busy());
    QCOMPARE(seenAtEnd, QStringList({"一", "二", "三"}));
    QVERIFY(interaction_->allOnGuiThread);
  }

  // Thousands of messages of one step (a star of 2,000 directions without
  // distances gives two for each target) come in one box, all of them, in
  // order; an error the work throws follows in a box of its own.
  void theMessagesOfAStepComeInOneBox() {
    QWidget window;
    StepRunner runner(&window, *interaction_);
    QStringList given;
    for (int i = 1; i <= 4000; ++i) given << QString("K1 到 S%1 的边没有").arg(i);
    bool ended = false;
    QVERIFY(runner.Start("平面读入", &window,
                         [given](MessageSink& messages, const Feedback&) -> Outcome {
                           for (const QString& text : given) messages.Show(text.toStdString());
                           throw std::runtime_error("坏");
                         },
                         [&](const Outcome&) { ended = true; }));
    QTRY_VERIFY(ended);
    QCOMPARE(interaction_->boxes.size(), 2);
    QCOMPARE(interaction_->boxes.first(), given);
    QCOMPARE(interaction_->boxes.last(), QStringList({"平面读入未能完成：坏"}));
  }

  // A long list shows its first lines and how many there are; the details
  // hold all of them. A short list is shown as it is.
  void aLongListOfMessagesShowsTheFirstAndTheCount() {
    QStringList texts;
    for (int i = 1; i <= 12; ++i) texts << QString("第%1条").arg(i);
    const MessageList many = ListMessages(texts);
    QVERIFY(many.text.startsWith("第1条\n第2条\n"));
    QVERIFY(many.text.contains("第10条"));
    QVERIFY(!many.text.contains("第11条"));
    QVERIFY(many.text.endsWith("共 12 条消息，全部见详细信息。"));
    QCOMPARE(many.details, texts.join('\n'));
    const MessageList few = ListMessages(texts.first(2));
    QCOMPARE(few.text, QString("第1条\n第2条"));
    QVERIFY(few.details.isEmpty());
  }

  // A window whose step has given thousands of messages still closes while
  // the step runs: no box stands in the way, and none shows afterwards.
  void closeWhileAStepGivesManyMessages() {
    AdjustmentWindow& window = WindowWithData();
    interaction_->boxes.clear();
    Gate gate;
    std::atomic<bool> told = false;
    std::vector<Ending> ends;
    window.RunStep(
        "平面读入",
        [wait = gate.Waiter(), &told](CNetwork&, MessageSink& messages, const Feedback&) {
          for (int i = 0; i < 4000; ++i) messages.Show("K1 到 S 的边没有");
          told = true;
          wait();
          return Outcome::Success();
        },
        [&](const Outcome& o) { ends.push_back(o.ending); });
    QTRY_VERIFY(told);
    QCoreApplication::processEvents();
    QVERIFY(interaction_->boxes.isEmpty());
    interaction_->confirmAnswers = {true};
    window.parentWidget()->close();
    QCOMPARE(ends, std::vector<Ending>{Ending::kCancelled});
    QTRY_COMPARE(main_->AdjustmentWindows().size(), 0);
    gate.Open();
    QVERIFY(WorkersEnded());
    QCoreApplication::processEvents();
    QVERIFY(interaction_->boxes.isEmpty());
  }

  // Cancel in the progress dialog: the window holds what it held before the
  // step, at once and after the worker has ended.
  void cancelLeavesTheWindowAsItWas() {
    AdjustmentWindow& window = WindowWithData();
    const Snapshot before(window);
    main_->Runner().SetProgressDelay(0);
    Gate gate;
    std::atomic<bool> workEnded = false;
    std::vector<Ending> ends;
    window.RunStep("平面解算", ChangingWork(gate, &workEnded), [&](const Outcome& o) { ends.push_back(o.ending); });
    QTRY_VERIFY(VisibleProgress() != nullptr);
    auto* cancel = VisibleProgress()->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QString("取消"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(ends, std::vector<Ending>{Ending::kCancelled});
    QVERIFY(!main_->Runner().Busy());
    QVERIFY(Snapshot(window) == before);
    QVERIFY(VisibleProgress() == nullptr);

    gate.Open();
    QVERIFY(WorkersEnded());
    QVERIFY(workEnded);
    QCoreApplication::processEvents();
    QCOMPARE(ends.size(), size_t(1));
    QVERIFY(Snapshot(window) == before);
    // The window works on: its next step runs.
    window.Click(kComputationFolder, kApproxCoordinates);
    QVERIFY(Settled(*main_));
    QCOMPARE(int(window.Document().planar), int(TrackState::kApproximated));
  }

  // The dialog's 取消 reaches the work: its feedback is cancelled, and work
  // that asks it stops by itself (no gate lets it go).
  void cancelReachesTheWork() {
    QWidget window;
    window.show();
    StepRunner runner(&window, *interaction_);
    runner.SetProgressDelay(0);
    std::atomic<bool> started = false;
    std::atomic<bool> sawCancel = false;
    std::vector<Ending> ends;
    QVERIFY(runner.Start(
        "平面解算", &window,
        [&started, &sawCancel](MessageSink&, const Feedback& feedback) {
          started = true;
          while (!feedback.IsCancelled()) QThread::msleep(1);
          sawCancel = true;
          return Outcome::Success();
        },
        [&](const Outcome& o) { ends.push_back(o.ending); }));
    QTRY_VERIFY(started && VisibleProgress() != nullptr);
    QTest::mouseClick(VisibleProgress()->findChild<QPushButton*>(), Qt::LeftButton);
    QCOMPARE(ends, std::vector<Ending>{Ending::kCancelled});
    QVERIFY(WorkersEnded());
    QVERIFY(sawCancel);
  }

  // A fraction the work reports fills the bar; before it, the bar is busy.
  void theBarFollowsTheFractionReported() {
    QWidget window;
    window.show();
    StepRunner runner(&window, *interaction_);
    runner.SetProgressDelay(0);
    Gate reported;
    Gate gate;
    QVERIFY(runner.Start("平面读入", &window,
                         [first = reported.Waiter(), wait = gate.Waiter()](MessageSink&, const Feedback& feedback) {
                           first();
                           feedback.Report({.fraction = 0.25});
                           wait();
                           return Outcome::Success();
                         },
                         {}));
    QTRY_VERIFY(VisibleProgress() != nullptr);
    QCOMPARE(VisibleProgress()->maximum(), 0);
    reported.Open();
    QTRY_COMPARE(VisibleProgress()->maximum(), 1000);
    QCOMPARE(VisibleProgress()->value(), 250);
    gate.Open();
    QTRY_VERIFY(!runner.Busy());
  }

  // A read-only step (an export) works on the window's own network, not a
  // copy; a cancel ends it only once its worker has stopped, the window
  // held until then and as it was after.
  void aReadOnlyStepReadsTheWindowsNetworkAndACancelWaitsForIt() {
    AdjustmentWindow& window = WindowWithData();
    const Snapshot before(window);
    main_->Runner().SetProgressDelay(0);
    Gate gate;
    std::atomic<const CNetwork*> read = nullptr;
    std::atomic<bool> sawCancel = false;
    std::vector<Ending> ends;
    window.RunReadOnlyStep(
        "网页输出",
        [&read, &sawCancel, wait = gate.Waiter()](const CNetwork& network, MessageSink&, const Feedback& feedback) {
          read = &network;
          while (!feedback.IsCancelled()) QThread::msleep(1);
          sawCancel = true;
          wait();
          return Outcome::Success();
        },
        [&](const Outcome& o) { ends.push_back(o.ending); });
    QTRY_VERIFY(VisibleProgress() != nullptr && read.load() != nullptr);
    QCOMPARE(read.load(), &window.Document().network);
    QTest::mouseClick(VisibleProgress()->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY(sawCancel);
    QCoreApplication::processEvents();
    QVERIFY(ends.empty());
    QVERIFY(main_->Runner().Busy());
    QVERIFY(window.StepRunning());
    gate.Open();
    QTRY_COMPARE(ends, std::vector<Ending>{Ending::kCancelled});
    QVERIFY(!main_->Runner().Busy());
    QVERIFY(Snapshot(window) == before);
  }

  // A window closed while its read-only step runs goes at once; the worker
  // keeps the network it reads until it has stopped, and its end, for a
  // window that is gone, is dropped.
  void closeWhileAReadOnlyStepRunsLeavesTheWorkerItsNetwork() {
    AdjustmentWindow& window = WindowWithData();
    const size_t stations = window.Document().network.StationCount();
    QVERIFY(stations > 0);
    Gate gate;
    std::atomic<bool> sawCancel = false;
    std::atomic<size_t> readAfterClose = 0;
    std::vector<Ending> ends;
    window.RunReadOnlyStep(
        "网页输出",
        [&sawCancel, &readAfterClose, wait = gate.Waiter()](const CNetwork& network, MessageSink&,
                                                            const Feedback& feedback) {
          while (!feedback.IsCancelled()) QThread::msleep(1);
          sawCancel = true;
          wait();
          size_t count = 0;
          for (const CStation& s : network.Stations()) count += s.name.empty() ? 0 : 1;
          readAfterClose = count;
          return Outcome::Success();
        },
        [&](const Outcome& o) { ends.push_back(o.ending); });
    interaction_->confirmAnswers = {true};
    window.parentWidget()->close();
    QTRY_COMPARE(main_->AdjustmentWindows().size(), 0);
    QTRY_VERIFY(sawCancel);
    QVERIFY(main_->Runner().Busy());
    gate.Open();
    QVERIFY(Settled(*main_));
    QVERIFY(WorkersEnded());
    QCOMPARE(readAfterClose.load(), stations);
    QVERIFY(ends.empty());
  }

  // Escape on the busy window stops the step as the dialog's button does:
  // the keyboard may still be there when the dialog comes up.
  void escapeOnTheBusyWindowCancels() {
    AdjustmentWindow& window = WindowWithData();
    const Snapshot before(window);
    main_->Runner().SetProgressDelay(0);
    Gate gate;
    std::vector<Ending> ends;
    window.RunStep("平面解算", ChangingWork(gate), [&](const Outcome& o) { ends.push_back(o.ending); });
    QTRY_VERIFY(VisibleProgress() != nullptr);
    QTest::keyClick(&window, Qt::Key_A);  // other keys stay held back
    QVERIFY(ends.empty());
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(ends, std::vector<Ending>{Ending::kCancelled});
    QVERIFY(Snapshot(window) == before);
    gate.Open();
    QVERIFY(WorkersEnded());
  }

  // Whatever the work throws becomes a message and an outcome; the window
  // keeps what it held.
  void anExceptionFromAStepBecomesAMessage_data() {
    QTest::addColumn<int>("thrown");
    QTest::addColumn<int>("ending");
    QTest::addColumn<QString>("message");
    QTest::newRow("out of memory") << 0 << int(Ending::kOutOfMemory) << "内存不足：读入";
    QTest::newRow("no thread to be had") << 1 << int(Ending::kFailed) << "读入未能完成：线程: Resource temporarily unavailable";
    QTest::newRow("anything else") << 2 << int(Ending::kFailed) << "读入未能完成：坏了";
    QTest::newRow("not even an exception") << 3 << int(Ending::kFailed) << "读入未能完成：?";
  }

  void anExceptionFromAStepBecomesAMessage() {
    QFETCH(int, thrown);
    QFETCH(int, ending);
    QFETCH(QString, message);
    AdjustmentWindow& window = WindowWithData();
    const Snapshot before(window);
    interaction_->messages.clear();
    std::vector<Ending> ends;
    window.RunStep(
        "读入",
        [thrown](CNetwork& network, MessageSink&, const Feedback&) -> Outcome {
          network = CNetwork();
          switch (thrown) {
            case 0:
              throw std::bad_alloc();
            case 1:
              throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "线程");
            case 2:
              throw std::runtime_error("坏了");
            default:
              throw 17;
          }
        },
        [&](const Outcome& o) { ends.push_back(o.ending); });
    QVERIFY(Settled(*main_));
    QCOMPARE(ends, std::vector<Ending>{Ending(ending)});
    QCOMPARE(interaction_->errors.size(), 1);
    QCOMPARE(interaction_->errors.first(), message);
    QVERIFY(Snapshot(window) == before);
  }

  // Closing a window whose step runs asks; No keeps both, Yes cancels the
  // step and closes the window at once.
  void closeWhileAStepRunsCancelsItWhenAsked() {
    AdjustmentWindow& window = WindowWithData();
    Gate gate;
    std::vector<Ending> ends;
    window.RunStep("平面解算", ChangingWork(gate), [&](const Outcome& o) { ends.push_back(o.ending); });
    interaction_->confirmAnswers = {false, true};
    window.parentWidget()->close();
    QCOMPARE(interaction_->questions, QStringList({"“平面解算”尚未完成。关闭窗口将取消它，是否关闭?"}));
    QVERIFY(main_->Runner().Busy());
    QVERIFY(ends.empty());
    QCOMPARE(main_->AdjustmentWindows().size(), 1);

    window.parentWidget()->close();
    QCOMPARE(interaction_->questions.size(), 2);  // no second question about the data
    QCOMPARE(ends, std::vector<Ending>{Ending::kCancelled});
    QVERIFY(!main_->Runner().Busy());
    QTRY_COMPARE(main_->AdjustmentWindows().size(), 0);
    gate.Open();
    QVERIFY(WorkersEnded());
  }

  // A quit while a step runs says so, cancels the step and closes.
  void quitWhileAStepRunsCancelsIt() {
    AdjustmentWindow& window = WindowWithData();
    Gate gate;
    std::vector<Ending> ends;
    window.RunStep("平面解算", ChangingWork(gate), [&](const Outcome& o) { ends.push_back(o.ending); });
    interaction_->confirmAnswers = {true};
    QVERIFY(main_->close());
    QCOMPARE(interaction_->questions, QStringList({"“平面解算”尚未完成。退出将取消它，真的要退出么?"}));
    QCOMPARE(ends, std::vector<Ending>{Ending::kCancelled});
    QVERIFY(!main_->Runner().Busy());
    QTRY_COMPARE(main_->AdjustmentWindows().size(), 0);
    // The worker still runs; the program could end now without waiting for it.
    QCOMPARE(StepRunner::RunningWorkers(), 1);
    gate.Open();
    QVERIFY(WorkersEnded());
  }
};

}  // namespace

QObject* NewStepRunnerTest() { return new StepRunnerTest; }

#include "step_runner_test.moc"
