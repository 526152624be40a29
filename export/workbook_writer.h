// SPDX-License-Identifier: Apache-2.0
#pragma once
#include <string>
#include <string_view>

#include "core/feedback.h"
#include "core/outcome.h"
#include "core/adjusted_network.h"

namespace varo {

// Writes the window's result tables as an Excel workbook (.xlsx), each table
// on a sheet of its own named by its caption: the points ("成果概算表")
// always, the distances ("距离成果表") and the levelling lines ("高程成果表")
// when they have rows. Cells hold the values the tables print: numbers as
// numbers shown with three decimals (azimuth corrections as whole seconds),
// names and angles as text, and a value that is no finite number left empty,
// as the .xls table and the CASS file leave it; given values are red, as in the tables, and the rows come in
// the tables' order.
Outcome WriteWorkbook(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback = NoFeedback());

// Whether a spreadsheet export under this name is a workbook: it ends in
// ".xlsx", in any case. Any other name gets the tab-separated table.
bool IsWorkbookName(std::string_view path);

}  // namespace varo
