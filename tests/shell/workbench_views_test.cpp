// SPDX-License-Identifier: Apache-2.0
// The views of the workbench as a surveyor uses them: the result tables at
// their full height under the page's one scroll bar, filtered and searched
// by point name.
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "app/navigation.h"
#include "shell_test_support.h"
#include "test_classes.h"

namespace {

using namespace varo;
using namespace varo::shell;
using namespace varo::shell::test;

const QString kTraverse = QString(VARO_EXAMPLES_DIR) + "/导线网.txt";

// Whether the widget took the wheel turned over its centre; one it leaves
// goes on to its parents (for an event from the window system).
bool WheelTaken(QWidget& widget, int delta) {
  const QPointF at = QRectF(widget.rect()).center();
  QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  event.ignore();
  QApplication::sendEvent(&widget, &event);
  return event.isAccepted();
}

class WorkbenchViewsTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ScriptedInteraction> interaction_;
  std::unique_ptr<MainWindow> main_;

  AdjustmentWindow* Adjusted() {
    AdjustmentWindow* window = main_->NewAdjustmentWindow();
    interaction_->openAnswers = {kTraverse};
    for (int item : {kReadPlanar, kApproxCoordinates, kAdjustPlanar}) {
      ClickItem(*window, item);
      if (!Settled(*main_)) return nullptr;
    }
    return window;
  }

 private slots:
  void init() { QVERIFY(OpenMainWindow(interaction_, main_)); }
  void cleanup() { QVERIFY(CloseMainWindow(interaction_, main_)); }

  // Every table stands at its full height: none scrolls in its own frame,
  // and the wheel over a table moves the page.
  void tablesScrollWithThePage() {
    AdjustmentWindow* window = Adjusted();
    QVERIFY(window != nullptr);
    ResultsView& results = window->Results();
    int tables = 0;
    for (const ResultsView::Table table : {ResultsView::kAdjustedTable, ResultsView::kPointTable,
                                           ResultsView::kDistanceTable, ResultsView::kChecksTable}) {
      QVERIFY(results.HasTable(table));
      QTableView& view = *results.View(table);
      QTRY_VERIFY(view.isVisible());
      QCOMPARE(view.verticalScrollBar()->maximum(), 0);
      QVERIFY(view.height() >= results.Model(table)->rowCount() * view.rowHeight(0));
      ++tables;
    }
    QCOMPARE(tables, 4);
    QScrollBar& page = *results.verticalScrollBar();
    QTRY_VERIFY(page.maximum() > 0);
    QCOMPARE(page.value(), 0);
    // The table leaves the wheel to the page, which scrolls.
    QVERIFY(!WheelTaken(*results.View(ResultsView::kPointTable)->viewport(), -120));
    QVERIFY(WheelTaken(*results.viewport(), -120));
    QVERIFY(page.value() > 0);
  }

  // The filter shows in every table only the rows of the points whose names
  // hold its text, a line's by either end; Enter finds the point named.
  void filterAndFindByName() {
    AdjustmentWindow* window = Adjusted();
    QVERIFY(window != nullptr);
    ResultsView& results = window->Results();
    const TableModel& points = *results.Model(ResultsView::kPointTable);
    const TableModel& distances = *results.Model(ResultsView::kDistanceTable);
    const int allPoints = points.rowCount();
    const int allDistances = distances.rowCount();
    QVERIFY(allPoints > 3);
    results.NameFilter().setText("导1");  // typed: keyClicks knows no Chinese
    QVERIFY(points.rowCount() >= 1);
    QVERIFY(points.rowCount() < allPoints);
    for (int r = 0; r < points.rowCount(); ++r) QVERIFY(points.CellText(r, 0).contains("导1"));
    QVERIFY(distances.rowCount() >= 2);
    QVERIFY(distances.rowCount() < allDistances);
    for (int r = 0; r < distances.rowCount(); ++r)
      QVERIFY(distances.CellText(r, 0).contains("导1") || distances.CellText(r, 1).contains("导1"));
    // Each table fits the rows it shows.
    QTableView& view = *results.View(ResultsView::kPointTable);
    QVERIFY(view.height() < (points.rowCount() + 3) * view.rowHeight(0));

    results.NameFilter().clear();
    QCOMPARE(points.rowCount(), allPoints);
    QCOMPARE(distances.rowCount(), allDistances);
    // Enter finds: the first table that lists the point selects its row.
    results.NameFilter().setText("导3");
    QTest::keyClick(&results.NameFilter(), Qt::Key_Return);
    QTableView& adjusted = *results.View(ResultsView::kAdjustedTable);
    QVERIFY(adjusted.currentIndex().isValid());
    QCOMPARE(results.Model(ResultsView::kAdjustedTable)->CellText(adjusted.currentIndex().row(), 0), "导3");
    QVERIFY(!results.FindName("无此点"));
  }
};

}  // namespace

QObject* NewWorkbenchViewsTest() { return new WorkbenchViewsTest; }

#include "workbench_views_test.moc"
