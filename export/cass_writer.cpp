// SPDX-License-Identifier: Apache-2.0
#include "export/cass_writer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/number_text.h"
#include "export/export_file.h"
#include "export/neutral_name.h"
#include "export/table_values.h"

namespace varo {

namespace {
constexpr std::string_view kPointCode = "131100";  // the same on every line
constexpr std::string_view kLineEnd = "\n";

// A coordinate file places points in the plane: a point that was neither
// given nor located there (a benchmark of the levelling alone) has no
// place in it, and written at 0,0 it would be a point at the origin.
bool HasPlace(const CStation& s) { return s.isKnownXY || s.hasApproxXY; }

// A value that could not be computed is left empty.
}  // namespace

Outcome WriteCass(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback) {
  const CNetwork& network = adjusted.Network();
  ExportFile file(path, ExportFile::Content::kGbkText, feedback);
  const auto placed = std::count_if(network.Stations().begin(), network.Stations().end(), HasPlace);
  file.Put(FormatInt(placed));  // always the number of rows that follow
  file.Put(kLineEnd);
  for (const CStation& s : network.Stations()) {
    if (file.Stopped()) break;
    if (!HasPlace(s)) continue;
    file.Put(NeutralName(s.name) + "," + std::string(kPointCode) + "," + FixedOrEmpty(adjusted.Y(s)) + "," +
             FixedOrEmpty(adjusted.X(s)) + "," + FixedOrEmpty(adjusted.H(s)));
    file.Put(kLineEnd);
  }
  return file.Commit();
}

}  // namespace varo
