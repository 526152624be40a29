// SPDX-License-Identifier: Apache-2.0
#include "adjust/levelling_misclosures.h"

#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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
  SpanningTree(int nodes, const std::vector<Edge>& edges) : edges_(edges), adjacent_(nodes) {
    for (int e = 0; e < static_cast<int>(edges.size()); ++e) {
      adjacent_[static_cast<std::size_t>(edges[e].from)].push_back({e, true});
      adjacent_[static_cast<std::size_t>(edges[e].to)].push_back({e, false});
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
      for (const Arc& arc : adjacent_[static_cast<std::size_t>(u)]) {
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

  // Ancestors 2^j up, for the lowest common ancestor in log time.
  void PrepareAncestors() {
    const std::size_t n = parent_.size();
    up_.assign(1, parent_);
    while ((std::size_t{1} << up_.size()) < n) {
      const std::vector<int>& last = up_.back();
      std::vector<int> next(n, -1);
      for (std::size_t v = 0; v < n; ++v)
        if (last[v] >= 0) next[v] = last[static_cast<std::size_t>(last[v])];
      up_.push_back(std::move(next));
    }
  }

  int CommonAncestor(int a, int b) const {
    if (depth_[static_cast<std::size_t>(a)] < depth_[static_cast<std::size_t>(b)]) std::swap(a, b);
    int climb = depth_[static_cast<std::size_t>(a)] - depth_[static_cast<std::size_t>(b)];
    for (std::size_t j = 0; climb > 0; ++j, climb >>= 1)
      if (climb & 1) a = up_[j][static_cast<std::size_t>(a)];
    if (a == b) return a;
    for (std::size_t j = up_.size(); j-- > 0;) {
      const int pa = up_[j][static_cast<std::size_t>(a)];
      const int pb = up_[j][static_cast<std::size_t>(b)];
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
  std::vector<std::vector<Arc>> adjacent_;
  std::vector<int> parent_, parentEdge_, depth_, benchmark_;
  std::vector<double> height_, distance_;
  std::vector<std::vector<int>> up_;
};

}  // namespace

std::vector<LevellingMisclosure> LevellingMisclosures(const CNetwork& network, LevellingGrade grade) {
  std::vector<const CStation*> stations;
  std::unordered_map<const CStation*, int> node;
  for (const CStation& s : network.Stations()) {
    node.emplace(&s, static_cast<int>(stations.size()));
    stations.push_back(&s);
  }
  const int datum = static_cast<int>(stations.size());

  // The known heights hang from the datum by their heights, with no length.
  std::vector<Edge> edges;
  for (int k = 0; k < datum; ++k)
    if (stations[static_cast<std::size_t>(k)]->isKnownH)
      edges.push_back({datum, k, stations[static_cast<std::size_t>(k)]->given.h, 0.0, nullptr, nullptr});
  std::unordered_set<const CObservation*> otherEnds;
  for (int k = 0; k < datum; ++k) {
    const CStation& from = *stations[static_cast<std::size_t>(k)];
    for (const CObservation& o : from.levellings) {
      if (otherEnds.count(&o) || o.target == &from || !(o.distance > 0)) continue;
      if (const CObservation* back = o.target->levellings.Find(&from)) otherEnds.insert(back);
      // Each line runs as it was entered, so that a closing line is named,
      // and its misclosure signed, as the field book has it.
      if (o.enteredAtTarget) edges.push_back({node.at(o.target), k, -o.direction, o.distance, o.target, &from});
      else edges.push_back({k, node.at(o.target), o.direction, o.distance, &from, o.target});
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
