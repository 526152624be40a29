#include "export/result_tables.h"

#include "core/angles.h"
#include "core/network.h"
#include "core/number_text.h"
#include "export/table_values.h"

namespace varo {

namespace {

TableRow PlainRow(std::vector<std::string> cells) {
  TableRow row;
  row.given.assign(cells.size(), false);
  row.cells = std::move(cells);
  return row;
}

}  // namespace

bool ShowsNoFiniteNumber(std::string_view cell) {
  if (cell.starts_with('-')) cell.remove_prefix(1);
  return cell.starts_with("nan") || cell.starts_with("inf");
}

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
    TableRow row = PlainRow({s.name, Fixed3(s.coord.x), Fixed3(s.coord.y), Centimetres(s.mp), Fixed3(s.coord.h),
                             Centimetres(s.mh), Fixed3(SemiMajorAxisCm(s)), Fixed3(SemiMinorAxisCm(s))});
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
  for (const CStation* s : StationsInTableOrder(network)) {
    ForEachDistanceRow(*s, [&](const DistanceRow& row) {
      rows.push_back(PlainRow({row.from->name, row.to->name, Centimetres(row.correction), Fixed3(row.adjusted),
                               FormatWholeSeconds(row.azimuthChange), FormatDms(row.azimuth, true)}));
    });
  }
  return rows;
}

std::vector<TableRow> BuildLevellingRows(const CNetwork& network) {
  std::vector<TableRow> rows;
  for (const CStation& s : network.Stations()) {
    for (const CObservation& o : s.levellings) {
      if (o.reverseUsed) continue;
      const double adjusted = o.target->coord.h - s.coord.h;
      rows.push_back(PlainRow({s.name, o.target->name, Fixed3(o.distance), Centimetres(adjusted - o.direction),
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
