// SPDX-License-Identifier: Apache-2.0
#include "sparse/graph_elimination_order.h"

#include <algorithm>
#include <cstddef>

#include "sparse/nested_dissection.h"
#include "sparse/sparse_normals.h"

namespace varo {

namespace {

// Both triangles of the pattern, without the diagonal.
struct Graph {
  std::vector<int> starts;
  std::vector<int> neighbours;
  int Size() const { return static_cast<int>(starts.size()) - 1; }
};

Graph GraphOf(const SparseNormals& normals) {
  const int n = SparseUnknownCount(normals);
  Graph graph;
  graph.starts.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int column = 0; column < n; ++column) {
    for (int p = normals.columnStarts[column]; p < normals.columnStarts[column + 1]; ++p) {
      if (normals.rows[p] == column) continue;
      ++graph.starts[column + 1];
      ++graph.starts[normals.rows[p] + 1];
    }
  }
  for (int k = 0; k < n; ++k) graph.starts[k + 1] += graph.starts[k];
  graph.neighbours.resize(static_cast<std::size_t>(graph.starts[n]));
  std::vector<int> next(graph.starts.begin(), graph.starts.end() - 1);
  for (int column = 0; column < n; ++column) {
    for (int p = normals.columnStarts[column]; p < normals.columnStarts[column + 1]; ++p) {
      const int row = normals.rows[p];
      if (row == column) continue;
      graph.neighbours[next[column]++] = row;
      graph.neighbours[next[row]++] = column;
    }
  }
  return graph;
}

// Distances in edges from source; every other part of the graph is measured
// from its first node.
std::vector<int> DistancesFrom(const Graph& graph, int source) {
  const int n = graph.Size();
  std::vector<int> distance(static_cast<std::size_t>(n), -1);
  std::vector<int> queue;
  queue.reserve(static_cast<std::size_t>(n));
  auto search = [&](int from) {
    if (distance[from] != -1) return;
    distance[from] = 0;
    queue.clear();
    queue.push_back(from);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int node = queue[head];
      for (int p = graph.starts[node]; p < graph.starts[node + 1]; ++p) {
        const int next = graph.neighbours[p];
        if (distance[next] != -1) continue;
        distance[next] = distance[node] + 1;
        queue.push_back(next);
      }
    }
  };
  search(source);
  for (int node = 0; node < n; ++node) search(node);
  return distance;
}

// The node whose distance is largest, the first among equals.
int Farthest(const std::vector<int>& distance) {
  return static_cast<int>(std::max_element(distance.begin(), distance.end()) - distance.begin());
}

}  // namespace

std::vector<int> GraphEliminationOrder(const SparseNormals& normals) {
  const Graph graph = GraphOf(normals);
  const int n = graph.Size();
  if (n == 0) return {};
  // Two ends of the graph, a and b, then the two ends across it: c as far
  // as can be from both, and d far from c.
  const int a = Farthest(DistancesFrom(graph, 0));
  const std::vector<int> da = DistancesFrom(graph, a);
  const std::vector<int> db = DistancesFrom(graph, Farthest(da));
  std::vector<int> nearer(static_cast<std::size_t>(n));
  for (int node = 0; node < n; ++node) nearer[node] = std::min(da[node], db[node]);
  const std::vector<int> dc = DistancesFrom(graph, Farthest(nearer));
  const std::vector<int> dd = DistancesFrom(graph, Farthest(dc));
  // Whole-number distances tie often; a small share of the other coordinate
  // breaks the ties, so that a cut through a level keeps to one side of it.
  constexpr double kTieBreak = 1e-7;
  std::vector<double> x(static_cast<std::size_t>(n));
  std::vector<double> y(static_cast<std::size_t>(n));
  for (int node = 0; node < n; ++node) {
    const double along = da[node] - db[node];
    const double across = dc[node] - dd[node];
    x[node] = along + kTieBreak * across;
    y[node] = across + kTieBreak * along;
  }
  return NestedDissectionOrder(x, y, graph.starts, graph.neighbours);
}

}  // namespace varo
