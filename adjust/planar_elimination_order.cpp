#include "adjust/planar_elimination_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "adjust/nested_dissection.h"
#include "adjust/planar_columns.h"
#include "adjust/sparse_normals.h"

namespace varo {

namespace {

// The nodes the dissection orders: each station with unknowns (its set's
// orientation column when it has one, its X and Y columns), then each
// known station whose set has an orientation (that column alone). A node
// sits where its station does.
struct Nodes {
  std::vector<int> ofColumn;           // node of each column
  std::vector<std::vector<int>> columns;  // columns of each node, in elimination order
  std::vector<double> x;
  std::vector<double> y;

  int Add(const CStation& s) {
    columns.emplace_back();
    // A position that is not finite still needs a place in the order.
    x.push_back(std::isfinite(s.coord.x) ? s.coord.x : 0.0);
    y.push_back(std::isfinite(s.coord.y) ? s.coord.y : 0.0);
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

Nodes PlanarNodes(const CNetwork& network) {
  const SparseNormals& normals = network.sparseNormals;
  const int n = SparseUnknownCount(normals);
  const int coordinates = n - static_cast<int>(normals.orientationOwners.size());
  std::vector<const CStation*> bySeqNo(static_cast<std::size_t>(network.locatedCount) + 1, nullptr);
  for (const CStation& s : network.Stations())
    if (s.hasApproxXY && s.seqNo >= 1 && s.seqNo <= network.locatedCount) bySeqNo[s.seqNo] = &s;

  Nodes nodes;
  nodes.ofColumn.assign(static_cast<std::size_t>(n), -1);
  for (int column = 0; column < coordinates; column += 2) {
    const CStation* s = bySeqNo[column / 2 + network.knownOffset + 1];
    const int node = nodes.Add(*s);
    nodes.Assign(column, node);
    nodes.Assign(column + 1, node);
  }
  for (int k = 0; k < static_cast<int>(normals.orientationOwners.size()); ++k) {
    const CStation* s = bySeqNo[normals.orientationOwners[k]];
    const int node = HasPlanarUnknowns(*s) ? (PlanarXColumn(*s, network.knownOffset) - 1) / 2 : nodes.Add(*s);
    nodes.AssignFirst(coordinates + k, node);
  }
  return nodes;
}

}  // namespace

std::vector<int> PlanarEliminationOrder(const CNetwork& network) {
  const SparseNormals& normals = network.sparseNormals;
  const Nodes nodes = PlanarNodes(network);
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
  std::vector<int> starts(static_cast<std::size_t>(count) + 1, 0);
  std::vector<int> neighbours;
  for (int node = 0; node < count; ++node) {
    std::vector<int>& list = linked[node];
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    neighbours.insert(neighbours.end(), list.begin(), list.end());
    starts[node + 1] = static_cast<int>(neighbours.size());
    std::vector<int>().swap(list);
  }

  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(SparseUnknownCount(normals)));
  for (int node : NestedDissectionOrder(nodes.x, nodes.y, starts, neighbours))
    order.insert(order.end(), nodes.columns[node].begin(), nodes.columns[node].end());
  return order;
}

}  // namespace varo
