#include "adjust/approx_coordinates.h"

#include <cmath>
#include <cstddef>
#include <deque>

#include "adjust/adjust_messages.h"
#include "core/angles.h"

namespace varo {

namespace {

// Local frame of the traversal: the start station's position, metres.
constexpr double kLocalOriginX = 10000.0;
constexpr double kLocalOriginY = 10000.0;

void Locate(CStation& station, double x, double y, std::deque<CStation*>& queue) {
  station.coord.SetXY(x, y);
  station.hasApproxXY = true;
  if (!station.directions.empty()) queue.push_back(&station);
}

// The first direction of the station whose target is already located, or
// null when none is yet.
const CObservation* OrientingObservation(const CStation& station) {
  for (const CObservation& o : station.directions)
    if (o.target->hasApproxXY && !o.noDirection) return &o;
  return nullptr;
}

// Places the unlocated targets of an oriented station by polar transfer.
void LocateTargets(CStation& station, const CObservation& orienting, std::deque<CStation*>& queue) {
  const CStation& reference = *orienting.target;
  // Orientation of the set: azimuth of the zero reading, not reduced to [0, 2π).
  const double z = Azimuth(station.coord.x, station.coord.y, reference.coord.x, reference.coord.y) -
                   orienting.direction;
  for (const CObservation& o : station.directions) {
    if (o.target->hasApproxXY || o.noDirection) continue;  // a distance alone gives no position
    Locate(*o.target, station.coord.x + o.distance * std::cos(z + o.direction),
           station.coord.y + o.distance * std::sin(z + o.direction), queue);
  }
}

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
CStation* FixAzimuthTarget(CNetwork& network, CStation* anchor, MessageSink& messages) {
  const CObservation* line = nullptr;
  if (anchor != nullptr) {
    for (const CObservation& o : anchor->directions) {
      if (o.azimuth >= 0) {
        line = &o;
        break;
      }
    }
  }
  // The anchor must have given coordinates to carry over, the line a
  // distance to place its target, and the target a local position to be
  // rotated from.
  if (line == nullptr || !anchor->isKnownXY || !(line->distance > 0) ||
      !line->target->hasApproxXY) {
    messages.Show(adjust_messages::kStartDataInsufficient);
    return nullptr;
  }
  CStation& target = *line->target;
  target.given.SetXY(anchor->given.x + line->distance * std::cos(line->azimuth),
                     anchor->given.y + line->distance * std::sin(line->azimuth));
  if (!target.isKnownXY) {
    target.isKnownXY = true;
    ++network.knownXYCount;
  }
  return &target;
}

}  // namespace

void ComputeApproxCoordinates(CNetwork& network) {
  network.MoveKnownXYFirst();
  CStation* start = nullptr;
  const CObservation* firstDirection = nullptr;
  for (CStation& s : network.Stations()) {
    for (const CObservation& o : s.directions) {
      if (!o.noDirection) {
        firstDirection = &o;
        break;
      }
    }
    if (firstDirection != nullptr) {
      start = &s;
      break;
    }
  }
  if (start == nullptr) return;  // no direction observed, nothing to locate

  std::deque<CStation*> queue;
  Locate(*start, kLocalOriginX, kLocalOriginY, queue);
  // The first direction of the start station has the local azimuth 0.
  const CObservation& first = *firstDirection;
  if (!first.target->hasApproxXY)
    Locate(*first.target, start->coord.x + first.distance, start->coord.y, queue);

  // A station none of whose targets is located yet waits at the end of the
  // queue; the traversal ends when a whole round of the queue places nothing.
  std::size_t waitedInARow = 0;
  while (!queue.empty() && waitedInARow < queue.size()) {
    CStation* station = queue.front();
    queue.pop_front();
    const CObservation* orienting = OrientingObservation(*station);
    if (orienting == nullptr) {
      queue.push_back(station);
      ++waitedInARow;
      continue;
    }
    waitedInARow = 0;
    LocateTargets(*station, *orienting, queue);
  }
}

void TransformToKnownFrame(CNetwork& network, MessageSink& messages) {
  CStation* anchor = FirstLocated(network);
  CStation* second = nullptr;
  if (network.hasKnownAzimuth) {
    second = FixAzimuthTarget(network, anchor, messages);
    if (second == nullptr) return;
  } else {
    // The list is known-first, so this fails exactly when fewer than two
    // known stations were located.
    second = anchor == nullptr ? nullptr : NextLocatedAfter(network, *anchor);
    if (second == nullptr || !second->isKnownXY) {
      messages.Show(adjust_messages::kTooFewKnownPoints);
      return;
    }
  }

  const double theta = Azimuth(anchor->given.x, anchor->given.y, second->given.x, second->given.y) -
                       Azimuth(anchor->coord.x, anchor->coord.y, second->coord.x, second->coord.y);
  const double x0 = anchor->coord.x;
  const double y0 = anchor->coord.y;
  const double cosTheta = std::cos(theta);
  const double sinTheta = std::sin(theta);
  for (CStation& p : network.Stations()) {
    if (!p.hasApproxXY) continue;
    const double dx = p.coord.x - x0;
    const double dy = p.coord.y - y0;
    p.coord.SetXY(anchor->given.x + dx * cosTheta - dy * sinTheta,
                  anchor->given.y + dx * sinTheta + dy * cosTheta);
    p.approxX = p.coord.x;
    p.approxY = p.coord.y;
  }
}

void RestoreKnownCoordinates(CNetwork& network) {
  for (CStation& s : network.Stations())
    if (s.isKnownXY) s.coord.SetXY(s.given.x, s.given.y);
}

}  // namespace varo
