#include "adjust/planar_elimination_order.h"

#include <cmath>
#include <cstddef>

#include "adjust/nested_dissection.h"
#include "adjust/planar_columns.h"
#include "adjust/sparse_normals.h"

namespace varo {

std::vector<int> PlanarEliminationOrder(const CNetwork& network) {
  const SparseNormals& normals = network.sparseNormals;
  const int stations = SparseUnknownCount(normals) / 2;
  std::vector<double> x(static_cast<std::size_t>(stations), 0.0);
  std::vector<double> y(static_cast<std::size_t>(stations), 0.0);
  for (const CStation& s : network.Stations()) {
    if (!HasPlanarUnknowns(s)) continue;
    const int node = (PlanarXColumn(s, network.knownOffset) - 1) / 2;
    // A position that is not finite still needs a place in the order.
    x[node] = std::isfinite(s.coord.x) ? s.coord.x : 0.0;
    y[node] = std::isfinite(s.coord.y) ? s.coord.y : 0.0;
  }
  // Stations joined by an element of N, listed both ways. The X column of a
  // station holds its own two rows, then two rows for each later station it
  // meets.
  std::vector<int> starts(static_cast<std::size_t>(stations) + 1, 0);
  auto forEachLink = [&](auto&& visit) {
    for (int node = 0; node < stations; ++node) {
      const int column = 2 * node;
      for (int p = normals.columnStarts[column]; p < normals.columnStarts[column + 1]; p += 2) {
        const int other = normals.rows[p] / 2;
        if (other != node) visit(node, other);
      }
    }
  };
  forEachLink([&](int a, int b) {
    ++starts[a + 1];
    ++starts[b + 1];
  });
  for (int node = 0; node < stations; ++node) starts[node + 1] += starts[node];
  std::vector<int> neighbours(static_cast<std::size_t>(starts[stations]));
  std::vector<int> next(starts.begin(), starts.end() - 1);
  forEachLink([&](int a, int b) {
    neighbours[next[a]++] = b;
    neighbours[next[b]++] = a;
  });

  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(2 * stations));
  for (int node : NestedDissectionOrder(x, y, starts, neighbours)) {
    order.push_back(2 * node);
    order.push_back(2 * node + 1);
  }
  return order;
}

}  // namespace varo
