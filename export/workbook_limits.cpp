// SPDX-License-Identifier: Apache-2.0
#include "export/workbook_limits.h"

#include "core/texts.h"

namespace varo {

namespace {

size_t CharacterCount(std::string_view utf8) {
  size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// A point's name as a message shows it: a long one by its beginning.
std::string ShownName(std::string_view name) {
  constexpr size_t kShown = 20;
  size_t end = 0;
  for (size_t characters = 0; end < name.size(); ++end) {
    if ((static_cast<unsigned char>(name[end]) & 0xC0) != 0x80 && characters++ == kShown) break;
  }
  return end < name.size() ? std::string(name.substr(0, end)) + "……" : std::string(name);
}

}  // namespace

std::string SheetLimitProblem(std::string_view sheet, std::span<const char* const> headers,
                              const std::vector<TableRow>& rows, size_t rowLimit, size_t cellLimit) {
  if (rows.size() > rowLimit) {
    const std::string first = rows[rowLimit].cells.empty() ? std::string() : rows[rowLimit].cells.front();
    return Text(TextId::kSheetTooManyRows, sheet, rows.size(), rowLimit, ShownName(first));
  }
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].cells.size(); ++c) {
      const size_t characters = CharacterCount(rows[r].cells[c]);
      if (characters <= cellLimit) continue;
      const std::string header = c < headers.size() ? headers[c] : "";
      return Text(TextId::kSheetCellTooLong, sheet, r + 2, ShownName(rows[r].cells.front()), header, characters,
                  cellLimit);
    }
  }
  return {};
}

}  // namespace varo
