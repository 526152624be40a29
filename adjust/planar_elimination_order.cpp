// SPDX-License-Identifier: Apache-2.0
#include "adjust/planar_elimination_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "adjust/node_elimination_order.h"
#include "sparse/sparse_normals.h"

namespace varo {

namespace {

// The nodes the dissection orders: each station with unknowns (its set's
// orientation column when it has one, its X and Y columns), then each
// known station whose set has an orientation (that column alone). A node
// sits where its station does.
EliminationNodes PlanarNodes(const SparseNormals& normals, const PlanarPoints& points) {
  const int n = SparseUnknownCount(normals);
  const int coordinates = n - static_cast<int>(normals.orientationOwners.size());
  const int pointCount = static_cast<int>(points.x.size());
  if (coordinates != 2 * (pointCount - points.knownCount) || points.y.size() != points.x.size())
    throw std::invalid_argument("planar elimination order: the points do not own the columns");

  EliminationNodes nodes;
  nodes.ofColumn.assign(static_cast<std::size_t>(n), -1);
  for (int column = 0; column < coordinates; column += 2) {
    const int k = column / 2 + points.knownCount;
    const int node = nodes.Add(points.x[k], points.y[k]);
    nodes.Assign(column, node);
    nodes.Assign(column + 1, node);
  }
  for (int set = 0; set < static_cast<int>(normals.orientationOwners.size()); ++set) {
    const int k = normals.orientationOwners[set];
    if (k < 0 || k >= pointCount) throw std::invalid_argument("planar elimination order: no such set owner");
    // The nodes of the stations with unknowns come first, in their order.
    const int node = k >= points.knownCount ? k - points.knownCount : nodes.Add(points.x[k], points.y[k]);
    nodes.AssignFirst(coordinates + set, node);
  }
  return nodes;
}

}  // namespace

std::vector<int> PlanarEliminationOrder(const SparseNormals& normals, const PlanarPoints& points) {
  return NodeEliminationOrder(normals, PlanarNodes(normals, points));
}

}  // namespace varo
