// SPDX-License-Identifier: Apache-2.0
#pragma once
// Q(i, j) of a solved system from whichever storage holds it.
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "sparse/packed_triangle.h"
#include "sparse/sparse_normals.h"

namespace varo {

// Either triangle; an unknown outside the system throws std::out_of_range.
inline double CofactorOf(const std::optional<SparseNormals>& sparse, const PackedTriangle& packed, int i, int j) {
  if (sparse) return sparse->values[SparseElementIndex(*sparse, i, j)];
  if (std::max(i, j) >= packed.Order() || std::min(i, j) < 0) throw std::out_of_range("cofactor of no unknown");
  return packed.At(i, j);
}

}  // namespace varo
