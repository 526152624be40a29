// SPDX-License-Identifier: Apache-2.0
#pragma once
// A result table on paper: its caption and its column headers at the top
// of every page, as many rows as a page holds, the page's number at the
// bottom, and as many pages as the rows need. Given values are red, as on
// the screen. Columns share the page's width in proportion to their text.
#include <QPainter>
#include <QRectF>
#include <QString>
#include <vector>

class QPagedPaintDevice;

namespace varo::shell {

class TableModel;

struct TablePageLayout {
  double rowHeight = 0;
  double captionHeight = 0;
  std::vector<double> columnWidths;  // device pixels, filling the width
  int rowsPerPage = 1;
  int pageCount = 1;
};

// The layout of model on pages of rect's size with font.
TablePageLayout LayOutTable(const TableModel& model, const QFont& font, QPaintDevice& device, const QRectF& rect);

// Paints page (from 0) of the table into rect.
void PaintTablePage(QPainter& painter, const QRectF& rect, const TableModel& model, const QString& caption,
                    const TablePageLayout& layout, int page);

// Prints the whole table on device, a page after another, with painter
// begun on it.
void PrintTable(QPainter& painter, QPagedPaintDevice& device, const TableModel& model, const QString& caption);

// The font of printed tables, 10 points on the device.
QFont TablePrintFont();

}  // namespace varo::shell
