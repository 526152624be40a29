// SPDX-License-Identifier: Apache-2.0
#include "cli/spatial_run.h"

#include "app/snooping.h"
#include "app/spatial_steps.h"
#include "export/spatial_section.h"

namespace varo::cli {

Outcome RunSpatial(const Options& options, HeadlessWindow& window, std::ostream& out) {
  const WindowDocument& document = window.Document();
  out << '\n';
  if (options.snoop) {
    const SnoopingResult<SpatialResult> snooped = SnoopSpatial(document.network, window.Messages(), document.settings);
    if (snooped.result) out << SpatialSectionText(*snooped.result);
    out << DescribeSnooping("三维网数据探测", snooped, "″");
    return snooped.outcome;
  }
  const Adjustment<SpatialResult> adjusted = AdjustSpatial(document.network, window.Messages(), document.settings);
  out << SpatialSectionText(*adjusted.result);
  return adjusted.outcome;
}

}  // namespace varo::cli
