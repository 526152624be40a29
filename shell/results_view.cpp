// SPDX-License-Identifier: Apache-2.0
#include "shell/results_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "shell/table_model.h"

namespace varo::shell {

namespace {

// Column widths follow the header and the first rows; looking at every row
// of a large network would make each refill slow for nothing.
constexpr int kRowsMeasured = 200;
// A table taller than this scrolls in its own frame, so that a network of
// any size shows at once and scrolls smoothly.
constexpr int kLowestTallTable = 240;

}  // namespace

QString TableCaption(ResultsView::Table table) {
  switch (table) {
    case ResultsView::kAdjustedTable:
      return QCoreApplication::translate("varo::shell::ResultsView", "平差成果表");
    case ResultsView::kPointTable:
      return QCoreApplication::translate("varo::shell::ResultsView", "成果概算表");
    case ResultsView::kDistanceTable:
      return QCoreApplication::translate("varo::shell::ResultsView", "距离成果表");
    case ResultsView::kChecksTable:
      return QCoreApplication::translate("varo::shell::ResultsView", "观测值检验表");
    default:
      return QCoreApplication::translate("varo::shell::ResultsView", "高程成果表");
  }
}

ResultsView::ResultsView(QWidget* parent) : QScrollArea(parent), page_(new QWidget), stack_(new QVBoxLayout(page_)) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  page_->setAutoFillBackground(true);
  QPalette white = page_->palette();
  white.setColor(QPalette::Window, Qt::white);
  page_->setPalette(white);
  stack_->setContentsMargins(10, 40, 10, 40);
  stack_->setSpacing(0);
  stack_->addStretch(1);
  setWidget(page_);
}

void ResultsView::CreateTable(Table table, const QStringList& headers) {
  Block& block = BlockOf(table);
  if (block.model) return;
  block.caption = new QLabel(TableCaption(table), page_);
  block.caption->setAlignment(Qt::AlignCenter);
  block.caption->setFrameShape(QFrame::Box);
  block.caption->setMargin(4);
  block.model = new TableModel(headers, this);
  block.view = new QTableView(page_);
  block.view->setModel(block.model);
  block.view->verticalHeader()->hide();
  block.view->setSelectionMode(QAbstractItemView::ContiguousSelection);
  block.view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  block.view->horizontalHeader()->setTextElideMode(Qt::ElideRight);
  block.view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  block.view->setStyleSheet("QHeaderView::section { background: white; }");
  // The checks sort by any column a click on its header names; until then
  // they stand as the engine lists them, the worst first.
  if (table == kChecksTable) {
    block.view->horizontalHeader()->setSortIndicator(-1, Qt::DescendingOrder);
    block.view->setSortingEnabled(true);
    block.model->SortByMagnitude(kChecksWColumn);
    // A double click names the observation (the window selects it), no cell editor.
    block.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }

  // Each table goes in at its place in the stack: after every existing
  // table above it.
  int at = 0;
  for (int t = 0; t < static_cast<int>(table); ++t)
    if (blocks_[t].model) at += 2;
  stack_->insertWidget(at, block.caption, 0, Qt::AlignHCenter);
  stack_->insertWidget(at + 1, block.view, 0, Qt::AlignHCenter);
  block.caption->setVisible(tablesShown_);
  block.view->setVisible(tablesShown_);
  FitTable(table);
  // Room between one table and the next caption.
  stack_->setSpacing(12);
}

void ResultsView::SetCaptionNote(Table table, const QString& note) {
  Block& block = BlockOf(table);
  if (!block.model) return;
  const QString text = note.isEmpty() ? TableCaption(table) : tr("%1（%2）").arg(TableCaption(table), note);
  if (block.caption->text() == text) return;

  block.caption->setText(text);
  // Stale results stand greyed until they are adjusted again.
  block.view->setStyleSheet(note.isEmpty() ? "QHeaderView::section { background: white; }"
                                           : "QHeaderView::section { background: white; } QTableView { color: gray; }");
  FitTable(table);
}

void ResultsView::FillTable(Table table, std::vector<TableRow> rows) {
  if (!BlockOf(table).model) return;
  BlockOf(table).model->SetRows(std::move(rows));
  FitTable(table);
}

void ResultsView::FitTable(Table table) {
  const Block& block = BlockOf(table);
  QTableView& view = *block.view;
  const QFontMetrics metrics(view.font());
  const int padding = 2 * metrics.horizontalAdvance(' ') + 8;
  const int rowHeight = metrics.height() + 2 * metrics.horizontalAdvance(' ');
  view.verticalHeader()->setDefaultSectionSize(rowHeight);
  view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

  const TableModel& model = *block.model;
  const int measured = std::min(model.rowCount(), kRowsMeasured);
  int width = 0;
  for (int c = 0; c < model.columnCount(); ++c) {
    int columnWidth = view.horizontalHeader()->fontMetrics().horizontalAdvance(model.Headers()[c]);
    for (int r = 0; r < measured; ++r) columnWidth = std::max(columnWidth, metrics.horizontalAdvance(model.CellText(r, c)));
    columnWidth += padding;
    view.setColumnWidth(c, columnWidth);
    width += columnWidth;
  }
  const int headerHeight = rowHeight * 3 / 2;
  view.horizontalHeader()->setFixedHeight(headerHeight);

  const int frame = 2 * view.frameWidth();
  const int full = headerHeight + model.rowCount() * rowHeight + frame;
  const int tallest = std::max(kLowestTallTable, viewport()->height() - 120);
  const bool scrolls = full > tallest;
  const int scrollBar = scrolls ? view.verticalScrollBar()->sizeHint().width() : 0;
  view.setFixedSize(width + frame + scrollBar, scrolls ? tallest : full);
  block.caption->setFixedWidth(metrics.horizontalAdvance(block.caption->text()) + 40);
}

void ResultsView::SetTablesShown(bool shown) {
  tablesShown_ = shown;
  for (const Block& block : blocks_) {
    if (!block.model) continue;
    block.caption->setVisible(shown);
    block.view->setVisible(shown);
  }
}

QTableView* ResultsView::FocusedTable() const {
  QWidget* focus = QApplication::focusWidget();
  for (const Block& block : blocks_)
    if (block.view && focus && (focus == block.view || block.view->isAncestorOf(focus))) return block.view;
  return nullptr;
}

void ResultsView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  for (int t = 0; t < kTableCount; ++t)
    if (blocks_[t].model) FitTable(Table(t));
}

}  // namespace varo::shell
