// SPDX-License-Identifier: Apache-2.0
#include "adjust/levelling_misclosures.h"

#include <cmath>
#include <cstddef>
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace varo {

namespace {

constexpr double kMillimetresPerMetre = 1000.0;

struct Edge {
  int from;
  int to;
  double heightDifference;  // m, to minus from
  double length;
  const CStation* fromStation;
  const CStation* toStation;
};

struct Arc {
  int edge;
  bool forward;  // walked from its from to its to
};

// The tree of breadth-first search over the stations and the datum, with
// what each node inherits along it.
class SpanningTree {
 public:
  SpanningTree(int nodes, const std::vector<Edge>& edges) : edges_(edges) {
    // Each node's arcs in the order of the edges, in one array.
    adjacentStarts_.assign(static_cast<std::size_t>(nodes) + 1, 0);
    for (const Edge& e : edges) {
      ++adjacentStarts_[static_cast<std::size_t>(e.from) + 1];
      ++adjacentStarts_[static_cast<std::size_t>(e.to) + 1];
    }
    for (std::size_t v = 0; v < static_cast<std::size_t>(nodes); ++v) adjacentStarts_[v + 1] += adjacentStarts_[v];
    adjacent_.resize(static_cast<std::size_t>(adjacentStarts_.back()));
    std::vector<int> next(adjacentStarts_.begin(), adjacentStarts_.end() - 1);
    for (int e = 0; e < static_cast<int>(edges.size()); ++e) {
      adjacent_[static_cast<std::size_t>(next[static_cast<std::size_t>(edges[e].from)]++)] = {e, true};
      adjacent_[static_cast<std::size_t>(next[static_cast<std::size_t>(edges[e].to)]++)] = {e, false};
    }
    parent_.assign(static_cast<std::size_t>(nodes), -1);
    parentEdge_.assign(static_cast<std::size_t>(nodes), -1);
    depth_.assign(static_cast<std::size_t>(nodes), -1);
    height_.assign(static_cast<std::size_t>(nodes), 0.0);
    distance_.assign(static_cast<std::size_t>(nodes), 0.0);
    benchmark_.assign(static_cast<std::size_t>(nodes), -1);
  }

  // Grows the tree of root's component; the datum goes first, so that
  // every known height hangs from it.
  void Grow(int root, int datum) {
    std::vector<int> queue{root};
    depth_[static_cast<std::size_t>(root)] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int u = queue[head];
      for (int a = adjacentStarts_[static_cast<std::size_t>(u)]; a < adjacentStarts_[static_cast<std::size_t>(u) + 1];
           ++a) {
        const Arc& arc = adjacent_[static_cast<std::size_t>(a)];
        const Edge& e = edges_[static_cast<std::size_t>(arc.edge)];
        const int v = arc.forward ? e.to : e.from;
        if (depth_[static_cast<std::size_t>(v)] >= 0) continue;
        const std::size_t vi = static_cast<std::size_t>(v);
        parent_[vi] = u;
        parentEdge_[vi] = arc.edge;
        depth_[vi] = depth_[static_cast<std::size_t>(u)] + 1;
        height_[vi] = height_[static_cast<std::size_t>(u)] + (arc.forward ? e.heightDifference : -e.heightDifference);
        distance_[vi] = distance_[static_cast<std::size_t>(u)] + e.length;
        benchmark_[vi] = u == datum ? v : benchmark_[static_cast<std::size_t>(u)];
        queue.push_back(v);
      }
    }
  }

  bool Reached(int node) const { return depth_[static_cast<std::size_t>(node)] >= 0; }
  bool InTree(int edge) const {
    const Edge& e = edges_[static_cast<std::size_t>(edge)];
    return parentEdge_[static_cast<std::size_t>(e.to)] == edge || parentEdge_[static_cast<std::size_t>(e.from)] == edge;
  }

  // Ancestors 2^j up, for the lowest common ancestor in log time; a node's
  // ancestors side by side, as the climb reads them.
  void PrepareAncestors() {
    const std::size_t n = parent_.size();
    levels_ = 1;
    while ((std::size_t{1} << levels_) < n) ++levels_;
    up_.assign(n * levels_, -1);
    for (std::size_t v = 0; v < n; ++v) up_[v * levels_] = parent_[v];
    for (std::size_t j = 1; j < levels_; ++j)
      for (std::size_t v = 0; v < n; ++v) {
        const int half = up_[v * levels_ + j - 1];
        if (half >= 0) up_[v * levels_ + j] = up_[static_cast<std::size_t>(half) * levels_ + j - 1];
      }
  }

  int Up(int v, std::size_t j) const { return up_[static_cast<std::size_t>(v) * levels_ + j]; }

  int CommonAncestor(int a, int b) const {
    if (depth_[static_cast<std::size_t>(a)] < depth_[static_cast<std::size_t>(b)]) std::swap(a, b);
    int climb = depth_[static_cast<std::size_t>(a)] - depth_[static_cast<std::size_t>(b)];
    for (std::size_t j = 0; climb > 0; ++j, climb >>= 1)
      if (climb & 1) a = Up(a, j);
    if (a == b) return a;
    for (std::size_t j = levels_; j-- > 0;) {
      const int pa = Up(a, j);
      const int pb = Up(b, j);
      if (pa != pb) {
        a = pa;
        b = pb;
      }
    }
    return parent_[static_cast<std::size_t>(a)];
  }

  int Depth(int v) const { return depth_[static_cast<std::size_t>(v)]; }
  double Height(int v) const { return height_[static_cast<std::size_t>(v)]; }
  double Distance(int v) const { return distance_[static_cast<std::size_t>(v)]; }
  int Benchmark(int v) const { return benchmark_[static_cast<std::size_t>(v)]; }

 private:
  const std::vector<Edge>& edges_;
  std::vector<int> adjacentStarts_;  // node v's arcs: adjacent_[adjacentStarts_[v] … adjacentStarts_[v + 1] − 1]
  std::vector<Arc> adjacent_;
  std::vector<int> parent_, parentEdge_, depth_, benchmark_;
  std::vector<double> height_, distance_;
  std::size_t levels_ = 0;
  std::vector<int> up_;  // up_[v · levels_ + j]: the ancestor 2^j above v, or −1
};

}  // namespace

std::vector<LevellingMisclosure> LevellingMisclosures(const CNetwork& network, LevellingGrade grade) {
  // Nodes by the stations' numbers, which stay when the list is reordered;
  // each station's lines numbered on from lineStarts[its node].
  std::vector<const CStation*> stations;
  std::size_t numbers = 0;
  for (const CStation& s : network.Stations()) numbers = std::max(numbers, s.index + 1);
  std::vector<int> nodeOfNumber(numbers, -1);
  std::vector<std::size_t> lineStarts{0};
  for (const CStation& s : network.Stations()) {
    nodeOfNumber[s.index] = static_cast<int>(stations.size());
    stations.push_back(&s);
    lineStarts.push_back(lineStarts.back() + s.levellings.size());
  }
  auto node = [&](const CStation* s) {
    if (s->index >= numbers || nodeOfNumber[s->index] < 0) throw std::out_of_range("misclosures: a line to no station");
    return nodeOfNumber[s->index];
  };
  const int datum = static_cast<int>(stations.size());

  // The known heights hang from the datum by their heights, with no length.
  std::vector<Edge> edges;
  for (int k = 0; k < datum; ++k)
    if (stations[static_cast<std::size_t>(k)]->isKnownH)
      edges.push_back({datum, k, stations[static_cast<std::size_t>(k)]->given.h, 0.0, nullptr, nullptr});
  // The lines met already from their other end, by their numbers.
  std::vector<char> otherEnd(lineStarts.back(), 0);
  for (int k = 0; k < datum; ++k) {
    const CStation& from = *stations[static_cast<std::size_t>(k)];
    for (std::size_t i = 0; i < from.levellings.size(); ++i) {
      const CObservation& o = from.levellings[i];
      if (otherEnd[lineStarts[static_cast<std::size_t>(k)] + i] || o.target == &from || !(o.distance > 0)) continue;
      const int to = node(o.target);
      if (const CObservation* back = o.target->levellings.Find(&from))
        otherEnd[lineStarts[static_cast<std::size_t>(to)] + static_cast<std::size_t>(back - &o.target->levellings[0])] = 1;
      // Each line runs as it was entered, so that a closing line is named,
      // and its misclosure signed, as the field book has it.
      if (o.enteredAtTarget) edges.push_back({to, k, -o.direction, o.distance, o.target, &from});
      else edges.push_back({k, to, o.direction, o.distance, &from, o.target});
    }
  }

  SpanningTree tree(datum + 1, edges);
  tree.Grow(datum, datum);
  for (int k = 0; k < datum; ++k)
    if (!tree.Reached(k)) tree.Grow(k, datum);
  tree.PrepareAncestors();

  std::vector<LevellingMisclosure> misclosures;
  const double coefficient = ToleranceCoefficientMm(grade);
  for (int e = 0; e < static_cast<int>(edges.size()); ++e) {
    if (tree.InTree(e)) continue;
    const Edge& edge = edges[static_cast<std::size_t>(e)];
    const int top = tree.CommonAncestor(edge.from, edge.to);
    LevellingMisclosure m;
    m.closingFrom = edge.fromStation->name;
    m.closingTo = edge.toStation->name;
    m.betweenBenchmarks = top == datum;
    m.lines = tree.Depth(edge.from) + tree.Depth(edge.to) - 2 * tree.Depth(top) + 1;
    if (m.betweenBenchmarks) {
      m.lines -= 2;  // the two hangings from the datum are no lines
      m.firstBenchmark = stations[static_cast<std::size_t>(tree.Benchmark(edge.from))]->name;
      m.lastBenchmark = stations[static_cast<std::size_t>(tree.Benchmark(edge.to))]->name;
    }
    m.lengthKm = tree.Distance(edge.from) + tree.Distance(edge.to) - 2 * tree.Distance(top) + edge.length;
    // Round the cycle: up the tree to `from`, along the line, back down from
    // `to`; through the datum the known heights enter with their signs.
    m.misclosureMm = (tree.Height(edge.from) + edge.heightDifference - tree.Height(edge.to)) * kMillimetresPerMetre;
    m.toleranceMm = coefficient * std::sqrt(m.lengthKm);
    m.exceeded = std::fabs(m.misclosureMm) > m.toleranceMm;
    misclosures.push_back(m);
  }
  return misclosures;
}

}  // namespace varo
