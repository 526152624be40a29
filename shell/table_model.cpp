// SPDX-License-Identifier: Apache-2.0
#include "shell/table_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/number_text.h"

namespace varo::shell {

TableModel::TableModel(QStringList headers, QObject* parent) : QAbstractTableModel(parent), headers_(std::move(headers)) {}

void TableModel::SetRows(std::vector<TableRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  edits_.clear();
  ApplyFilter();
  endResetModel();
}

void TableModel::SetFilter(const QString& text) {
  const QString wanted = text.trimmed().remove(' ');
  if (wanted == filter_) return;
  beginResetModel();
  filter_ = wanted;
  ApplyFilter();
  endResetModel();
}

void TableModel::ApplyFilter() {
  shown_.clear();
  shown_.reserve(rows_.size());
  for (int r = 0; r < int(rows_.size()); ++r) {
    bool held = filter_.isEmpty();
    for (int c = 0; c < nameColumns_ && !held; ++c) held = StoredText(r, c).contains(filter_);
    if (held) shown_.push_back(r);
  }
}

int TableModel::RowNamed(const QString& name) const {
  const QString wanted = name.trimmed().remove(' ');
  if (wanted.isEmpty()) return -1;
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < nameColumns_; ++c)
      if (CellText(r, c) == wanted) return r;
  return -1;
}

QString TableModel::StoredText(int row, int column) const {
  if (const auto edit = edits_.constFind(Key(row, column)); edit != edits_.cend()) return *edit;
  const std::vector<std::string>& cells = rows_[size_t(row)].cells;
  return size_t(column) < cells.size() ? QString::fromStdString(cells[size_t(column)]) : QString();
}

QString TableModel::CellText(int row, int column) const { return StoredText(shown_[size_t(row)], column); }

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_.size()); }

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers_.size()); }

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return CellText(index.row(), index.column());
    case Qt::ForegroundRole: {
      const std::vector<bool>& given = rows_[size_t(shown_[size_t(index.row())])].given;
      if (size_t(index.column()) < given.size() && given[size_t(index.column())]) return QBrush(QColor(255, 0, 0));
      return {};
    }
    case Qt::TextAlignmentRole:
      return int(Qt::AlignCenter);
    default:
      return {};
  }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size()) return {};
  if (role == Qt::DisplayRole) return headers_[section];
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  edits_.insert(Key(shown_[size_t(index.row())], index.column()), value.toString());
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

void TableModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= headers_.size()) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  std::vector<int> sorted(rows_.size());
  std::iota(sorted.begin(), sorted.end(), 0);
  std::vector<QString> texts;
  texts.reserve(rows_.size());
  for (int r = 0; r < int(rows_.size()); ++r) texts.push_back(StoredText(r, column));
  auto less = [&](int a, int b) {
    const std::string x = texts[size_t(a)].toStdString();
    const std::string y = texts[size_t(b)].toStdString();
    const bool numbers = HoldsNumber(x) && HoldsNumber(y);
    if (!numbers) return texts[size_t(a)] < texts[size_t(b)];
    if (column == magnitudeColumn_) return std::fabs(ParseNumber(x)) < std::fabs(ParseNumber(y));
    return ParseNumber(x) < ParseNumber(y);
  };
  std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
    return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
  });

  std::vector<TableRow> rows;
  rows.reserve(rows_.size());
  std::vector<int> newRowOf(rows_.size());
  for (int i = 0; i < int(sorted.size()); ++i) {
    rows.push_back(std::move(rows_[size_t(sorted[size_t(i)])]));
    newRowOf[size_t(sorted[size_t(i)])] = i;
  }
  rows_ = std::move(rows);
  QHash<quint64, QString> edits;
  for (auto e = edits_.cbegin(); e != edits_.cend(); ++e)
    edits.insert(Key(newRowOf[size_t(e.key() >> 32)], int(e.key() & 0xffffffffu)), e.value());
  edits_ = std::move(edits);
  // The rows shown keep being shown, in their new order.
  std::vector<int> storedBefore;
  storedBefore.reserve(size_t(before.size()));
  for (const QModelIndex& index : before) storedBefore.push_back(shown_[size_t(index.row())]);
  ApplyFilter();
  std::vector<int> shownAt(rows_.size(), -1);
  for (int i = 0; i < int(shown_.size()); ++i) shownAt[size_t(shown_[size_t(i)])] = i;
  QModelIndexList after;
  for (qsizetype i = 0; i < before.size(); ++i)
    after.push_back(this->index(shownAt[size_t(newRowOf[size_t(storedBefore[size_t(i)])])], before[i].column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace varo::shell
