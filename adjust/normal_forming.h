// SPDX-License-Identifier: Apache-2.0
#pragma once
// The forming of the normal equations that the levelling and the GNSS
// systems share: the storage the path chooses (the sparse pattern from
// what every kind couples at each point), then the rows of every kind,
// point by point.
#include <optional>
#include <vector>

#include "adjust/normal_accumulator.h"
#include "adjust/observation_rows.h"
#include "adjust/solver_path.h"
#include "sparse/packed_triangle.h"
#include "sparse/sparse_normals.h"

namespace varo {

// The storage that was formed into.
struct NormalStorage {
  PackedTriangle& packed;
  std::optional<SparseNormals>& sparse;
  std::vector<double>& rhs;
};

struct FormedRows {
  double pll = 0.0;
  int observations = 0;
};

// unknowns in nodes of nodeSize (the sparse pattern's block per point);
// each kind is asked CoupleAt(system, k, pattern) and AddAt(system, k, rows)
// for points 0…points−1.
template <typename System, typename Kinds>
FormedRows FormNormals(const System& system, const Kinds& kinds, SolverPath path, int unknowns, int nodeSize,
                       int points, NormalStorage storage) {
  if (UsesSparse(path, unknowns)) {
    SparsePatternBuilder pattern(unknowns / nodeSize, nodeSize);
    for (int k = 0; k < points; ++k)
      for (const auto& kind : kinds) kind->CoupleAt(system, k, pattern);
    storage.sparse = pattern.Build();
  } else {
    storage.packed = PackedTriangle(unknowns);
  }
  storage.rhs.assign(static_cast<std::size_t>(unknowns), 0.0);
  PackedNormalAccumulator packed(storage.packed, storage.rhs);
  std::optional<SparseNormalAccumulator> spread;
  if (storage.sparse) spread.emplace(*storage.sparse, storage.rhs);
  ObservationRows rows(storage.sparse ? static_cast<NormalAccumulator&>(*spread) : packed);
  for (int k = 0; k < points; ++k)
    for (const auto& kind : kinds) kind->AddAt(system, k, rows);
  return {rows.Pll(), rows.Observations()};
}

}  // namespace varo
