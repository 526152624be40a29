// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a table cannot put into an Excel sheet: more rows than a sheet holds,
// or a cell longer than a cell holds. Told before the workbook is written,
// with the sheet, the limit and the row, since the library's own words name
// none of them; the .xls table has no such limits.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/result_tables.h"

namespace varo {

// Rows of a sheet below its header row, and characters of a cell.
inline constexpr size_t kSheetRows = 1048575;
inline constexpr size_t kCellCharacters = 32767;

// Empty when the rows fit the sheet; otherwise what does not fit, for the
// user. headers name the columns; the first cell of a row names its point.
std::string SheetLimitProblem(std::string_view sheet, std::span<const char* const> headers,
                              const std::vector<TableRow>& rows, size_t rowLimit = kSheetRows,
                              size_t cellLimit = kCellCharacters);

}  // namespace varo
