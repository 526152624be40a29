// SPDX-License-Identifier: Apache-2.0
#pragma once
// The rows of a window's result tables, as text, built from the network
// and its results without changing them. The rough, adjusted and distance tables list the
// stations known heights first and, within that, known coordinates first;
// PutStationsInTableOrder gives the station list itself that order.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/quality.h"

namespace varo {

class AdjustedNetwork;
class CNetwork;
class CStation;

// In the order a window stacks them, top to bottom.
enum class ResultTable { kAdjusted, kPoint, kDistance, kLevelling, kChecks };
inline constexpr int kResultTableCount = 5;

struct TableRow {
  std::vector<std::string> cells;
  std::vector<bool> given;  // per cell: a given (known) value, shown in red
};

// A cell that a value which is no finite number printed as ("nan", "-nan",
// "inf", "-inf", with the unit mark of its column): the exchange files and
// varo-cli's table leave it empty, as the .xls table and the CASS file do.
bool ShowsNoFiniteNumber(std::string_view cell);

// The stations in the tables' order, and the list put in it.
std::vector<const CStation*> StationsInTableOrder(const CNetwork& network);
void PutStationsInTableOrder(CNetwork& network);

// "成果概算表": name, X, Y, MP(cm), H, MH(cm), E, F. X and Y are marked
// given for known planar stations, H for known heights. The headers depend
// on the kind of the first file a window read.
std::vector<TableRow> BuildPointRows(const AdjustedNetwork& adjusted);
inline const std::vector<std::string> kPlanarFirstPointHeaders = {
    "点 名", "  X坐标  ", "  Y坐标  ", "MP(cm)", " 高 程 ", "MH(cm)", " E ", " F  "};
inline const std::vector<std::string> kLevellingFirstPointHeaders = {
    "点 名", "  X坐标  ", "  Y坐标  ", "点位中误差", " 高 程 ", "高程中误差", " E ", " F  "};

// "平差成果表": 点名, X(m), Y(m), H(m).
std::vector<TableRow> BuildAdjustedRows(const AdjustedNetwork& adjusted);
inline const std::vector<std::string> kAdjustedHeaders = {"点名", "X(m)", "Y(m)", "H(m)"};

// "距离成果表": one row per distance row (see table_values.h), station by
// station in the tables' order.
std::vector<TableRow> BuildDistanceRows(const AdjustedNetwork& adjusted);
inline const std::vector<std::string> kDistanceHeaders = {"测站", "照准", "距离改正(cm)",
                                                         "平差后值(m)", "方位角改正", "方位角(dms)"};

// "高程成果表": one row per levelled line, from each end until the
// adjustment has used it from one, in the order of the station list.
std::vector<TableRow> BuildLevellingRows(const AdjustedNetwork& adjusted);
inline const std::vector<std::string> kLevellingHeaders = {"后点", "前点", "测段距离(m)", "高差改正(cm)",
                                                          "平差后值(m)"};

// The checks in the order the tables and the report list them: flagged
// first, by |w| from the largest; those nothing controls last.
std::vector<const ObservationCheck*> ChecksByAbsoluteW(const ObservationChecks& checks);

// "观测值检验表": every observation the adjustments checked, planar ones
// first, each track's flagged ones first by |w| from the largest, those
// nothing controls last. A flagged row is red in every cell.
std::vector<TableRow> BuildCheckRows(const ObservationChecks* planar, const ObservationChecks* levelling);
inline const std::vector<std::string> kCheckHeaders = {"测站", "照准", "类型", "残差", "先验中误差", "多余观测分量",
                                                      "w", "学生化残差", "MDB", "MDB影响(mm)"};

// The point table's rows come from BuildPointRows, and so on; the table of
// checks comes from BuildCheckRows.
std::vector<TableRow> BuildTableRows(ResultTable table, const AdjustedNetwork& adjusted);

}  // namespace varo
