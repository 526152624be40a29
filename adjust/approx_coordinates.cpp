// SPDX-License-Identifier: Apache-2.0
#include "adjust/approx_coordinates.h"

#include <cmath>
#include <cstddef>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "adjust/adjust_messages.h"
#include "adjust/approx_geometry.h"
#include "adjust/approx_refinement.h"
#include "core/angles.h"

namespace varo {

namespace {

// Local frame of the traversal: the start station's position, metres.
constexpr double kLocalOriginX = 10000.0;
constexpr double kLocalOriginY = 10000.0;
// Two sights of a point cross well enough to place it when they meet at
// more than this angle (radians, about 5°).
constexpr double kLeastCrossingSine = 0.087;

// A sight from an oriented station to a point it has no distance to.
struct Sight {
  double x = 0.0;
  double y = 0.0;
  double azimuth = 0.0;
};

std::optional<std::pair<double, double>> LocatedPosition(const CStation& s) {
  if (!s.hasApproxXY) return std::nullopt;
  return std::make_pair(s.coord.x, s.coord.y);
}

// The breadth-first placing of the stations. Each station is queued once,
// when it is located; a station with nothing located to orient on waits
// aside and is queued again when one of its targets is located, so that the
// work stays linear in the observations whatever the order of the file.
class Traversal {
 public:
  explicit Traversal(CNetwork& network) {
    for (CStation& s : network.Stations()) index_.emplace(&s, static_cast<int>(index_.size()));
    observers_.resize(index_.size());
    sights_.resize(index_.size());
    waiting_.assign(index_.size(), false);
    orientation_.resize(index_.size());
    for (CStation& s : network.Stations())
      for (const CObservation& o : s.directions)
        if (IsDirectionToAnother(s, o)) observers_[Index(*o.target)].push_back(&s);
  }

  void Locate(CStation& station, double x, double y) {
    station.coord.SetXY(x, y);
    station.hasApproxXY = true;
    if (!station.directions.empty()) queue_.push_back(&station);
    for (CStation* observer : observers_[Index(station)]) {
      if (!observer->hasApproxXY) unlocatedObservers_.push_back(observer);
      if (!waiting_[Index(*observer)]) continue;
      waiting_[Index(*observer)] = false;
      queue_.push_back(observer);
    }
  }

  // Works the queue; then places what two sights fix among the stations
  // given (in list order), then a station that sights two located points
  // with distances, and goes on while that locates anything.
  void Run(const std::vector<CStation*>& stations) {
    do {
      while (!queue_.empty()) {
        CStation* station = queue_.front();
        queue_.pop_front();
        const std::optional<double> z = Orientation(*station);
        if (!z) {
          waiting_[Index(*station)] = true;
          continue;
        }
        orientation_[Index(*station)] = *z;
        PlaceTargets(*station, *z);
      }
    } while (PlaceBySights(stations) || PlaceByOwnSights());
  }

 private:
  int Index(const CStation& s) const { return index_.at(&s); }

  // A line read from both ends gives the difference of the two sets'
  // orientations with no position involved: z(station) = z(target) +
  // reading back + π − reading out. Carried that way the orientation errs
  // only by the noise of the readings along the way, where one taken from
  // the positions of placed targets would add their errors, multiplied by
  // the ratio of the lines, at every station. Without such a line the
  // located targets orient the set.
  std::optional<double> Orientation(const CStation& station) const {
    double sumCos = 0.0;
    double sumSin = 0.0;
    for (const CObservation& o : station.directions) {
      if (!IsDirectionToAnother(station, o)) continue;
      const std::optional<double>& zTarget = orientation_[Index(*o.target)];
      if (!zTarget) continue;
      const CObservation* back = o.target->FindPlanarObservation(&station);
      if (back == nullptr || !IsDirectionToAnother(*o.target, *back)) continue;
      const double z = *zTarget + back->direction + kPi - o.direction;
      sumCos += std::cos(z);
      sumSin += std::sin(z);
    }
    if (sumCos != 0.0 || sumSin != 0.0) return std::atan2(sumSin, sumCos);
    return SetOrientation(station, LocatedPosition);
  }

  void PlaceTargets(CStation& station, double z) {
    for (const CObservation& o : station.directions) {
      CStation& target = *o.target;
      if (target.hasApproxXY || !IsDirectionToAnother(station, o)) continue;
      const double azimuth = z + o.direction;
      const double d = LineDistance(station, o);
      if (d > 0) {
        Locate(target, station.coord.x + d * std::cos(azimuth), station.coord.y + d * std::sin(azimuth));
      } else {
        sights_[Index(target)].push_back({station.coord.x, station.coord.y, azimuth});
      }
    }
  }

  // Each unlocated point sighted from two oriented stations at a good angle
  // goes where the two sights that cross best meet.
  bool PlaceBySights(const std::vector<CStation*>& stations) {
    bool placed = false;
    for (CStation* station : stations) {
      CStation& s = *station;
      std::vector<Sight>& sights = sights_[Index(s)];
      if (s.hasApproxXY || sights.size() < 2) continue;
      const Sight* a = nullptr;
      const Sight* b = nullptr;
      double bestSine = kLeastCrossingSine;
      for (std::size_t i = 0; i < sights.size(); ++i) {
        for (std::size_t j = i + 1; j < sights.size(); ++j) {
          const double sine = std::fabs(std::sin(sights[j].azimuth - sights[i].azimuth));
          if (sine > bestSine) bestSine = sine, a = &sights[i], b = &sights[j];
        }
      }
      if (a == nullptr) continue;
      // a + t·(cos, sin)(a.azimuth) = b + u·(cos, sin)(b.azimuth), solved for t.
      const double t = ((b->x - a->x) * std::sin(b->azimuth) - (b->y - a->y) * std::cos(b->azimuth)) /
                       std::sin(b->azimuth - a->azimuth);
      Locate(s, a->x + t * std::cos(a->azimuth), a->y + t * std::sin(a->azimuth));
      std::vector<Sight>().swap(sights);
      placed = true;
    }
    return placed;
  }

  // A station that nobody sights with a distance is still fixed by its own
  // set: two located points it measured, with their readings and
  // distances, place it as a free station (the rigid fit of its sights,
  // drawn from it at orientation 0, onto the points). Tried last, so that a
  // network the sights of others locate is placed as before; the stations
  // tried are those that sight a point located since the last try.
  bool PlaceByOwnSights() {
    std::vector<CStation*> candidates;
    candidates.swap(unlocatedObservers_);
    bool placed = false;
    for (CStation* station : candidates) {
      if (station->hasApproxXY) continue;
      if (const std::optional<std::pair<double, double>> at = FreeStationPosition(*station)) {
        Locate(*station, at->first, at->second);
        placed = true;
      }
    }
    return placed;
  }

  static std::optional<std::pair<double, double>> FreeStationPosition(const CStation& station) {
    struct Pair {
      double localX, localY, x, y;
    };
    std::vector<Pair> pairs;
    for (const CObservation& o : station.directions) {
      const double d = IsDirectionToAnother(station, o) ? LineDistance(station, o) : 0.0;
      if (d > 0 && o.target->hasApproxXY)
        pairs.push_back({d * std::cos(o.direction), d * std::sin(o.direction), o.target->coord.x, o.target->coord.y});
    }
    if (pairs.size() < 2) return std::nullopt;
    double localX = 0, localY = 0, x = 0, y = 0;
    for (const Pair& p : pairs) localX += p.localX, localY += p.localY, x += p.x, y += p.y;
    const auto n = static_cast<double>(pairs.size());
    localX /= n, localY /= n, x /= n, y /= n;
    double cross = 0, dot = 0;
    for (const Pair& p : pairs) {
      const double lx = p.localX - localX, ly = p.localY - localY;
      const double gx = p.x - x, gy = p.y - y;
      cross += lx * gy - ly * gx;
      dot += lx * gx + ly * gy;
    }
    if (cross == 0.0 && dot == 0.0) return std::nullopt;  // the points coincide as sighted
    const double theta = std::atan2(cross, dot);
    // The station is the local origin.
    return std::make_pair(x - localX * std::cos(theta) + localY * std::sin(theta),
                          y - localX * std::sin(theta) - localY * std::cos(theta));
  }

  std::unordered_map<const CStation*, int> index_;
  std::vector<std::vector<CStation*>> observers_;  // per station, the stations that sight it
  std::vector<std::vector<Sight>> sights_;         // per unlocated station, sights without a distance
  std::vector<bool> waiting_;
  std::vector<std::optional<double>> orientation_;  // per station, once taken from the queue
  std::deque<CStation*> queue_;
  std::vector<CStation*> unlocatedObservers_;  // sighting a point located since the last PlaceByOwnSights
};

CStation* FirstLocated(CNetwork& network) {
  for (CStation& s : network.Stations())
    if (s.hasApproxXY) return &s;
  return nullptr;
}

CStation* NextLocatedAfter(CNetwork& network, const CStation& anchor) {
  bool past = false;
  for (CStation& s : network.Stations()) {
    if (past && s.hasApproxXY) return &s;
    if (&s == &anchor) past = true;
  }
  return nullptr;
}

// Known-azimuth start: the anchor's first line with an azimuth fixes the
// given position of its target, which becomes a known point. Returns that
// target, or null (with the message shown) when the data do not allow it.
CStation* FixAzimuthTarget(CStation* anchor, MessageSink& messages) {
  const CObservation* line = nullptr;
  if (anchor != nullptr) {
    for (const CObservation& o : anchor->directions) {
      if (o.hasAzimuth && o.azimuth >= 0) {
        line = &o;
        break;
      }
    }
  }
  // The anchor must have given coordinates to carry over, the line a
  // distance to place its target, and the target a local position to be
  // rotated from.
  if (line == nullptr || !anchor->isKnownXY || !(line->distance > 0) || !line->target->hasApproxXY) {
    messages.Show(Text(TextId::kStartDataInsufficient));
    return nullptr;
  }
  CStation& target = *line->target;
  target.given.SetXY(anchor->given.x + line->distance * std::cos(line->azimuth),
                     anchor->given.y + line->distance * std::sin(line->azimuth));
  target.isKnownXY = true;
  return &target;
}

// Rotates and shifts the located figure so that its known stations lie as
// near their given positions as a rigid motion allows: the centroids meet,
// and the rotation is the least-squares one about them.
template <typename Stations>
void FitToKnownStations(Stations&& stations) {
  double localX = 0, localY = 0, givenX = 0, givenY = 0;
  int count = 0;
  for (const CStation& s : stations) {
    if (!s.hasApproxXY || !s.isKnownXY) continue;
    localX += s.coord.x, localY += s.coord.y, givenX += s.given.x, givenY += s.given.y;
    ++count;
  }
  localX /= count, localY /= count, givenX /= count, givenY /= count;
  double cross = 0, dot = 0;
  for (const CStation& s : stations) {
    if (!s.hasApproxXY || !s.isKnownXY) continue;
    const double lx = s.coord.x - localX, ly = s.coord.y - localY;
    const double gx = s.given.x - givenX, gy = s.given.y - givenY;
    cross += lx * gy - ly * gx;
    dot += lx * gx + ly * gy;
  }
  const double theta = std::atan2(cross, dot);
  const double cosTheta = std::cos(theta);
  const double sinTheta = std::sin(theta);
  for (CStation& p : stations) {
    if (!p.hasApproxXY) continue;
    const double dx = p.coord.x - localX;
    const double dy = p.coord.y - localY;
    p.coord.SetXY(givenX + dx * cosTheta - dy * sinTheta, givenY + dx * sinTheta + dy * cosTheta);
  }
}

std::vector<CStation*> AllStations(CNetwork& network) {
  std::vector<CStation*> stations;
  stations.reserve(network.StationCount());
  for (CStation& s : network.Stations()) stations.push_back(&s);
  return stations;
}

// The stations seen through pointers, as CStation&.
struct Members {
  const std::vector<CStation*>& stations;
  struct iterator {
    std::vector<CStation*>::const_iterator at;
    CStation& operator*() const { return **at; }
    iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator!=(const iterator& other) const { return at != other.at; }
  };
  iterator begin() const { return {stations.begin()}; }
  iterator end() const { return {stations.end()}; }
};

// The parts of the network that its directions join, each in list order,
// the parts in the order of their first station; a station without any
// direction, read or aimed at, belongs to none.
std::vector<std::vector<CStation*>> DirectionParts(CNetwork& network) {
  std::vector<size_t> parent(network.StationCount());
  for (size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  const auto root = [&parent](size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  std::vector<bool> joined(parent.size(), false);
  for (CStation& s : network.Stations()) {
    for (const CObservation& o : s.directions) {
      if (!IsDirectionToAnother(s, o)) continue;
      joined[s.index] = joined[o.target->index] = true;
      parent[root(s.index)] = root(o.target->index);
    }
  }
  std::vector<std::vector<CStation*>> parts;
  std::unordered_map<size_t, size_t> partOfRoot;
  for (CStation& s : network.Stations()) {
    if (!joined[s.index]) continue;
    const auto [at, added] = partOfRoot.emplace(root(s.index), parts.size());
    if (added) parts.emplace_back();
    parts[at->second].push_back(&s);
  }
  return parts;
}

// The first member that read a direction.
CStation* StartOf(const std::vector<CStation*>& part) {
  for (CStation* s : part)
    for (const CObservation& o : s->directions)
      if (IsDirectionToAnother(*s, o)) return s;
  return nullptr;
}

// Puts start at the local origin and its first line with a distance along
// local +X, then locates what the traversal reaches from there.
void LocateFrom(Traversal& traversal, CStation& start, const std::vector<CStation*>& stations) {
  traversal.Locate(start, kLocalOriginX, kLocalOriginY);
  for (const CObservation& o : start.directions) {
    const double d = IsDirectionToAnother(start, o) ? LineDistance(start, o) : 0.0;
    if (d > 0) {
      if (!o.target->hasApproxXY) traversal.Locate(*o.target, start.coord.x + d, start.coord.y);
      break;
    }
  }
  traversal.Run(stations);
}

}  // namespace

void ComputeApproxCoordinates(CNetwork& network) {
  network.MoveKnownXYFirst();
  // The start is the first station that read a direction.
  CStation* start = nullptr;
  for (CStation& s : network.Stations()) {
    for (const CObservation& o : s.directions) {
      if (IsDirectionToAnother(s, o)) {
        start = &s;
        break;
      }
    }
    if (start != nullptr) break;
  }
  if (start == nullptr) return;  // no direction observed, nothing to locate

  Traversal traversal(network);
  LocateFrom(traversal, *start, AllStations(network));
}

bool PlaceFurtherParts(CNetwork& network, bool firstPartFramed, const Feedback& feedback) {
  // What the first traversal located.
  std::vector<CStation*> first;
  for (CStation& s : network.Stations())
    if (s.hasApproxXY) first.push_back(&s);

  // Made for the first further part: most networks have none.
  std::optional<Traversal> traversal;
  std::vector<CStation*> placed;
  for (const std::vector<CStation*>& part : DirectionParts(network)) {
    CStation* start = StartOf(part);
    if (start == nullptr || start->hasApproxXY) continue;  // the first part
    std::vector<std::pair<double, double>> before;
    for (const CStation* s : part) before.emplace_back(s->coord.x, s->coord.y);
    if (!traversal) traversal.emplace(network);
    LocateFrom(*traversal, *start, part);
    int known = 0;
    for (const CStation* s : part) known += s->hasApproxXY && s->isKnownXY;
    if (known >= 2) {
      FitToKnownStations(Members{part});
      for (CStation* s : part) {
        if (!s->hasApproxXY) continue;
        s->approxX = s->coord.x;
        s->approxY = s->coord.y;
        placed.push_back(s);
      }
      continue;
    }
    // Without a frame of its own the part is left as it was.
    for (size_t i = 0; i < part.size(); ++i) {
      part[i]->coord.SetXY(before[i].first, before[i].second);
      part[i]->hasApproxXY = false;
    }
  }
  if (placed.empty()) return false;

  // The parts share no direction, so the new ones are refined alone: the
  // first part keeps what it had, as if it had been the only one.
  for (CStation* s : first) s->hasApproxXY = false;
  RefineApproxCoordinates(network, feedback);
  for (CStation* s : placed) {
    if (s->isKnownXY) continue;
    s->approxX = s->coord.x;
    s->approxY = s->coord.y;
  }
  // A first part that found no frame stays in its local frame, unplaced.
  if (firstPartFramed)
    for (CStation* s : first) s->hasApproxXY = true;
  return true;
}

bool TransformToKnownFrame(CNetwork& network, MessageSink& messages, const Feedback& feedback) {
  CStation* anchor = FirstLocated(network);
  if (network.hasKnownAzimuth) {
    if (FixAzimuthTarget(anchor, messages) == nullptr) return false;
  } else {
    // The list is known-first, so this fails exactly when fewer than two
    // known stations were located.
    const CStation* second = anchor == nullptr ? nullptr : NextLocatedAfter(network, *anchor);
    if (second == nullptr || !second->isKnownXY) {
      messages.Show(Text(TextId::kTooFewKnownPoints));
      return false;
    }
  }

  FitToKnownStations(network.Stations());
  for (CStation& p : network.Stations()) {
    if (!p.hasApproxXY) continue;
    p.approxX = p.coord.x;
    p.approxY = p.coord.y;
  }
  RefineApproxCoordinates(network, feedback);
  for (CStation& p : network.Stations()) {
    if (!p.hasApproxXY || p.isKnownXY) continue;
    p.approxX = p.coord.x;
    p.approxY = p.coord.y;
  }
  return true;
}

void RestoreKnownCoordinates(CNetwork& network) {
  for (CStation& s : network.Stations()) {
    if (s.isKnownXY) {
      s.coord.SetXY(s.given.x, s.given.y);
    } else if (s.hasApproxXY) {
      // Where the adjustment starts, also when no frame was found.
      s.approxX = s.coord.x;
      s.approxY = s.coord.y;
    }
  }
}

}  // namespace varo
