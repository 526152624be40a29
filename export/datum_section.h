// SPDX-License-Identifier: Apache-2.0
#pragma once
// The datum of a free network in the reports: its rank defect in words and
// the test of its known points, one table row per known point.
#include <string>
#include <string_view>

#include "core/adjustment_result.h"
#include "export/export_file.h"

namespace varo {

// "通过", "未通过：已知点 K3 与网不符" or "不适用 (已知点不足以多余确定基准)".
std::string CompatibilityVerdict(const ControlCompatibility& test);
// "ΔΩ/(f·m0²) = 1.23  F(5, 24) 95% = 2.62", the square written as given
// (a GBK page has no "²").
std::string CompatibilityFigures(const ControlCompatibility& test, std::string_view square = "²");

// Nothing for a network its known points hold. planar: two coordinates
// per point (mm), else a height (mm).
void PutDatumSection(ExportFile& out, std::string_view track, const DatumDefect& defect,
                     const ControlCompatibility& test, bool planar);

}  // namespace varo
