// SPDX-License-Identifier: Apache-2.0
#include "shell/table_clipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

namespace varo::shell {

namespace {

// The bounding rectangle of the selection, or the current cell alone.
bool SelectedBlock(QTableView& table, int& top, int& left, int& bottom, int& right) {
  const QModelIndexList selected = table.selectionModel()->selectedIndexes();
  if (selected.isEmpty()) {
    const QModelIndex current = table.currentIndex();
    if (!current.isValid()) return false;
    top = bottom = current.row();
    left = right = current.column();
    return true;
  }
  top = left = INT_MAX;
  bottom = right = -1;
  for (const QModelIndex& index : selected) {
    top = std::min(top, index.row());
    bottom = std::max(bottom, index.row());
    left = std::min(left, index.column());
    right = std::max(right, index.column());
  }
  return true;
}

}  // namespace

void CopyCells(QTableView& table) {
  int top, left, bottom, right;
  if (!SelectedBlock(table, top, left, bottom, right)) return;
  QAbstractItemModel& model = *table.model();
  QString text;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (c > left) text += '\t';
      text += model.index(r, c).data(Qt::DisplayRole).toString();
    }
    text += '\n';
  }
  QApplication::clipboard()->setText(text);
}

void CutCells(QTableView& table) {
  CopyCells(table);
  int top, left, bottom, right;
  if (!SelectedBlock(table, top, left, bottom, right)) return;
  QAbstractItemModel& model = *table.model();
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) model.setData(model.index(r, c), QString(), Qt::EditRole);
}

void PasteCells(QTableView& table) {
  const QModelIndex current = table.currentIndex();
  if (!current.isValid()) return;
  QString text = QApplication::clipboard()->text();
  if (text.endsWith('\n')) text.chop(1);
  QAbstractItemModel& model = *table.model();
  const QStringList lines = text.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const int row = current.row() + int(i);
    if (row >= model.rowCount()) break;
    const QStringList cells = lines[i].split('\t');
    for (qsizetype j = 0; j < cells.size(); ++j) {
      const int column = current.column() + int(j);
      if (column >= model.columnCount()) break;
      QString cell = cells[j];
      if (cell.endsWith('\r')) cell.chop(1);
      model.setData(model.index(row, column), cell, Qt::EditRole);
    }
  }
}

}  // namespace varo::shell
