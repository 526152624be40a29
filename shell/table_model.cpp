#include "shell/table_model.h"

#include <QBrush>
#include <QColor>

namespace varo::shell {

TableModel::TableModel(QStringList headers, QObject* parent) : QAbstractTableModel(parent), headers_(std::move(headers)) {}

void TableModel::SetRows(std::vector<TableRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  edits_.clear();
  endResetModel();
}

QString TableModel::CellText(int row, int column) const {
  if (const auto edit = edits_.constFind(Key(row, column)); edit != edits_.cend()) return *edit;
  const std::vector<std::string>& cells = rows_[size_t(row)].cells;
  return size_t(column) < cells.size() ? QString::fromStdString(cells[size_t(column)]) : QString();
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(headers_.size()); }

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return CellText(index.row(), index.column());
    case Qt::ForegroundRole: {
      const std::vector<bool>& given = rows_[size_t(index.row())].given;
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
  edits_.insert(Key(index.row(), index.column()), value.toString());
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  return true;
}

}  // namespace varo::shell
