// SPDX-License-Identifier: Apache-2.0
#pragma once
// The 3D adjustment's item: ready once the survey holds zenith angles and
// its planar approximation has run, it adjusts the survey in three
// dimensions with the window's settings and writes the page of the result
// (export/spatial_report.h). The window's own adjustments stay as they are.
#include <string>

#include "app/registry.h"
#include "app/window_document.h"

namespace varo {

bool SpatialReportReady(const WindowDocument& document);
ReadOnlyWork SpatialReportWork(const WindowDocument& document, const std::string& path);

}  // namespace varo
