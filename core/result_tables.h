#pragma once
// The rows of a window's result tables, as text. Building a table puts the
// station list in the order the table lists it, as the window does each time
// it fills that table; later computations see that order.
#include <string>
#include <vector>

namespace varo {

class CNetwork;

struct TableRow {
  std::vector<std::string> cells;
  std::vector<bool> given;  // per cell: a given (known) value, shown in red
};

// "成果概算表": name, X, Y, MP(cm), H, MH(cm), E, F. Known planar stations
// first, then known heights first. X and Y are marked given for known planar
// stations, H for known heights.
std::vector<TableRow> BuildPointRows(CNetwork& network);

// "平差成果表": 点名, X(m), Y(m), H(m); same order as the rough table.
std::vector<TableRow> BuildAdjustedRows(CNetwork& network);
inline const std::vector<std::string> kAdjustedHeaders = {"点名", "X(m)", "Y(m)", "H(m)"};

// "距离成果表": one row per planar observation that still holds a distance.
std::vector<TableRow> BuildDistanceRows(CNetwork& network);
inline const std::vector<std::string> kDistanceHeaders = {"测站", "照准", "距离改正(cm)",
                                                         "平差后值(m)", "方位角改正", "方位角(dms)"};

// "高程成果表": one row per levelled line, from each end until the
// adjustment has used it from one; the list order is left as it is.
std::vector<TableRow> BuildLevellingRows(const CNetwork& network);
inline const std::vector<std::string> kLevellingHeaders = {"后点", "前点", "测段距离(m)", "高差改正(cm)",
                                                          "平差后值(m)"};

}  // namespace varo
