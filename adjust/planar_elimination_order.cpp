// SPDX-License-Identifier: Apache-2.0
#include "adjust/planar_elimination_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "sparse/nested_dissection.h"
#include "sparse/sparse_normals.h"

namespace varo {

namespace {

// A node is dense, and ordered after the dissection, when it links to at
// least kDenseLinksFactor·√nodes others (and kDenseLinksFloor): far more
// than the dozen or so neighbours of a station in a network of lines.
constexpr double kDenseLinksFactor = 10.0;
constexpr std::size_t kDenseLinksFloor = 64;

// The nodes the dissection orders: each station with unknowns (its set's
// orientation column when it has one, its X and Y columns), then each
// known station whose set has an orientation (that column alone). A node
// sits where its station does.
struct Nodes {
  std::vector<int> ofColumn;           // node of each column
  std::vector<std::vector<int>> columns;  // columns of each node, in elimination order
  std::vector<double> x;
  std::vector<double> y;

  int Add(double atX, double atY) {
    columns.emplace_back();
    // A position that is not finite still needs a place in the order.
    x.push_back(std::isfinite(atX) ? atX : 0.0);
    y.push_back(std::isfinite(atY) ? atY : 0.0);
    return static_cast<int>(columns.size()) - 1;
  }
  void Assign(int column, int node) {
    ofColumn[column] = node;
    columns[node].push_back(column);
  }
  // A set's orientation goes before its station's coordinates, as the
  // reduced sum equation eliminates it first: a defect of the network (a
  // rotation about a single known point) then shows in the pivot of a
  // coordinate, where the packed solver finds it, and not in that of an
  // orientation, whose share of the defect is hundreds of times smaller.
  void AssignFirst(int column, int node) {
    ofColumn[column] = node;
    columns[node].insert(columns[node].begin(), column);
  }
};

Nodes PlanarNodes(const SparseNormals& normals, const PlanarPoints& points) {
  const int n = SparseUnknownCount(normals);
  const int coordinates = n - static_cast<int>(normals.orientationOwners.size());
  const int pointCount = static_cast<int>(points.x.size());
  if (coordinates != 2 * (pointCount - points.knownCount) || points.y.size() != points.x.size())
    throw std::invalid_argument("planar elimination order: the points do not own the columns");

  Nodes nodes;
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
  const Nodes nodes = PlanarNodes(normals, points);
  const int count = static_cast<int>(nodes.columns.size());

  // Nodes joined by an element of N, listed both ways, each pair once.
  std::vector<std::vector<int>> linked(static_cast<std::size_t>(count));
  for (int column = 0; column < SparseUnknownCount(normals); ++column) {
    const int a = nodes.ofColumn[column];
    for (int p = normals.columnStarts[column]; p < normals.columnStarts[column + 1]; ++p) {
      const int b = nodes.ofColumn[normals.rows[p]];
      if (b == a) continue;
      linked[a].push_back(b);
      linked[b].push_back(a);
    }
  }
  // A station that sights a large share of the network (a set-up of a
  // radial survey) joins everything it sights: eliminated early it would
  // fill the factor densely, eliminated last it costs one dense row. Such
  // nodes are left out of the dissection and ordered last, fewest links
  // first.
  const std::size_t denseFrom =
      std::max<std::size_t>(kDenseLinksFloor, static_cast<std::size_t>(kDenseLinksFactor * std::sqrt(count)));
  std::vector<int> dense;
  std::vector<int> sparseIndex(static_cast<std::size_t>(count), -1);
  std::vector<double> x, y;
  for (int node = 0; node < count; ++node) {
    if (linked[node].size() >= denseFrom) {
      dense.push_back(node);
      continue;
    }
    sparseIndex[node] = static_cast<int>(x.size());
    x.push_back(nodes.x[node]);
    y.push_back(nodes.y[node]);
  }
  std::vector<int> sparseNodes;
  sparseNodes.reserve(x.size());
  std::vector<int> starts(1, 0);
  std::vector<int> neighbours;
  for (int node = 0; node < count; ++node) {
    std::vector<int>& list = linked[node];
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    if (sparseIndex[node] >= 0) {
      sparseNodes.push_back(node);
      for (int other : list)
        if (sparseIndex[other] >= 0) neighbours.push_back(sparseIndex[other]);
      starts.push_back(static_cast<int>(neighbours.size()));
    }
  }
  std::stable_sort(dense.begin(), dense.end(), [&](int a, int b) { return linked[a].size() < linked[b].size(); });
  linked.clear();

  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(SparseUnknownCount(normals)));
  for (int k : NestedDissectionOrder(x, y, starts, neighbours))
    order.insert(order.end(), nodes.columns[sparseNodes[k]].begin(), nodes.columns[sparseNodes[k]].end());
  for (int node : dense) order.insert(order.end(), nodes.columns[node].begin(), nodes.columns[node].end());
  return order;
}

}  // namespace varo
