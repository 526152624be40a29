#include "export/result_tables.h"

#include <cmath>

#include "core/angles.h"
#include "core/network.h"
#include "core/number_text.h"

namespace varo {

namespace {

TableRow PlainRow(std::vector<std::string> cells) {
  TableRow row;
  row.given.assign(cells.size(), false);
  row.cells = std::move(cells);
  return row;
}

}  // namespace

// Known heights first, then known coordinates: what moving the known
// coordinates first and then the known heights first does to the list.
std::vector<const CStation*> StationsInTableOrder(const CNetwork& network) {
  std::vector<const CStation*> order;
  order.reserve(network.StationCount());
  for (const bool knownH : {true, false})
    for (const bool knownXY : {true, false})
      for (const CStation& s : network.Stations())
        if (s.isKnownH == knownH && s.isKnownXY == knownXY) order.push_back(&s);
  return order;
}

void PutStationsInTableOrder(CNetwork& network) {
  network.MoveKnownXYFirst();
  network.MoveKnownHFirst();
}

std::vector<TableRow> BuildPointRows(const CNetwork& network) {
  std::vector<TableRow> rows;
  rows.reserve(network.StationCount());
  for (const CStation* station : StationsInTableOrder(network)) {
    const CStation& s = *station;
    TableRow row = PlainRow({s.name, Fixed3(s.coord.x), Fixed3(s.coord.y), Fixed3(s.mp * 100), Fixed3(s.coord.h),
                             Fixed3(s.mh * 100), Fixed3(s.ellipseE), Fixed3(s.ellipseF)});
    row.given[1] = row.given[2] = s.isKnownXY;
    row.given[4] = s.isKnownH;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<TableRow> BuildAdjustedRows(const CNetwork& network) {
  std::vector<TableRow> rows;
  rows.reserve(network.StationCount());
  for (const CStation* s : StationsInTableOrder(network))
    rows.push_back(PlainRow({s->name, Fixed3(s->coord.x), Fixed3(s->coord.y), Fixed3(s->coord.h)}));
  return rows;
}

std::vector<TableRow> BuildDistanceRows(const CNetwork& network) {
  std::vector<TableRow> rows;
  for (const CStation* station : StationsInTableOrder(network)) {
    const CStation& s = *station;
    for (const CObservation& o : s.directions) {
      if (o.distance == 0.0 || o.reverseUsed) continue;
      const CStation& t = *o.target;
      const double dx = s.coord.x - t.coord.x;
      const double dy = s.coord.y - t.coord.y;
      const double adjusted = std::sqrt(dx * dx + dy * dy);
      const double a1 = Azimuth(s.coord.x, s.coord.y, t.coord.x, t.coord.y);
      const double a0 = Azimuth(s.approxX, s.approxY, t.approxX, t.approxY);
      rows.push_back(PlainRow({s.name, t.name, Fixed3((adjusted - o.distance) * 100), Fixed3(adjusted),
                               FormatWholeSeconds(AngleDifference(a1, a0)),
                               FormatDms(a1, true)}));
    }
  }
  return rows;
}

std::vector<TableRow> BuildLevellingRows(const CNetwork& network) {
  std::vector<TableRow> rows;
  for (const CStation& s : network.Stations()) {
    for (const CObservation& o : s.levellings) {
      if (o.reverseUsed) continue;
      const double adjusted = o.target->coord.h - s.coord.h;
      rows.push_back(PlainRow({s.name, o.target->name, Fixed3(o.distance), Fixed3((adjusted - o.direction) * 100),
                               Fixed3(adjusted)}));
    }
  }
  return rows;
}

std::vector<TableRow> BuildTableRows(ResultTable table, const CNetwork& network) {
  switch (table) {
    case ResultTable::kAdjusted:
      return BuildAdjustedRows(network);
    case ResultTable::kPoint:
      return BuildPointRows(network);
    case ResultTable::kDistance:
      return BuildDistanceRows(network);
    default:
      return BuildLevellingRows(network);
  }
}

}  // namespace varo
