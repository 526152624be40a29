// SPDX-License-Identifier: Apache-2.0
#pragma once
// The results as a JSON document for other programs, every number with all
// its digits (docs/varo-results.schema.json describes it): the survey, the
// settings and the datum, each adjustment's statistics, every point with
// its estimates and its covariance block, and every checked observation
// with its value, residual and checks. UTF-8, as JSON must be; a value that
// is not finite is null.
#include <string>

#include "core/adjusted_network.h"
#include "core/feedback.h"
#include "core/outcome.h"

namespace varo {

// The version of the document's layout, which a reader checks: it grows
// when a member changes its meaning or goes.
inline constexpr int kJsonResultsVersion = 1;

Outcome WriteJsonResults(const AdjustedNetwork& adjusted, const std::string& path,
                         const Feedback& feedback = NoFeedback());

}  // namespace varo
