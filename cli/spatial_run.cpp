// SPDX-License-Identifier: Apache-2.0
#include "cli/spatial_run.h"

#include <optional>

#include "app/snooping.h"
#include "app/spatial_steps.h"
#include "core/texts.h"
#include "export/spatial_section.h"

namespace varo::cli {

Outcome RunSpatial(const Options& options, HeadlessWindow& window, std::ostream& out) {
  const WindowDocument& document = window.Document();
  // Lines of slope distances alone leave points unplaced by the planar
  // approximation: a copy gets their reduced horizontal distances and is
  // approximated again, the window's survey stays as read.
  std::optional<CNetwork> copy;
  if (PointingsLackApproximations(document.network)) {
    copy.emplace(document.network.Clone());
    static_cast<void>(ApproximateForSpatial(*copy, window.Messages()));
  }
  const CNetwork& network = copy ? *copy : document.network;
  out << '\n';
  if (options.snoop) {
    const SnoopingResult<SpatialResult> snooped = SnoopSpatial(network, window.Messages(), document.settings);
    if (snooped.result) out << SpatialSectionText(*snooped.result);
    out << DescribeSnooping(FixedText(TextId::kSpatialSnoopingTrack), snooped, "″");
    return snooped.outcome;
  }
  const Adjustment<SpatialResult> adjusted = AdjustSpatial(network, window.Messages(), document.settings);
  out << SpatialSectionText(*adjusted.result);
  return adjusted.outcome;
}

}  // namespace varo::cli
