// SPDX-License-Identifier: Apache-2.0
#pragma once
// The trigonometric heights' item: ready once the survey holds zenith
// angles, it writes their report (export/trig_report.h) from the survey's
// pointings, reduced with the window's settings, and the height network's
// last result.
#include <string>

#include "app/registry.h"
#include "app/window_document.h"
#include "core/network.h"

namespace varo {

bool HoldsZenithAngles(const CNetwork& network);
ReadOnlyWork TrigReportWork(const WindowDocument& document, const std::string& path);

}  // namespace varo
