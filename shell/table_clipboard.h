// SPDX-License-Identifier: Apache-2.0
#pragma once
// Cut, copy and paste between a result table and the clipboard, as
// tab-separated lines, so that cells travel to and from a spreadsheet.
class QTableView;

namespace varo::shell {

void CopyCells(QTableView& table);
void CutCells(QTableView& table);
// Pastes the clipboard's block with its top-left cell at the current cell;
// what falls outside the table is dropped.
void PasteCells(QTableView& table);

}  // namespace varo::shell
