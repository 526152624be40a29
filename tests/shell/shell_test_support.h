#pragma once
// Small helpers shared by the GUI tests: clicks on the navigation bar as a
// user makes them, and looking up table cells.
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <vector>

#include "shell/adjustment_window.h"
#include "shell/navigation_bar.h"
#include "shell/results_view.h"
#include "shell/table_model.h"

namespace varo::shell::test {

inline void PressAndRelease(NavigationBar& bar, QPoint press, QPoint release) {
  QTest::mousePress(&bar, Qt::LeftButton, {}, press);
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, release);
}

inline void ClickItem(AdjustmentWindow& window, int item) {
  const QPoint at = window.NavBar().ItemRect(item).center();
  PressAndRelease(window.NavBar(), at, at);
}

inline void ClickFolder(AdjustmentWindow& window, int folder) {
  const QPoint at = window.NavBar().FolderHeaderRect(folder).center();
  PressAndRelease(window.NavBar(), at, at);
}

inline std::vector<int> FolderImages(const NavigationBar& bar, int folder) {
  std::vector<int> images;
  for (int i = 0; i < bar.ItemCount(folder); ++i) images.push_back(bar.ItemImage(folder, i));
  return images;
}

// The row whose first cell is name, or -1.
inline int RowNamed(const TableModel& model, const QString& name) {
  for (int r = 0; r < model.rowCount(); ++r)
    if (model.CellText(r, 0) == name) return r;
  return -1;
}

inline QStringList RowTexts(const TableModel& model, int row) {
  QStringList cells;
  for (int c = 0; c < model.columnCount(); ++c) cells << model.CellText(row, c);
  return cells;
}

inline bool IsRed(const TableModel& model, int row, int column) {
  const QVariant colour = model.index(row, column).data(Qt::ForegroundRole);
  return colour.isValid() && colour.value<QBrush>().color() == QColor(255, 0, 0);
}

}  // namespace varo::shell::test
