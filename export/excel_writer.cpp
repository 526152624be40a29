// SPDX-License-Identifier: Apache-2.0
#include "export/excel_writer.h"

#include <cmath>
#include <string_view>

#include "core/number_text.h"
#include "core/texts.h"
#include "export/export_file.h"
#include "export/neutral_name.h"
#include "export/table_values.h"

namespace varo {

namespace {
constexpr FixedTextId kHeader{TextId::kExcelHeader};
constexpr std::string_view kLineEnd = "\n";

// A value that could not be computed is left empty.
}  // namespace

Outcome WriteExcel(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback) {
  ExportFile file(path, ExportFile::Content::kText, feedback);
  // A spreadsheet reads a text table as its system's code page unless a
  // byte-order mark says UTF-8.
  if (TextFileEncoding() == FileEncoding::kUtf8) file.Put("\xEF\xBB\xBF");
  file.Put(kHeader);
  file.Put(kLineEnd);
  for (const CStation& s : adjusted.Network().Stations()) {
    if (file.Stopped()) break;
    file.Put(NeutralName(s.name) + "\t" + FixedOrEmpty(adjusted.X(s)) + "\t" + FixedOrEmpty(adjusted.Y(s)) + "\t" +
             FixedOrEmpty(adjusted.H(s)));
    file.Put(kLineEnd);
  }
  return file.Commit();
}

}  // namespace varo
