// SPDX-License-Identifier: Apache-2.0
#pragma once
// The combined 3D adjustment's section of the results, as text lines with
// tab-separated cells like the results table of varo-cli: the points with
// X, Y, H (a held value marked "*"), MP, MH and the error ellipse; the
// summary and the global test; every observation's residual, redundancy
// number, w and minimal detectable bias; the points that took no part.
#include <string>

#include "core/spatial_result.h"

namespace varo {

std::string SpatialSectionText(const SpatialResult& result);

}  // namespace varo
