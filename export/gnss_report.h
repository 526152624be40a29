// SPDX-License-Identifier: Apache-2.0
#pragma once
// The report of a GNSS network, section by section: the checks of its
// baselines (loop closures, repeated baselines) against the grade, the
// free adjustment with the check of the control it leaves free, the
// constrained adjustment, the adjusted points in earth-centred, geodetic
// and (when asked for) grid coordinates with their precision north, east
// and up, and every baseline's residuals and test. An HTML page in GBK,
// like the other reports.
#include <string>

#include "core/feedback.h"
#include "core/gnss_quality.h"
#include "core/gnss_result.h"
#include "core/outcome.h"

namespace varo {

struct GnssReportContent {
  std::string title;
  const GnssBaselineChecks* baselineChecks = nullptr;  // none: not checked
  GnssPrecision precision;                             // the checks' grade
  const GnssResult* free = nullptr;                    // none: no free adjustment
  const GnssResult* constrained = nullptr;             // none: no constrained adjustment
  bool gridCoordinates = false;                        // the results hold them
};

Outcome WriteGnssReport(const GnssReportContent& content, const std::string& path,
                        const Feedback& feedback = NoFeedback());

}  // namespace varo
