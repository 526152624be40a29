// SPDX-License-Identifier: Apache-2.0
#pragma once
// One result table as a Qt model over the engine's table rows. Cells are
// editable; what the user types is kept beside the rows and dropped at the
// next refill, which shows the network's values again.
#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <vector>

#include "export/result_tables.h"

namespace varo::shell {

class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TableModel(QStringList headers, QObject* parent = nullptr);

  void SetRows(std::vector<TableRow> rows);
  const QStringList& Headers() const { return headers_; }
  // The text of a row shown (the filter's), by its number in the view.
  QString CellText(int row, int column) const;

  // Only the rows whose first nameColumns cells (the point's name, or a
  // line's two ends) hold the text are shown; empty text: all. Rows are
  // numbered as shown everywhere (CellText, the view, printing).
  void SetNameColumns(int nameColumns) { nameColumns_ = nameColumns; }
  void SetFilter(const QString& text);
  const QString& Filter() const { return filter_; }
  // The first row shown whose name cells are the name exactly, or -1.
  int RowNamed(const QString& name) const;
  int AllRowCount() const { return int(rows_.size()); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // By the column's numbers where both cells hold one (units after them
  // are no matter), else by the text; cells typed in move with their rows.
  void sort(int column, Qt::SortOrder order) override;
  // The column sorts by the size of its numbers, sign aside (the w of the
  // checks: the worst first whichever way it errs).
  void SortByMagnitude(int column) { magnitudeColumn_ = column; }

 private:
  static quint64 Key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
  // The text of row (of all, not of those shown).
  QString StoredText(int row, int column) const;
  void ApplyFilter();

  QStringList headers_;
  std::vector<TableRow> rows_;
  std::vector<int> shown_;  // the rows the filter lets through, in order
  QString filter_;
  int nameColumns_ = 1;
  QHash<quint64, QString> edits_;  // by the row of all
  int magnitudeColumn_ = -1;
};

}  // namespace varo::shell
