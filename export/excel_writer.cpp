// SPDX-License-Identifier: Apache-2.0
#include "export/excel_writer.h"

#include <cmath>
#include <string_view>

#include "core/number_text.h"
#include "export/export_file.h"
#include "export/neutral_name.h"

namespace varo {

namespace {
constexpr std::string_view kHeader = "点名\tX坐标\tY坐标\t高程";
constexpr std::string_view kLineEnd = "\n";

// A value that could not be computed is left empty.
std::string Value(double v) { return std::isfinite(v) ? Fixed3(v) : std::string(); }
}  // namespace

Outcome WriteExcel(const CNetwork& network, const std::string& path) {
  ExportFile file(path);
  file.Put(kHeader);
  file.Put(kLineEnd);
  for (const CStation& s : network.Stations()) {
    file.Put(NeutralName(s.name) + "\t" + Value(s.coord.x) + "\t" + Value(s.coord.y) + "\t" + Value(s.coord.h));
    file.Put(kLineEnd);
  }
  return file.Commit();
}

}  // namespace varo
