// SPDX-License-Identifier: Apache-2.0
// The plot in an adjustment window: shown once approximate coordinates
// exist, zoomed and panned by toolbar, wheel and middle button, the station
// under the mouse named, the caption, printing to PDF, the plot saved as a
// file, and the calculator and editor commands.
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "../plot/recording_device.h"
#include "app/dispatcher.h"
#include "core/number_text.h"
#include "plot/plot_painter.h"
#include "shell/desktop_programs.h"
#include "shell/plot_pane.h"
#include "shell/table_printing.h"
#include "shell_test_support.h"
#include "test_classes.h"

namespace {

using namespace varo;
using namespace varo::shell;
using namespace varo::shell::test;

// Simulated clicks, toolbar actions and sent mouse and wheel events drive real adjustment windows,
// and the tests then check the view's numbers, grabbed pixels and written files. Qt Test calls
// init and cleanup around each test function, which gives it a main window and a
// ScriptedInteraction of its own. Tests that need a drawable network get it from Approximated,
// which reads the example and computes its coordinates. Dialog answers have to be queued before
// the click that asks for them. Click waits for the step it starts, while Press only triggers the
// action.
const QString kPlanarExample = VARO_EXAMPLES_DIR "/导线网.txt";

// The toolbar's buttons in their order (separators between them).
enum Tool { kTables, kGraph, kZoomIn, kZoomOut, kRestore, kCalculator, kEditor };

// A file that cannot be opened reads as empty, so a PDF that was not written counts 0 pages and
// fails its check.
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pages of a PDF that Qt wrote: one page object each.
int PdfPages(const QByteArray& pdf) { return int(pdf.count("/Type /Page\n")); }

void Wheel(QWidget& widget, int delta, Qt::MouseButtons buttons = Qt::NoButton, std::optional<QPointF> where = {}) {
  const QPointF at = where.value_or(QPointF(widget.width() / 2.0, widget.height() / 2.0));
  QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), buttons, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(&widget, &event);
}

// The button is the one that changed and held is the state after the event. A press therefore
// lists its button in both, a release has it gone from held, and a move changes none.
void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

// Two moves, not one, so that adding the whole offset from the press at each move would show. From
// (100,100) to (130,80) the midpoint is (115,90), and such a sum would be (45,-30) instead of
// (30,-20).
void Drag(QWidget& widget, QPoint from, QPoint to) {
  Mouse(widget, QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
  Mouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::MiddleButton);
  Mouse(widget, QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton);
  Mouse(widget, QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
}

class PlotWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ScriptedInteraction> interaction_;
  // Built on *interaction_, so it has to go first: it is declared after it, and CloseMainWindow
  // resets the two in that order.
  std::unique_ptr<MainWindow> main_;
  QTemporaryDir dir_;

  // Clicks an item of the navigation bar and returns once the main window is idle. A failed
  // QVERIFY in here leaves only this helper: the failure is recorded, but the calling test goes
  // on.
  void Click(AdjustmentWindow& window, int item) {
    ClickItem(window, item);
    QVERIFY(Settled(*main_));
  }
  // Separators are actions too, so they are dropped first; only then does a Tool value match a
  // button's position.
  static void Press(AdjustmentWindow& window, Tool tool) {
    QList<QAction*> buttons;
    for (QAction* action : window.Tools().actions())
      if (!action->isSeparator()) buttons << action;
    buttons[tool]->trigger();
  }
  // The widget and the document's mode must agree on the plot, so the negated form holds as soon
  // as either says no.
  static bool PlotShown(AdjustmentWindow& window) { return window.Plot().isVisible() && window.Document().plotMode; }
  // Replaces the queued open answers with the example, which the read takes. Approximate
  // coordinates need the network read before them, hence the order of the clicks. The window comes
  // back in the view these steps leave it in, so tests of the plot press kGraph next.
  AdjustmentWindow& Approximated() {
    AdjustmentWindow& window = *main_->NewAdjustmentWindow();
    interaction_->openAnswers = {kPlanarExample};
    Click(window, kReadPlanar);
    Click(window, kApproxCoordinates);
    return window;
  }

 private slots:
  // Also runs before each data row, so no row of zoomWheelAndPan sees the view another row left.
  void init() { QVERIFY(OpenMainWindow(interaction_, main_)); }
  void cleanup() { QVERIFY(CloseMainWindow(interaction_, main_)); }

  // Presses the graph button in three states: no data, data read, coordinates approximated. Only
  // the last one switches to the plot. The navigation bar's kPlot must then do the same from the
  // tables.
  void plotShowsOnceApproximateCoordinatesExist() {
    AdjustmentWindow& window = *main_->NewAdjustmentWindow();
    QCOMPARE(qobject_cast<QMdiSubWindow*>(window.parentWidget())->windowTitle(), QString("varo1"));
    Press(window, kGraph);
    QVERIFY(!PlotShown(window));
    interaction_->openAnswers = {kPlanarExample};
    Click(window, kReadPlanar);
    // The caption is the data file's title.
    QCOMPARE(qobject_cast<QMdiSubWindow*>(window.parentWidget())->windowTitle(), QString("导线网"));
    Press(window, kGraph);
    QVERIFY(!PlotShown(window));
    Click(window, kApproxCoordinates);
    Press(window, kGraph);
    QVERIFY(PlotShown(window));
    Press(window, kTables);
    QVERIFY(!PlotShown(window));
    QVERIFY(window.Results().View(ResultsView::kPointTable)->isVisible());
    Click(window, kPlot);
    QVERIFY(PlotShown(window));
  }

  // Pixels of the plot on screen that are plainly red: the new points' dots,
  // and the flagged lines.
  static int RedPixels(AdjustmentWindow& window) {
    // The grab renders the widget there and then, so the count does not depend on a repaint having
    // happened.
    const QImage image = window.Plot().grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // The limits leave out blended edges: half red over white is about (255,128,128) and is
        // not counted.
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
      }
    return red;
  }

  // The observation the checks flag is drawn red once the adjustment ends,
  // and no longer once the window keeps the network without it.
  void flaggedObservationsAreDrawnRed() {
    AdjustmentWindow& window = *main_->NewAdjustmentWindow();
    interaction_->openAnswers = {QString(VARO_TEST_DATA_DIR) + "/cli/导线网-粗差.txt"};
    Click(window, kReadPlanar);
    Click(window, kApproxCoordinates);
    Click(window, kPlot);
    // Nothing is flagged before the adjustment, so the red counted now comes from the dots alone
    // and is the baseline for the lines.
    QVERIFY(window.Plot().Drawn()->Flagged().empty());
    const int dotsOnly = RedPixels(window);
    Click(window, kAdjustPlanar);
    Click(window, kPlot);
    // Used only up to the next step; after the snooping Drawn is asked again, so no pointer is
    // kept across a change of the network.
    const plot::NetworkPlot* drawn = window.Plot().Drawn();
    QVERIFY(!drawn->Flagged().empty());
    const CNetwork& network = window.Document().network;
    // A plot line holds station indexes, so the names are looked up first. The match is directed:
    // a line from 导1 to GPS01 would not count.
    const uint32_t from = uint32_t(network.FindStation("GPS01")->index);
    const uint32_t to = uint32_t(network.FindStation("导1")->index);
    const bool named = std::any_of(drawn->Flagged().begin(), drawn->Flagged().end(),
                                   [&](const plot::PlotLine& line) { return line.from == from && line.to == to; });
    QVERIFY(named);
    const int withLines = RedPixels(window);
    // Exact counts depend on the rendering, so the checks are ratios. With 100 red pixels before,
    // at least 301 are needed here, and the last check then wants fewer than 150.
    QVERIFY2(withLines > 3 * dotsOnly, qPrintable(QString("%1 red pixels, %2 before").arg(withLines).arg(dotsOnly)));
    interaction_->confirmAnswers = {true};
    // The snooping item is in the output folder, which is opened first so that the click can land
    // on the item.
    ClickFolder(window, kOutputFolder);
    ClickItem(window, kSnooping);
    QVERIFY(Settled(*main_));
    QVERIFY(window.Plot().Drawn()->Flagged().empty());
    QVERIFY(RedPixels(window) < withLines / 2);
  }

  // In a new window every toolbar button but the two that start programs
  // does nothing: no dialog, no message, no plot, no zoom.
  void toolbarOfANewWindowDoesNothing() {
    AdjustmentWindow& window = *main_->NewAdjustmentWindow();
    for (QAction* action : window.Tools().actions())
      if (!action->isSeparator() && action->text() != "计算" && action->text() != "编辑") action->trigger();
    window.SavePlot();
    QVERIFY(interaction_->saveDialogs.isEmpty());
    QCOMPARE(interaction_->openDialogs, 0);
    QVERIFY(interaction_->messages.isEmpty());
    QVERIFY(!PlotShown(window));
    QCOMPARE(window.Plot().View().zoom, 0);
  }

  // Zoom, wheel and pan, each case from a restored plot: what it does to
  // the view's zoom and pan.
  void zoomWheelAndPan_data() {
    QTest::addColumn<std::function<void(AdjustmentWindow&)>>("act");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("pan");
    using Act = std::function<void(AdjustmentWindow&)>;
    QTest::newRow("zoom in") << Act([](AdjustmentWindow& w) { Press(w, kZoomIn); }) << -40 << QPoint();
    QTest::newRow("zoom out twice") << Act([](AdjustmentWindow& w) {
      Press(w, kZoomOut);
      Press(w, kZoomOut);
    }) << 80 << QPoint();
    QTest::newRow("wheel while panning") << Act([](AdjustmentWindow& w) {
      Mouse(w.Plot(), QEvent::MouseButtonPress, QPoint(10, 10), Qt::MiddleButton, Qt::MiddleButton);
      Wheel(w.Plot(), 120, Qt::MiddleButton);
      Mouse(w.Plot(), QEvent::MouseButtonRelease, QPoint(10, 10), Qt::MiddleButton, Qt::NoButton);
    }) << 0 << QPoint();
    QTest::newRow("drag pans") << Act([](AdjustmentWindow& w) {
      Drag(w.Plot(), {100, 100}, {130, 80});
    }) << 0 << QPoint(30, -20);
    QTest::newRow("drags add up") << Act([](AdjustmentWindow& w) {
      Drag(w.Plot(), {100, 100}, {130, 80});
      Drag(w.Plot(), {50, 50}, {60, 60});
    }) << 0 << QPoint(40, -10);
    QTest::newRow("restore, then a drag starts from no pan") << Act([](AdjustmentWindow& w) {
      Press(w, kZoomIn);
      Drag(w.Plot(), {100, 100}, {130, 80});
      Press(w, kRestore);
      Drag(w.Plot(), {10, 10}, {20, 25});
    }) << 0 << QPoint(10, 15);
    QTest::newRow("kept while the tables show") << Act([](AdjustmentWindow& w) {
      Press(w, kZoomIn);
      Drag(w.Plot(), {100, 100}, {90, 95});
      Press(w, kTables);
      Press(w, kZoomIn);  // in table mode: nothing
      Press(w, kGraph);
    }) << -40 << QPoint(-10, -5);
  }

  void zoomWheelAndPan() {
    QFETCH(std::function<void(AdjustmentWindow&)>, act);
    QFETCH(int, zoom);
    QFETCH(QPoint, pan);
    AdjustmentWindow& window = Approximated();
    // The zoom buttons act only in plot mode, so the plot has to be up before the row's action.
    Press(window, kGraph);
    act(window);
    QCOMPARE(window.Plot().View().zoom, zoom);
    QCOMPARE(QPoint(window.Plot().View().panX, window.Plot().View().panY), pan);
  }

  // The wheel zooms by 1.5 a notch about the cursor: the plane position
  // under it stays there, notch after notch; turned away it zooms out.
  void wheelZoomsByAFactorAboutTheCursor() {
    AdjustmentWindow& window = Approximated();
    Press(window, kGraph);
    PlotPane& pane = window.Plot();
    const auto frame = [&pane] {
      return plot::FramePlot(pane.Drawn()->Extent(), QRectF(pane.rect()), plot::PlotMedium::kScreen, pane.View());
    };
    const QPointF at(pane.width() / 4.0, pane.height() / 3.0);
    const plot::PlotFrame before = frame();
    const QPointF plane = before.PlaneAt(at);
    struct Notch {
      int delta;
      double factor;  // of the denominator since the start
    };
    for (const Notch& n :
         {Notch{-120, 1 / 1.5}, Notch{-120, 1 / 2.25}, Notch{-240, 1 / 5.0625}, Notch{360, 3.375 / 5.0625}}) {
      Wheel(pane, n.delta, Qt::NoButton, at);
      const plot::PlotFrame now = frame();
      QVERIFY2(std::fabs(now.denominator - before.denominator * n.factor) < 1.0,
               qPrintable(QString::number(now.denominator)));
      const QPointF still = now.At(plane.x(), plane.y());
      QVERIFY2(std::fabs(still.x() - at.x()) <= 1.0 && std::fabs(still.y() - at.y()) <= 1.0,
               qPrintable(QString("%1,%2").arg(still.x()).arg(still.y())));
    }
  }

  // Away from every station the status bar reads the plane position under
  // the mouse.
  void cursorPositionIsRead() {
    AdjustmentWindow& window = Approximated();
    Press(window, kGraph);
    PlotPane& pane = window.Plot();
    const QPoint at(5, 5);  // a corner no station reaches
    Mouse(pane, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    const plot::PlotFrame frame =
        plot::FramePlot(pane.Drawn()->Extent(), QRectF(pane.rect()), plot::PlotMedium::kScreen, pane.View());
    const QPointF plane = frame.PlaneAt(QPointF(at));
    QCOMPARE(main_->statusBar()->currentMessage(),
             "X=" + QString::fromStdString(Fixed3(plane.x())) + "  Y=" + QString::fromStdString(Fixed3(plane.y())));
  }

  // A station found by name stands at the centre of the plot, 300 m
  // across; a name no station has is said so.
  void stationFoundByName() {
    AdjustmentWindow& empty = *main_->NewAdjustmentWindow();
    QVERIFY(!empty.FindPoint("导5"));
    QVERIFY(main_->statusBar()->currentMessage().contains("近似坐标"));
    AdjustmentWindow& window = Approximated();
    QVERIFY(!PlotShown(window));
    QVERIFY(window.FindPoint(" 导5"));
    QVERIFY(PlotShown(window));
    PlotPane& pane = window.Plot();
    const plot::PlotFrame frame =
        plot::FramePlot(pane.Drawn()->Extent(), QRectF(pane.rect()), plot::PlotMedium::kScreen, pane.View());
    QVERIFY(std::fabs(frame.denominator - 300) < 1);
    const QPointF centre = frame.At(window.Document().network.FindStation("导5")->coord);
    QVERIFY(std::fabs(centre.x() - pane.width() / 2.0) <= 1 && std::fabs(centre.y() - pane.height() / 2.0) <= 1);
    QVERIFY(!window.FindPoint("无此点"));
    QVERIFY(main_->statusBar()->currentMessage().contains("未找到点"));
  }

  // Zooming in stops where the larger extent plus the zoom would fall below
  // 100 m: a step past it comes back.
  void zoomStopsAtItsFloor() {
    AdjustmentWindow& window = Approximated();
    Press(window, kGraph);
    const double larger = window.Plot().Drawn()->Extent().Larger();
    // A hundred steps take off at most 4000 m, so the checks below can pass only while the
    // example's larger extent is under 4140 m.
    for (int i = 0; i < 100; ++i) Press(window, kZoomIn);
    const int floor = window.Plot().View().zoom;
    QVERIFY(larger + floor >= 100);
    // Within one step of the limit: a larger extent of 530 m stops at zoom -400, which leaves 130,
    // as the next step would leave 90.
    QVERIFY(larger + floor < 140);
    Press(window, kZoomOut);
    // Presses past the floor leave no debt: the first step out shows at once.
    QCOMPARE(window.Plot().View().zoom, floor + 40);
  }

  // The pane keeps its picture between paints, yet after a zoom, a pan, a
  // new size or a new network (the adjustment) it shows what a fresh
  // painting of the network in that view shows, never the picture before.
  void keptPictureNeverShowsAStalePlot() {
    AdjustmentWindow& window = Approximated();
    Press(window, kGraph);
    QVERIFY(PlotShown(window));
    PlotPane& pane = window.Plot();
    // Paints straight onto a white image of the pane's size, past any kept picture. It reads the
    // pane's size, network and view at each call, so it follows every change made below.
    const auto fresh = [&pane] {
      QImage image(pane.size(), QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      plot::PaintNetwork(painter, QRectF(image.rect()), *pane.Drawn(), pane.View(), plot::PlotMedium::kScreen);
      return image;
    };
    // Images of different formats compare unequal, so the grab is converted to the format fresh
    // uses.
    const auto shown = [&pane] { return pane.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QImage before = shown();
    // Nothing has changed since the first grab, so this one may come from the kept picture and
    // still has to match.
    QCOMPARE(shown(), fresh());
    using Act = std::function<void()>;
    // The acts run in this order and build on each other: the pan happens in the zoomed view, the
    // adjustment in the resized pane.
    const std::vector<std::pair<const char*, Act>> acts = {
        {"zoom in", [&] { Press(window, kZoomIn); }},
        {"pan", [&] { Drag(pane, QPoint(100, 100), QPoint(160, 70)); }},
        {"resize", [&] { pane.resize(pane.width() - 37, pane.height() - 23); }},
        {"adjust", [&] { Click(window, kAdjustPlanar); }},
    };
    for (const auto& [what, act] : acts) {
      act();
      const QImage after = shown();
      // Shows that the act had a visible effect; without it, an act that did nothing would pass
      // the comparison with the fresh painting.
      QVERIFY2(after != before, what);
      QVERIFY2(after == fresh(), what);
      before = after;
    }
  }

  // While the middle button drags, the picture moves with the mouse and is
  // not drawn again; where the drag ends it is.
  void aDragMovesThePictureUntilItEnds() {
    AdjustmentWindow& window = Approximated();
    Press(window, kGraph);
    PlotPane& pane = window.Plot();
    const QImage before = pane.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Mouse(pane, QEvent::MouseButtonPress, QPoint(100, 100), Qt::MiddleButton, Qt::MiddleButton);
    Mouse(pane, QEvent::MouseMove, QPoint(130, 85), Qt::NoButton, Qt::MiddleButton);
    // Grabbed with the button still down, so this is the picture as it looks in the middle of a
    // drag.
    const QImage moving = pane.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The part of the old picture still inside the pane after moving by (30,-15): the right 30
    // columns and the top 15 rows leave it. In a pane of 800 by 600 it is 770 by 585 from (0,15)
    // and lands at (30,0). The strips uncovered on the left and at the bottom are not compared.
    const QRect kept = QRect(QPoint(0, 15), QSize(before.width() - 30, before.height() - 15));
    QCOMPARE(moving.copy(kept.translated(30, -15)), before.copy(kept));
    // Released where the last move ended, so the pan stays (30,-15) and only the end of the drag
    // calls for a new drawing.
    Mouse(pane, QEvent::MouseButtonRelease, QPoint(130, 85), Qt::MiddleButton, Qt::NoButton);
    QImage fresh(pane.size(), QImage::Format_RGB32);
    fresh.fill(Qt::white);
    {
      QPainter painter(&fresh);
      plot::PaintNetwork(painter, QRectF(fresh.rect()), *pane.Drawn(), pane.View(), plot::PlotMedium::kScreen);
    }
    QCOMPARE(pane.grab().toImage().convertToFormat(QImage::Format_RGB32), fresh);
  }

  void stationUnderTheMouseIsNamed() {
    AdjustmentWindow& window = Approximated();
    Press(window, kGraph);
    PlotPane& pane = window.Plot();
    const CStation& station = *window.Document().network.FindStation("导1");
    // Built from the same extent, rectangle, medium and view as the pane's own painting, so At
    // gives the pixel where the station is drawn.
    const plot::PlotFrame frame =
        plot::FramePlot(pane.Drawn()->Extent(), QRectF(pane.rect()), plot::PlotMedium::kScreen, pane.View());
    // A little off the station, so the search needs some tolerance, and with no button held, so
    // the move is not taken as a pan.
    Mouse(pane, QEvent::MouseMove, frame.At(station.coord).toPoint() + QPoint(2, 1), Qt::NoButton, Qt::NoButton);
    const QString shown = main_->statusBar()->currentMessage();
    QVERIFY2(shown.startsWith("导1  X=" + QString::fromStdString(Fixed3(station.coord.x))), qPrintable(shown));
    QVERIFY(shown.contains("MP="));
    QCOMPARE(pane.toolTip(), shown);
  }

  void printsThePlotAndTheTableToPdf() {
    // The main window's own printer, which PrintActive uses. Its output name is set before each
    // print, or the next PDF would go to the file before.
    QPrinter& printer = main_->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Before any file is read: one empty page.
    AdjustmentWindow& empty = *main_->NewAdjustmentWindow();
    printer.setOutputFileName(dir_.filePath("empty.pdf"));
    main_->PrintActive(false);
    QCOMPARE(PdfPages(Contents(dir_.filePath("empty.pdf"))), 1);
    empty.CloseWithoutPrompt();

    AdjustmentWindow& window = Approximated();
    // PrintActive prints the active sub-window, so this one is made active explicitly.
    main_->Area().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window.parentWidget()));
    printer.setOutputFileName(dir_.filePath("table.pdf"));
    main_->PrintActive(false);
    const QByteArray table = Contents(dir_.filePath("table.pdf"));
    QCOMPARE(PdfPages(table), 1);
    Press(window, kGraph);
    printer.setOutputFileName(dir_.filePath("plot.pdf"));
    main_->PrintActive(false);
    const QByteArray plot = Contents(dir_.filePath("plot.pdf"));
    QCOMPARE(PdfPages(plot), 1);
    // The window prints what it shows, so after the switch to the plot the file must differ from
    // the table's.
    QVERIFY(plot != table);
  }

  // A table longer than a page: every page has the headers and its share
  // of the rows, each row once, and the PDF as many pages.
  void longTablePrintsOnPagesWithHeaders() {
    TableModel model({"点 名", "X坐标", "Y坐标"});
    std::vector<TableRow> rows;
    for (int i = 0; i < 150; ++i) rows.push_back({{"P" + std::to_string(i), "1.000", "2.000"}, {false, true, false}});
    model.SetRows(rows);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir_.filePath("long.pdf"));
    QPainter painter(&printer);
    const QRectF page(0, 0, printer.width(), printer.height());
    // Measured with the printer as device and the same font the pages are painted with below; rows
    // per page depend on both.
    const TablePageLayout layout = LayOutTable(model, TablePrintFont(), printer, page);
    QVERIFY(layout.pageCount > 1);
    // Division rounded up: with 60 rows to a page, (150 + 59) / 60 gives 3 pages, the last one
    // half full.
    QCOMPARE(layout.pageCount, (150 + layout.rowsPerPage - 1) / layout.rowsPerPage);
    PrintTable(painter, printer, model, "成果概算表");
    // Ending the painter completes the PDF, so this comes before the file is read.
    painter.end();
    QCOMPARE(PdfPages(Contents(dir_.filePath("long.pdf"))), layout.pageCount);

    // Each page recorded: the caption and the headers on every page, each
    // row on one page only, in order.
    int nextRow = 0;
    for (int p = 0; p < layout.pageCount; ++p) {
      varo::test::RecordingDevice device(page.size().toSize());
      {
        QPainter pagePainter(&device);
        pagePainter.setFont(TablePrintFont());
        PaintTablePage(pagePainter, page, model, "成果概算表", layout, p);
      }
      QStringList texts;
      for (const varo::test::RecordedText& t : device.Recorded().texts) texts << t.text;
      // A run of text of one script is one piece: "X坐标" comes as "X", "坐标".
      const QString joined = texts.join("");
      for (const char* header : {"成果概算表", "点 名", "X坐标", "Y坐标"}) QCOMPARE(joined.count(QString(header)), 1);
      // Only the name cells begin with P. The counter runs on across pages, so a row skipped,
      // repeated or out of order fails at its name.
      for (const QString& text : texts)
        if (text.startsWith('P')) QCOMPARE(text, QString("P%1").arg(nextRow++));
    }
    // Catches rows missing at the end, which the loop alone would not notice.
    QCOMPARE(nextRow, 150);
  }

  void savesThePlotAsAFileButNeverOverItsInput() {
    AdjustmentWindow& fresh = *main_->NewAdjustmentWindow();
    fresh.SavePlot();  // nothing to plot: no dialog
    QVERIFY(interaction_->saveDialogs.isEmpty());

    // A copy, because the test later names its input as the file to save to.
    QFile::copy(kPlanarExample, dir_.filePath("in.txt"));
    AdjustmentWindow& window = *main_->NewAdjustmentWindow();
    interaction_->openAnswers = {dir_.filePath("in.txt")};
    Click(window, kReadPlanar);
    window.SavePlot();  // not approximated yet
    QVERIFY(interaction_->saveDialogs.isEmpty());
    Click(window, kApproxCoordinates);

    const QString svg = dir_.filePath("网.svg");
    interaction_->saveAnswers = {svg};
    window.SavePlot();
    QCOMPARE(interaction_->saveDialogs.size(), 1);
    // The suggested name is the input's with its ending replaced by pdf; the answer may still
    // choose another format, here SVG.
    QCOMPARE(QString::fromStdString(interaction_->saveDialogs[0].defaultName), QString("in.pdf"));
    // The station's name is in the SVG as text, not as outlines.
    QVERIFY(Contents(svg).contains(">导1<"));
    QCOMPARE(interaction_->opened, QStringList({svg}));

    const QByteArray before = Contents(dir_.filePath("in.txt"));
    // The same file spelled another way, as filePath keeps the "./". Comparing the paths as plain
    // text would miss it.
    interaction_->saveAnswers = {dir_.filePath("./in.txt")};
    window.SavePlot();
    QCOMPARE(interaction_->errors.size(), 1);
    QVERIFY(interaction_->errors[0].contains("观测文件"));
    QCOMPARE(Contents(dir_.filePath("in.txt")), before);
  }

  // The first installed of the list starts; with none, the status bar says so.
  void launchersStartTheFirstInstalled() {
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir bin;
    // Writes an executable script that leaves a file ending in .ran when it runs, as proof of the
    // start. It works with the reduced PATH because /bin/sh is absolute and echo is built into the
    // shell.
    const auto install = [&](const QString& name) {
      QFile script(bin.filePath(name));
      QVERIFY(script.open(QIODevice::WriteOnly));
      script.write(QString("#!/bin/sh\necho > '%1'\n").arg(bin.filePath(name + ".ran")).toUtf8());
      // Closed before it can be started: Linux refuses to execute a file that is still open for
      // writing.
      script.close();
      script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    // The search sees only this folder, still empty, whatever the machine has installed.
    qputenv("PATH", bin.path().toLocal8Bit());
    AdjustmentWindow& window = *main_->NewAdjustmentWindow();
    Press(window, kCalculator);
    QVERIFY(main_->statusBar()->currentMessage().startsWith("未找到计算器"));
    Press(window, kEditor);
    QVERIFY(main_->statusBar()->currentMessage().startsWith("未找到文本编辑器"));

    install("xcalc");
    install("galculator");
    install("mousepad");
    // xcalc was installed first, yet galculator is found: the order of kCalculators decides.
    QCOMPARE(FirstInstalled(kCalculators), bin.filePath("galculator"));
    Press(window, kCalculator);
    Press(window, kEditor);
    // Put back before the waits, so that a wait that fails does not leave the short PATH behind.
    qputenv("PATH", path);
    // The programs run on their own after the button returns, so their marker files are waited
    // for.
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(bin.filePath("galculator.ran")); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(bin.filePath("mousepad.ran")); }, 10000));
    QVERIFY(!QFile::exists(bin.filePath("xcalc.ran")));
  }
};

}  // namespace

// The class is in an unnamed namespace, so the test runner reaches it only through this function.
// The caller owns the object.
QObject* NewPlotWindowTest() { return new PlotWindowTest; }

#include "plot_window_test.moc"
