// SPDX-License-Identifier: Apache-2.0
#pragma once
// The fragments of the report's tables: a centred caption and the table
// opening, one bordered cell, and the table's closing. A row is the cells
// between "<tr>" and "</tr>".
#include <string>
#include <string_view>

#include "export/text_sink.h"

namespace varo {

inline constexpr std::string_view kHtmlRowStart = "<tr>";
inline constexpr std::string_view kHtmlRowEnd = "</tr>";

std::string HtmlTableStart(std::string_view caption);
// Puts one cell: text goes in as it is (header cells carry <b>…</b>);
// widthPt is the cell's style width in points. Straight into the sink, as a
// large report has millions of cells.
void PutHtmlCell(TextSink& out, std::string_view text, int widthPt);
// Leaves its last paragraph open and ends without a line feed.
std::string HtmlTableEnd();

}  // namespace varo
