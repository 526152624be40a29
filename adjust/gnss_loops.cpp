// SPDX-License-Identifier: Apache-2.0
#include "adjust/gnss_loops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <numeric>
#include <utility>
#include <vector>

#include "core/baseline.h"

namespace varo {

namespace {

constexpr double kMillimetresPerMetre = 1000.0;
constexpr double kKilometresPerMetre = 1e-3;

class Joined {
 public:
  explicit Joined(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), std::size_t{0}); }
  std::size_t Root(std::size_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  // False when they were joined already.
  bool Join(std::size_t a, std::size_t b) {
    a = Root(a), b = Root(b);
    if (a == b) return false;
    parent_[a] = b;
    return true;
  }

 private:
  std::vector<std::size_t> parent_;
};

// A baseline taken into the graph, seen from one of its ends.
struct Edge {
  std::size_t to;
  std::size_t baseline;  // in the list of taken baselines
  double sign;           // +1 walked as observed, −1 against it
};

double Length(const Observation& o) { return std::hypot(o.values[0], o.values[1], o.values[2]); }

}  // namespace

GnssBaselineChecks CheckBaselines(const CNetwork& network, const GnssPrecision& precision) {
  GnssBaselineChecks checks;
  std::vector<const Observation*> baselines;
  for (const Observation& o : network.Observations())
    if (o.kind == kBaselineKind && o.active && o.station != o.target) baselines.push_back(&o);
  std::stable_sort(baselines.begin(), baselines.end(),
                   [](const Observation* a, const Observation* b) { return a->session < b->session; });
  auto sessionName = [&](const Observation& o) {
    return o.session < network.sessionNames.size() ? network.sessionNames[o.session] : std::string();
  };
  std::vector<std::string> names(network.StationCount());
  for (const CStation& s : network.Stations()) names[s.index] = s.name;

  const std::size_t n = network.StationCount();
  Joined joined(n);
  std::vector<std::vector<Edge>> graph(n);
  std::vector<const Observation*> taken;
  std::map<std::pair<std::size_t, std::size_t>, const Observation*> firstOfPair;
  // Breadth-first search state, reused: a stamp per search marks the points reached.
  std::vector<std::uint32_t> reached(n, 0);
  std::vector<Edge> cameBy(n);
  std::uint32_t stamp = 0;
  std::deque<std::size_t> queue;

  for (const Observation* o : baselines) {
    const std::pair<std::size_t, std::size_t> pair = std::minmax(o->station, o->target);
    const auto [first, added] = firstOfPair.emplace(pair, o);
    if (!added) {
      const Observation& before = *first->second;
      GnssRepeatedBaseline r;
      r.from = names[before.station];
      r.to = names[before.target];
      r.first = before.id;
      r.second = o->id;
      r.firstSession = sessionName(before);
      r.secondSession = sessionName(*o);
      r.firstLengthMetres = Length(before);
      r.secondLengthMetres = Length(*o);
      r.differenceMm = (r.secondLengthMetres - r.firstLengthMetres) * kMillimetresPerMetre;
      const double meanKm = (r.firstLengthMetres + r.secondLengthMetres) / 2.0 * kKilometresPerMetre;
      r.toleranceMm = 2.0 * std::sqrt(2.0) * precision.SigmaMm(meanKm);
      r.exceeded = std::fabs(r.differenceMm) > r.toleranceMm;
      checks.repeated.push_back(std::move(r));
      continue;
    }
    const std::size_t index = taken.size();
    taken.push_back(o);
    if (!joined.Join(o->station, o->target)) {
      // The shortest way back from the target to the station through the
      // baselines taken so far, walked as a loop: station → target by this
      // baseline, then along the way found back to the station.
      ++stamp;
      queue.clear();
      queue.push_back(o->target);
      reached[o->target] = stamp;
      while (!queue.empty() && reached[o->station] != stamp) {
        const std::size_t at = queue.front();
        queue.pop_front();
        for (const Edge& e : graph[at]) {
          if (reached[e.to] == stamp) continue;
          reached[e.to] = stamp;
          cameBy[e.to] = {at, e.baseline, e.sign};
          queue.push_back(e.to);
        }
      }
      GnssLoopClosure loop;
      std::array<double, 3> sum = o->values;
      double length = Length(*o);
      loop.points.push_back(names[o->station]);
      loop.baselines.push_back(o->id);
      bool oneSession = o->session != Observation::kNoSession;
      // The way was found from the target, so it is read backwards from
      // the station: each step goes from a point to the one it was
      // reached from, against the edge that reached it.
      std::vector<std::size_t> way;
      for (std::size_t at = o->station; at != o->target; at = cameBy[at].to) way.push_back(at);
      std::vector<std::pair<std::size_t, double>> steps;  // baseline, sign walked target → … → station
      for (auto it = way.rbegin(); it != way.rend(); ++it) steps.emplace_back(cameBy[*it].baseline, cameBy[*it].sign);
      std::size_t at = o->target;
      for (const auto& [b, sign] : steps) {
        const Observation& step = *taken[b];
        loop.points.push_back(names[at]);
        loop.baselines.push_back(step.id);
        for (int c = 0; c < 3; ++c) sum[c] += sign * step.values[c];
        length += Length(step);
        oneSession = oneSession && step.session == o->session;
        at = sign > 0 ? step.target : step.station;
      }
      const int count = static_cast<int>(loop.baselines.size());
      loop.synchronous = oneSession;
      if (oneSession) loop.session = sessionName(*o);
      loop.lengthMetres = length;
      for (int c = 0; c < 3; ++c) loop.misclosureMm[c] = sum[c] * kMillimetresPerMetre;
      loop.totalMm = std::hypot(loop.misclosureMm[0], loop.misclosureMm[1], loop.misclosureMm[2]);
      const double sigma = precision.SigmaMm(length / count * kKilometresPerMetre);
      const double share = loop.synchronous ? 1.0 / 5.0 : 2.0;
      loop.componentToleranceMm = share * std::sqrt(static_cast<double>(count)) * sigma;
      loop.totalToleranceMm = share * std::sqrt(3.0 * count) * sigma;
      loop.exceeded = loop.totalMm > loop.totalToleranceMm;
      for (const double w : loop.misclosureMm)
        loop.exceeded = loop.exceeded || std::fabs(w) > loop.componentToleranceMm;
      checks.loops.push_back(std::move(loop));
    }
    // Walked from the station the vector is as observed; from the target, against it.
    graph[o->station].push_back({o->target, index, 1.0});
    graph[o->target].push_back({o->station, index, -1.0});
  }
  return checks;
}

}  // namespace varo
