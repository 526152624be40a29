// SPDX-License-Identifier: Apache-2.0
#pragma once
// What every kind of observation hands its system: its rows, into the
// normals with the sums the summary needs, and its checks, placed among
// the checks of the station being visited.
#include <cstddef>
#include <span>

#include "adjust/normal_accumulator.h"
#include "core/quality.h"

namespace varo {

// Where a kind puts its rows: into the normals, counting what the
// redundancy needs and summing p·l² in the order the rows come.
class ObservationRows {
 public:
  explicit ObservationRows(NormalAccumulator& normals) : normals_(normals) {}

  // A set of rows of weight 1 with an orientation unknown of its own (see
  // NormalAccumulator).
  void BeginSet() {
    normals_.BeginSet();
    ++sets_;
  }
  void AddSetRow(std::span<const RowEntry> row, double constantTerm) {
    pll_ += constantTerm * constantTerm;
    ++observations_;
    normals_.AddSetRow(row, constantTerm);
  }
  void EndSet(double weight, double constantTerm) { normals_.EndSet(weight, constantTerm); }
  void AddRow(std::span<const RowEntry> row, double weight, double constantTerm) {
    normals_.AddRow(row, weight, constantTerm);
    ++observations_;
    pll_ += weight * constantTerm * constantTerm;
  }

  double Pll() const { return pll_; }
  int Observations() const { return observations_; }
  int Sets() const { return sets_; }

 private:
  NormalAccumulator& normals_;
  double pll_ = 0.0;
  int observations_ = 0;
  int sets_ = 0;
};

// A check of one of the observations at the station being visited, with
// its place among that station's observations: the system lists a
// station's checks by place, kinds in the order it visits them where two
// share a place (a sight's direction before its distance).
struct PlacedCheck {
  std::size_t place = 0;
  ObservationCheck check;
};

}  // namespace varo
