// SPDX-License-Identifier: Apache-2.0
#pragma once
// One kind of observation of the height network, as the levelling system
// sees it: the rows its observations give at the current heights, the
// unknowns each row joins, and the checks of its observations after the
// solution, visited station by station like the planar kinds.
#include <functional>
#include <memory>
#include <vector>

#include "adjust/observation_rows.h"
#include "core/adjustment_result.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "sparse/sparse_normals.h"

namespace varo {

class LevellingSystem;

class LevellingKind {
 public:
  virtual ~LevellingKind() = default;

  // Couples in the sparse pattern (one node per unknown height) the nodes
  // its rows at point k join.
  virtual void CoupleAt(const LevellingSystem& system, int k, SparsePatternBuilder& pattern) const = 0;
  virtual void AddAt(const LevellingSystem& system, int k, ObservationRows& rows) = 0;
  // What forming the rows found, for the user.
  virtual void Tell(MessageSink&) const {}
  // After the solution: the checks of its observations at point k, against
  // the a-priori standard error of a unit of line (mm/√km).
  virtual void CheckAt(const LevellingSystem& system, int k, double sigma0, std::vector<PlacedCheck>& checks) const = 0;
  virtual void AddToResult(const LevellingSystem&, LevellingResult&) const {}
};

using LevellingKindMaker = std::function<std::unique_ptr<LevellingKind>(const CNetwork&)>;

// Levelled height differences, the kind of the field book's lines.
std::vector<LevellingKindMaker> DefaultLevellingKinds();

}  // namespace varo
