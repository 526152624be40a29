// SPDX-License-Identifier: Apache-2.0
#include "shell/table_printing.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <algorithm>

#include "plot/plot_sheet.h"
#include "shell/table_model.h"

namespace varo::shell {

namespace {

// Column widths follow the header and the first rows, as on the screen.
constexpr int kRowsMeasured = 200;

QColor CellColour(const TableModel& model, int row, int column) {
  const QVariant colour = model.data(model.index(row, column), Qt::ForegroundRole);
  return colour.canConvert<QColor>() ? colour.value<QColor>() : QColor(Qt::black);
}

}  // namespace

// The font of the plot's title block.
QFont TablePrintFont() { return plot::SheetFont(); }

TablePageLayout LayOutTable(const TableModel& model, const QFont& font, QPaintDevice& device, const QRectF& rect) {
  const QFontMetricsF metrics(font, &device);
  TablePageLayout layout;
  layout.rowHeight = metrics.height() * 1.6;
  layout.captionHeight = metrics.height() * 2.5;
  const double padding = metrics.horizontalAdvance("  ");
  double total = 0;
  const int measured = std::min(model.rowCount(), kRowsMeasured);
  for (int c = 0; c < model.columnCount(); ++c) {
    double width = metrics.horizontalAdvance(model.Headers()[c]);
    for (int r = 0; r < measured; ++r) width = std::max(width, metrics.horizontalAdvance(model.CellText(r, c)));
    layout.columnWidths.push_back(width + padding);
    total += width + padding;
  }
  // Wider than the page: every column narrower in proportion; narrower: as
  // measured, the table centred.
  if (total > rect.width())
    for (double& width : layout.columnWidths) width *= rect.width() / total;
  const double body = rect.height() - layout.captionHeight - 2 * layout.rowHeight;  // header and page number
  layout.rowsPerPage = std::max(1, static_cast<int>(body / layout.rowHeight));
  layout.pageCount = std::max(1, (model.rowCount() + layout.rowsPerPage - 1) / layout.rowsPerPage);
  return layout;
}

void PaintTablePage(QPainter& painter, const QRectF& rect, const TableModel& model, const QString& caption,
                    const TablePageLayout& layout, int page) {
  double tableWidth = 0;
  for (const double width : layout.columnWidths) tableWidth += width;
  const double left = rect.left() + std::max(0.0, (rect.width() - tableWidth) / 2);
  painter.save();
  painter.setPen(Qt::black);
  painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), layout.captionHeight), Qt::AlignCenter, caption);

  const auto paintRow = [&](double top, auto cellText, auto cellColour) {
    double x = left;
    for (int c = 0; c < static_cast<int>(layout.columnWidths.size()); ++c) {
      const QRectF cell(x, top, layout.columnWidths[c], layout.rowHeight);
      painter.setPen(Qt::black);
      painter.drawRect(cell);
      painter.setPen(cellColour(c));
      painter.drawText(cell, Qt::AlignCenter, cellText(c));
      x += layout.columnWidths[c];
    }
  };
  double top = rect.top() + layout.captionHeight;
  paintRow(
      top, [&](int c) { return model.Headers()[c]; }, [](int) { return QColor(Qt::black); });
  const int first = page * layout.rowsPerPage;
  const int last = std::min(model.rowCount(), first + layout.rowsPerPage);
  for (int r = first; r < last; ++r) {
    top += layout.rowHeight;
    paintRow(
        top, [&](int c) { return model.CellText(r, c); }, [&](int c) { return CellColour(model, r, c); });
  }
  painter.setPen(Qt::black);
  painter.drawText(QRectF(rect.left(), rect.bottom() - layout.rowHeight, rect.width(), layout.rowHeight),
                   Qt::AlignCenter,
                   QCoreApplication::translate("varo::shell::TablePrinting", "第 %1 页，共 %2 页")
                       .arg(page + 1)
                       .arg(layout.pageCount));

  painter.restore();
}

void PrintTable(QPainter& painter, QPagedPaintDevice& device, const TableModel& model, const QString& caption) {
  const QRectF rect(0, 0, device.width(), device.height());
  painter.setFont(TablePrintFont());
  const TablePageLayout layout = LayOutTable(model, painter.font(), device, rect);
  for (int page = 0; page < layout.pageCount; ++page) {
    if (page > 0) device.newPage();
    PaintTablePage(painter, rect, model, caption, layout, page);
  }
}

}  // namespace varo::shell
