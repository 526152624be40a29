// SPDX-License-Identifier: Apache-2.0
#pragma once
// The combined 3D adjustment timed on a generated total-station network
// (bench/spatial_generator.h), beside the planar adjustment of the same
// network's directions and horizontal distances, with the errors of the
// adjusted points against the truth.
#include <string>

namespace varo::bench {

// The table's header, markdown.
std::string SpatialTableHeader();
// Generates, approximates and adjusts a network of that many points in
// this process and returns its row's cells up to the peak memory, which
// the caller (who forked for it) appends.
std::string MeasureSpatialRow(int points);

}  // namespace varo::bench
