// SPDX-License-Identifier: Apache-2.0
#pragma once
// The page of the combined 3D adjustment: its points with X, Y, H, MP, MH
// and the error ellipse, the summary and the global test, and the checks
// of every observation (a flagged one red), the tables of the text section
// (export/spatial_section.h) as a report page.
#include <string>

#include "core/feedback.h"
#include "core/outcome.h"
#include "core/spatial_result.h"

namespace varo {

Outcome WriteSpatialReport(const std::string& title, const SpatialResult& result, const std::string& path,
                           const Feedback& feedback = NoFeedback());

}  // namespace varo
