// SPDX-License-Identifier: Apache-2.0
#include "adjust/datum_defect.h"

#include <cstddef>
#include <numeric>

#include "adjust/adjust_messages.h"

namespace varo {

namespace {

// Parts of the network joined by observations, by station number.
class Parts {
 public:
  explicit Parts(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), std::size_t{0}); }
  std::size_t Find(std::size_t s) {
    while (parent_[s] != s) s = parent_[s] = parent_[parent_[s]];
    return s;
  }
  void Join(std::size_t a, std::size_t b) { parent_[Find(a)] = Find(b); }

 private:
  std::vector<std::size_t> parent_;
};

// What one part holds: its points (in list order), held points, and
// whether anything in it measures a length or an observation of a kind
// the lists do not hold, which may fix more than lines do.
struct Part {
  std::vector<std::string> points;
  std::vector<std::string> heldPoints;
  bool hasDistance = false;
  bool hasTypedObservation = false;
};

// At most this many names in one message; the rest are counted.
constexpr std::size_t kNamesShown = 10;

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
    if (i > 0) text += FixedText(TextId::kListSeparator);
    text += names[i];
  }
  if (names.size() > kNamesShown) text += Text(TextId::kNamesInAll, names.size());
  return text;
}

template <typename Takes, typename Joins>
std::vector<Part> FindParts(const CNetwork& network, const std::vector<bool>& held, Takes takes, Joins joins,
                            std::vector<std::size_t>& partOf) {
  Parts parts(network.StationCount());
  for (const CStation& s : network.Stations()) joins(s, [&](const CStation& t) { parts.Join(s.index, t.index); });
  for (const Observation& o : network.Observations())
    if (o.active) parts.Join(o.station, o.target);
  std::vector<Part> found;
  std::vector<std::size_t> slot(network.StationCount(), static_cast<std::size_t>(-1));
  partOf.assign(network.StationCount(), static_cast<std::size_t>(-1));
  for (const CStation& s : network.Stations()) {
    if (!takes(s)) continue;
    std::size_t& at = slot[parts.Find(s.index)];
    if (at == static_cast<std::size_t>(-1)) {
      at = found.size();
      found.emplace_back();
    }
    partOf[s.index] = at;
    found[at].points.push_back(s.name);
    if (held[s.index]) found[at].heldPoints.push_back(s.name);
  }
  for (const Observation& o : network.Observations())
    if (o.active && partOf[o.station] != static_cast<std::size_t>(-1))
      found[partOf[o.station]].hasTypedObservation = true;
  return found;
}

}  // namespace

UnsolvableCause ExplainPlanarUnsolvable(const CNetwork& network, const std::vector<bool>& held,
                                        const std::string& columnStation) {
  std::vector<std::size_t> partOf;
  const auto located = [](const CStation& s) { return s.hasApproxXY; };
  std::vector<Part> parts = FindParts(
      network, held, located,
      [&](const CStation& s, auto join) {
        if (!s.hasApproxXY) return;
        for (const CObservation& o : s.directions)
          if (o.target->hasApproxXY && (!o.noDirection || o.distance != 0.0)) join(*o.target);
      },
      partOf);
  for (const CStation& s : network.Stations()) {
    if (!s.hasApproxXY) continue;
    for (const CObservation& o : s.directions)
      if (o.distance != 0.0 && o.target->hasApproxXY) parts[partOf[s.index]].hasDistance = true;
  }
  // A part no held point ties is undetermined as a whole.
  for (const Part& part : parts)
    if (part.heldPoints.empty())
      return {adjust_messages::PlanarUnsolvable(JoinNames(part.points)), JoinNames(part.points)};
  // One held point fixes a part's position only: without kinds of their own
  // that could fix more, its orientation is free, and its scale too without
  // a distance.
  for (const Part& part : parts) {
    if (part.heldPoints.size() != 1 || part.hasTypedObservation || part.points.size() < 2) continue;
    return {adjust_messages::PlanarDatumLacks(part.heldPoints.front(), !part.hasDistance), part.heldPoints.front()};
  }
  return {adjust_messages::PlanarUnsolvable(columnStation), columnStation};
}

UnsolvableCause ExplainLevellingUnsolvable(const CNetwork& network, const std::vector<bool>& held,
                                           const std::string& columnStation) {
  std::vector<std::size_t> partOf;
  const std::vector<Part> parts = FindParts(
      network, held, [](const CStation& s) { return s.hasApproxH; },
      [&](const CStation& s, auto join) {
        if (!s.hasApproxH) return;
        // A line without a positive length carries no weight and joins nothing.
        for (const CObservation& o : s.levellings)
          if (o.target->hasApproxH && o.distance > 0) join(*o.target);
      },
      partOf);
  for (const Part& part : parts)
    if (part.heldPoints.empty())
      return {adjust_messages::LevellingUnsolvable(JoinNames(part.points)), JoinNames(part.points)};
  return {adjust_messages::LevellingUnsolvable(columnStation), columnStation};
}

}  // namespace varo
