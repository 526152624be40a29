// SPDX-License-Identifier: Apache-2.0
// Fills a result table with 100,000 rows and scrolls it through, and prints
// how long each took beside the time to build the rows themselves.
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTableView>
#include <cstdio>
#include <string>

#include "export/result_tables.h"
#include "shell/results_view.h"
#include "shell/table_model.h"

int main(int argc, char** argv) {
  using namespace varo;
  QApplication app(argc, argv);
  constexpr int kRows = 100000;

  QElapsedTimer clock;
  clock.start();
  std::vector<TableRow> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    TableRow row;
    std::string name = "P";
    name += std::to_string(i);
    row.cells = {std::move(name), "3381520.412", "512230.874", "0.227", "47.900", "0.117", "0.170", "0.150"};
    row.given.assign(8, i % 50 == 0);
    rows.push_back(std::move(row));
  }
  const qint64 build = clock.nsecsElapsed();

  shell::ResultsView view;
  view.resize(1000, 800);
  view.show();
  view.CreateTable(shell::ResultsView::kPointTable, {"点 名", "X坐标", "Y坐标", "MP(cm)", "高 程", "MH(cm)", "E", "F"});
  QApplication::processEvents();

  clock.restart();
  view.FillTable(shell::ResultsView::kPointTable, std::move(rows));
  QTableView* table = view.View(shell::ResultsView::kPointTable);
  table->repaint();
  const qint64 fill = clock.nsecsElapsed();

  // So many rows are more than the page's layout holds: the table
  // scrolls in its own frame (a smaller one stands at its full height).
  clock.restart();
  QApplication::processEvents();
  QScrollBar* bar = table->verticalScrollBar();
  constexpr int kPages = 200;
  for (int page = 0; page < kPages; ++page) {
    bar->setValue(bar->maximum() * page / (kPages - 1));
    table->repaint();
  }
  const qint64 scroll = clock.nsecsElapsed();

  std::printf("rows made as text         %8.1f ms\n", build / 1e6);
  std::printf("table filled and painted  %8.1f ms  (%.2f × making the rows)\n", fill / 1e6, double(fill) / build);
  std::printf("one scrolled repaint      %8.2f ms  (mean of %d across the table's %d steps)\n", scroll / 1e6 / kPages,
              kPages, bar->maximum());
  return 0;
}
