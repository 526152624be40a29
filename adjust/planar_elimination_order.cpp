#include "adjust/planar_elimination_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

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
  // Stations joined by an element of N, listed both ways.
  std::vector<std::pair<int, int>> links;
  for (int node = 0; node < stations; ++node) {
    const int column = 2 * node;
    for (int p = normals.columnStarts[column]; p < normals.columnStarts[column + 1]; ++p) {
      const int other = normals.rows[p] / 2;
      if (other == node) continue;
      links.emplace_back(node, other);
      links.emplace_back(other, node);
    }
  }
  std::sort(links.begin(), links.end());
  std::vector<int> starts(static_cast<std::size_t>(stations) + 1, 0);
  std::vector<int> neighbours;
  neighbours.reserve(links.size());
  for (const auto& [node, other] : links) {
    ++starts[node + 1];
    neighbours.push_back(other);
  }
  for (int node = 0; node < stations; ++node) starts[node + 1] += starts[node];

  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(2 * stations));
  for (int node : NestedDissectionOrder(x, y, starts, neighbours)) {
    order.push_back(2 * node);
    order.push_back(2 * node + 1);
  }
  return order;
}

}  // namespace varo
